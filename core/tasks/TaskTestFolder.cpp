/*
 * Finds, reads and writes the tests kept in a folder beside a source. AsInput decides which file
 * names begin a test and which answer belongs to each; ListTaskTests builds pairs from it, and
 * AddTaskTest uses it to choose a free number. Settings pass through FormatTestSettings and
 * ParseTestSettings, which must agree on the key names. No state is kept between calls, so listing
 * and adding read the folder anew.
 */
#include "core/tasks/TaskTestFolder.h"

#include "base/Errors.h"
#include "core/PathRules.h"
#include "core/text/CodePages.h"
#include "platform/FileSystem.h"
#include "platform/TestFiles.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace Routines {
namespace {

std::string Lower(std::string text)
{
    // Only ASCII letters change and the length stays the same, so sizes and positions found in the
    // lowered name also hold in the original. Cyrillic names keep their case.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool AllDigits(const std::string& text)
{
    // Nine digits at most keep std::stol within range even where long has 32 bits: 999999999 is
    // below 2147483647. An empty string is refused, since std::stol would throw on it.
    return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A name that begins a test: its number and the answer file's name.
struct InputName {
    long number = 0;
    // 0, 1 or 2 by the branch of AsInput that matched; it breaks ties when ListTaskTests sorts
    // equal numbers.
    int convention = 0;
    std::string testName;
    std::string answerName;
};

std::optional<InputName> AsInput(const std::string& name)
{
    const std::string lower = Lower(name);
    if (EndsWith(lower, ".in") && AllDigits(name.substr(0, name.size() - 3))) {
        const std::string stem = name.substr(0, name.size() - 3);
        return InputName{std::stol(stem), 0, stem, stem + ".out"};
    }
    if (AllDigits(name))
        return InputName{std::stol(name), 1, name, name + ".a"};
    if (lower.rfind("input", 0) == 0 && EndsWith(lower, ".txt")) {
        // For "input01.txt", 11 bytes long, this takes 2 bytes from position 5, "01". The checks
        // above ensure at least 9 bytes, so the count can't wrap; "input.txt" gives no digits and
        // is refused.
        const std::string digits = name.substr(5, name.size() - 9);
        if (AllDigits(digits))
            return InputName{std::stol(digits), 2, name.substr(0, name.size() - 4), "output" + digits + ".txt"};
    }
    return std::nullopt;
}

std::string Join(const std::string& folder, const std::string& pathDelim, const std::string& name)
{
    if (!folder.empty() && IsPathDelimiter(folder.back()))
        return folder + name;
    return folder + pathDelim + name;
}

std::string Trim(std::string text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

} // namespace

std::string TestsFolderFor(const std::string& sourcePath, const std::string& pathDelim)
{
    if (sourcePath.empty())
        return {};
    const std::string name = ExtractFileName(sourcePath);
    const std::string ext = ExtractFileExt(sourcePath);
    const std::string stem = name.substr(0, name.size() - ext.size());
    const std::string folder = ExtractFileDir(sourcePath);
    // Join would put a delimiter before the name here and turn a relative path into one from the
    // root.
    if (folder.empty())
        return stem + ".tests";
    return Join(folder, pathDelim, stem + ".tests");
}

std::vector<TaskTest> ListTaskTests(const std::string& folder, const std::string& pathDelim)
{
    if (folder.empty() || !Platform::DirectoryExists(folder))
        return {};
    const std::vector<Platform::FolderEntry> entries = Platform::ListFiles(folder);
    // Answers are looked up without regard to ASCII case, so "1.in" finds "1.OUT". The pointers
    // refer into entries, which must stay unchanged while the map is used.
    std::map<std::string, const Platform::FolderEntry*> byLowerName;
    for (const Platform::FolderEntry& entry : entries)
        byLowerName[Lower(entry.name)] = &entry;

    struct Found {
        InputName input;
        TaskTest test;
    };
    std::vector<Found> found;
    for (const Platform::FolderEntry& entry : entries) {
        const std::optional<InputName> input = AsInput(entry.name);
        if (!input)
            continue;
        TaskTest test;
        test.name = input->testName;
        test.inputPath = Join(folder, pathDelim, entry.name);
        test.inputSize = entry.size;
        test.answerName = input->answerName;
        const auto answer = byLowerName.find(Lower(input->answerName));
        if (answer != byLowerName.end()) {
            // The spelling on disk replaces the derived one, so that the path also opens where
            // file names are case-sensitive.
            test.answerName = answer->second->name;
            test.answerPath = Join(folder, pathDelim, answer->second->name);
            test.answerSize = answer->second->size;
        }
        found.push_back({*input, test});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Numbers, not text, give the order: "2.in" comes before "10.in". Equal numbers go by
        // convention, then by name, so "1.in" precedes "01", and "01.in" precedes "1.in".
        if (a.input.number != b.input.number)
            return a.input.number < b.input.number;
        if (a.input.convention != b.input.convention)
            return a.input.convention < b.input.convention;
        return a.test.name < b.test.name;
    });
    std::vector<TaskTest> tests;
    for (Found& item : found)
        tests.push_back(std::move(item.test));
    return tests;
}

TestSettings ParseTestSettings(const std::string& text)
{
    TestSettings settings;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Trim also takes off the CR that a CRLF file leaves before the line feed.
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Lower(Trim(line.substr(0, equals)));
        const std::string value = Trim(line.substr(equals + 1));
        if (key == "time_limit_ms") {
            int ms = 0;
            const auto [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
            // The whole value must be a number that fits an int, so "2000ms" changes nothing. A
            // number outside the limits is moved to the nearest one: 50 becomes 100 and 90000
            // becomes 60000.
            if (error == std::errc() && ptr == value.data() + value.size())
                settings.timeLimitMs = std::clamp(ms, kShortestTimeLimitMs, kLongestTimeLimitMs);
        } else if (key == "checker") {
            if (const std::optional<CheckerKind> kind = ParseCheckerSetting(Lower(value)))
                settings.checker.kind = *kind;
        } else if (key == "tolerance") {
            double tolerance = 0;
            const auto [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), tolerance);
            // The comparisons also refuse "nan" and "inf", which std::from_chars accepts for a
            // double.
            if (error == std::errc() && ptr == value.data() + value.size() && tolerance >= 0 && tolerance < 1e6)
                settings.checker.tolerance = tolerance;
        }
    }
    return settings;
}

std::string FormatTestSettings(const TestSettings& settings)
{
    char tolerance[64];
    // std::to_chars ignores the locale and writes the shortest form that reads back as the same
    // number, so no decimal comma can appear that ParseTestSettings would refuse.
    const auto written = std::to_chars(tolerance, tolerance + sizeof tolerance, settings.checker.tolerance);
    return "time_limit_ms=" + std::to_string(settings.timeLimitMs) + "\r\nchecker=" +
           CheckerSettingName(settings.checker.kind) + "\r\ntolerance=" + std::string(tolerance, written.ptr) + "\r\n";
}

TestSettings ReadTestSettings(const std::string& folder, const std::string& pathDelim)
{
    if (folder.empty())
        return {};
    const std::string path = Join(folder, pathDelim, kTestSettingsFileName);
    if (!Platform::FileExists(path))
        return {};
    try {
        return ParseTestSettings(Platform::ReadFileStart(path, 64 * 1024));
    } catch (const IoError&) {
        return {}; // an unreadable settings file: the defaults
    }
}

void WriteTestSettings(const std::string& folder, const std::string& pathDelim, const TestSettings& settings)
{
    if (!Platform::DirectoryExists(folder))
        Platform::CreateFolder(folder);
    Platform::WriteWholeFile(Join(folder, pathDelim, kTestSettingsFileName), FormatTestSettings(settings));
}

TaskTest AddTaskTest(const std::string& folder, const std::string& pathDelim, const std::string& input,
                     const std::string& answer)
{
    if (!Platform::DirectoryExists(folder))
        Platform::CreateFolder(folder);
    long next = 1;
    for (const Platform::FolderEntry& entry : Platform::ListFiles(folder)) {
        if (const std::optional<InputName> name = AsInput(entry.name))
            next = std::max(next, name->number + 1);
        // An answer without its input also holds its number: with "3.in" and "7.out" the next test
        // is 8, so a new input is not paired with an old answer.
        const std::string lower = Lower(entry.name);
        if (EndsWith(lower, ".out") && AllDigits(entry.name.substr(0, entry.name.size() - 4)))
            next = std::max(next, std::stol(entry.name.substr(0, entry.name.size() - 4)) + 1);
    }
    // The folder can change after the listing, so each number is tested again and a taken one is
    // passed over. The input is written first; if the answer can't follow, the input is removed
    // before the next number is tried or the error is passed on.
    for (;; ++next) {
        TaskTest test;
        test.name = std::to_string(next);
        test.inputPath = Join(folder, pathDelim, test.name + ".in");
        test.answerName = test.name + ".out";
        test.answerPath = Join(folder, pathDelim, test.answerName);
        if (Platform::FileExists(test.answerPath))
            continue;
        if (!Platform::WriteNewFile(test.inputPath, input))
            continue; // taken meanwhile
        try {
            if (!Platform::WriteNewFile(test.answerPath, answer)) {
                Platform::RemoveFile(test.inputPath);
                continue;
            }
        } catch (...) {
            Platform::RemoveFileIfPresent(test.inputPath);
            throw;
        }
        test.inputSize = input.size();
        test.answerSize = answer.size();
        return test;
    }
}

std::string TypedTestBytes(const std::string& utf8Text, const std::string& eol, TextEncoding encoding)
{
    std::string text;
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        const char c = utf8Text[i];
        // A CRLF pair counts as one break, and so does a lone CR or LF. With eol "\n", "1 2\r\n3"
        // becomes "1 2\n3\n"; empty text stays empty, without a break.
        if (c == '\r') {
            if (i + 1 < utf8Text.size() && utf8Text[i + 1] == '\n')
                ++i;
            text += eol;
        } else if (c == '\n') {
            text += eol;
        } else {
            text += c;
        }
    }
    if (!text.empty() && !EndsWith(text, eol))
        text += eol;
    switch (encoding) {
    case TextEncoding::Cp866: return EncodeCp866(text);
    case TextEncoding::Cp1251: return EncodeCp1251(text);
    case TextEncoding::Utf8: break;
    }
    return text;
}

} // namespace Routines
