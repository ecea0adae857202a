#pragma once
// The tests of a task: the folder beside the source named after it
// ("задача 1.cpp" → "задача 1.tests"), its pairs of input and expected
// output, and its settings (time limit, checker) in "tests.ini".
//
// Pairs are read in three conventions: "1.in" / "1.out" (what Zevra writes),
// "01" / "01.a", and "input01.txt" / "output01.txt".

#include "core/tasks/TestChecker.h"
#include "core/text/TextEncoding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Routines {

struct TaskTest {
    std::string name;       // "1", "01", "input01": the input file's name without ".in" / ".txt"
    std::string inputPath;  // full path
    std::string answerPath; // full path; empty when the folder lacks the answer file
    std::string answerName; // the answer file's name, also when it is missing
    std::uint64_t inputSize = 0;
    std::uint64_t answerSize = 0;
};

struct TestSettings {
    int timeLimitMs = 2000;
    Checker checker;
};

inline constexpr const char* kTestSettingsFileName = "tests.ini";
inline constexpr int kShortestTimeLimitMs = 100;
inline constexpr int kLongestTimeLimitMs = 60000;

// The tests folder of a source; empty for an untitled document.
std::string TestsFolderFor(const std::string& sourcePath, const std::string& pathDelim);

// The tests of a folder, in the order of their numbers; none when the folder
// does not exist. Throws IoError when it exists but cannot be read.
std::vector<TaskTest> ListTaskTests(const std::string& folder, const std::string& pathDelim);

// The settings of a folder; the defaults for anything missing or not
// understood, and for a folder or file that does not exist.
TestSettings ReadTestSettings(const std::string& folder, const std::string& pathDelim);
TestSettings ParseTestSettings(const std::string& text);
std::string FormatTestSettings(const TestSettings& settings);
// Creates the folder when needed. Throws IoError.
void WriteTestSettings(const std::string& folder, const std::string& pathDelim, const TestSettings& settings);

// Adds a test as the next number ("N.in", "N.out"), creating the folder
// when needed; the bytes are written as they are. Throws IoError, leaving
// no half test behind.
TaskTest AddTaskTest(const std::string& folder, const std::string& pathDelim, const std::string& input,
                     const std::string& answer);

// The bytes of a test file typed in the panel: the text in the encoding the
// program reads and writes, every line ended with eol (a last line without
// a break gets one).
std::string TypedTestBytes(const std::string& utf8Text, const std::string& eol, TextEncoding encoding);

} // namespace Routines
