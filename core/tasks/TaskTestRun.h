#pragma once
// A run of a built program on a task's tests, one test after another. It
// works on its own copy of the program and reads each test's files at its
// turn, so it may run on a thread of its own while the pupil edits; it
// touches nothing of the window.

#include "core/tasks/TestVerdict.h"
#include "platform/TestProcess.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Routines {

struct TaskTestRunRequest {
    std::string program;       // the copy to run
    std::string fallbackProgram; // run instead when the copy cannot be started (a temporary folder without execution)
    std::string workingFolder; // the document's folder
    std::string toolFolder;    // the toolchain's folder, for its runtime
    std::vector<TaskTest> tests;
    TestSettings settings;
    bool windowsStatus = false;   // exit codes are Windows statuses
    bool sourceWaitsForKey = false;
    OutputEncoding encoding;      // for the texts of the differences
    // Linux with a code-page document: the build turns the literals into
    // UTF-8, while test files from school archives are in the code page.
    // Output in UTF-8 is compared in this code page with an answer file
    // that is not UTF-8 (every checker but the exact one).
    std::optional<TextEncoding> answerCodePage;
    std::size_t maxOutputBytes = std::size_t{16} << 20;
};

using TestProcessRunner = std::function<Platform::TestProcessResult(const Platform::TestProcessOptions&)>;

struct TaskTestRunCallbacks {
    std::function<void(std::size_t index)> testStarted;
    std::function<void(std::size_t index, const TestOutcome& outcome)> testDone;
};

// Runs every test in order until the end or until stop is set; the tests
// not run then are «Остановлено».
std::vector<TestOutcome> RunTaskTests(const TaskTestRunRequest& request, const TestProcessRunner& runner,
                                      const std::atomic<bool>& stop, const TaskTestRunCallbacks& callbacks);

// The answer code page of a run: on Linux the document's code page, if any.
std::optional<TextEncoding> AnswerCodePage(const std::string& osTag, TextEncoding documentEncoding);

// One test.
TestOutcome RunOneTaskTest(const TaskTestRunRequest& request, const TaskTest& test, const TestProcessRunner& runner,
                           const std::atomic<bool>& stop);

} // namespace Routines
