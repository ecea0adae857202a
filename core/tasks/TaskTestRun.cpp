/*
 * Runs a program on the tests of a task and gives each test a verdict. RunTaskTests goes through
 * them in order; RunOneTaskTest reads the expected answer, starts the program through the given
 * runner, then turns the result into one TestOutcome. An IoError or ZevraError from reading the
 * answer or from the runner becomes a verdict, so one bad test doesn't end the whole run. The stop
 * flag is read between tests and also handed to the runner by address.
 */
#include "core/tasks/TaskTestRun.h"

#include "base/Errors.h"
#include "core/build/ProgramExit.h"
#include "core/text/CodePages.h"
#include "platform/FileSystem.h"
#include "platform/TestFiles.h"

namespace Routines {
namespace {

constexpr std::size_t kShownErrorBytes = 300;

std::string Megabytes(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " МБ";
}

// The start of what the program wrote to standard error, for a crash row.
std::string ErrorsTail(const std::string& errors, const OutputEncoding& encoding)
{
    if (errors.empty())
        return {};
    std::string shown = errors.substr(0, kShownErrorBytes);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r' || shown.back() == ' '))
        shown.pop_back();
    std::string text = ShownText(shown, encoding);
    if (errors.size() > kShownErrorBytes)
        text += "…";
    return " Сообщение программы: «" + text + "».";
}

TestOutcome Unreadable(const TaskTest& test, const std::string& why)
{
    TestOutcome outcome;
    outcome.test = test;
    outcome.verdict = Verdict::TestUnreadable;
    outcome.detail = why;
    return outcome;
}

// How the program ended, when that was not with code 0: the run-time
// explanations of the run commands, with the code and what to do.
std::string CrashText(const Platform::TestProcessResult& run, const TaskTestRunRequest& request, TestOutcome& outcome)
{
    ProgramEnd end;
    // The cast keeps the low 32 bits, so a code held as -1073741819 becomes 0xC0000005. A run
    // without an exit code passes 0, with its signal beside it.
    end.code = static_cast<std::uint32_t>(run.exitCode.value_or(0));
    end.signal = run.signal;
    end.windows = request.windowsStatus;
    std::string folder = request.toolFolder;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const ProgramExitText text = ExplainProgramEnd(end, folder);
    // The empty text lets RunOneTaskTest go on to compare the output; crashCause and canFindLine
    // in the outcome are then left untouched.
    if (text.kind == ProgramEndKind::Normal)
        return {};
    outcome.crashCause = text.id;
    outcome.canFindLine = text.canFindLine;
    return ProgramExitRow(text);
}

// The output as the answer file's code page holds it, when the answer is
// not UTF-8 and the output is.
std::string ComparedOutput(const TaskTestRunRequest& request, const std::string& expected, const std::string& output)
{
    // The Exact checker must see the bytes as the program wrote them. For the other checkers the
    // converted text serves the comparison alone, and outcome.output keeps the program's own
    // bytes.
    if (!request.answerCodePage || request.settings.checker.kind == CheckerKind::Exact)
        return output;
    const Utf8Scan answer = ScanUtf8(expected);
    const Utf8Scan received = ScanUtf8(output);
    // Conversion helps only when the answer is in a code page and the output has multi-byte UTF-8.
    // For "Да" in Cp1251 the answer holds C4 E0 and the program prints D0 94 D0 B0; encoding makes
    // them equal. Plain ASCII is the same in both and stays.
    if (answer.valid || !received.valid || !received.multiByte)
        return output;
    return *request.answerCodePage == TextEncoding::Cp1251 ? EncodeCp1251(output) : EncodeCp866(output);
}

} // namespace

std::optional<TextEncoding> AnswerCodePage(const std::string& osTag, TextEncoding documentEncoding)
{
    // No value tells ComparedOutput to leave the output alone: on Windows the output is taken to
    // be in the document's encoding already, and a UTF-8 document names no other code page.
    if (osTag == "win" || documentEncoding == TextEncoding::Utf8)
        return std::nullopt;
    return documentEncoding;
}

TestOutcome RunOneTaskTest(const TaskTestRunRequest& request, const TaskTest& test, const TestProcessRunner& runner,
                           const std::atomic<bool>& stop)
{
    if (test.answerPath.empty())
        return Unreadable(test, "Нет файла ответа «" + test.answerName + "» рядом с «" + test.name + "».");
    std::string expected;
    try {
        std::uint64_t size = 0;
        expected = Platform::ReadFileStart(test.answerPath, request.maxOutputBytes + 1, &size);
        // An answer of exactly maxOutputBytes is accepted; one byte more is refused before the
        // program starts.
        if (size > request.maxOutputBytes)
            return Unreadable(test, "Файл ответа «" + test.answerName + "» больше " + Megabytes(request.maxOutputBytes) +
                                        ": программа не может вывести столько при проверке.");
    } catch (const IoError& failure) {
        return Unreadable(test, failure.what());
    }

    Platform::TestProcessOptions options;
    options.program = request.program;
    options.inputFile = test.inputPath;
    options.workingFolder = request.workingFolder;
    options.toolFolder = request.toolFolder;
    options.timeLimitMs = request.settings.timeLimitMs;
    options.maxOutputBytes = request.maxOutputBytes;
    options.stop = &stop;

    TestOutcome outcome;
    outcome.test = test;
    outcome.expected = std::move(expected);
    Platform::TestProcessResult run;
    try {
        // IoError is caught first and passed out, so a file failure doesn't start the fallback
        // program. Another ZevraError tries it once, if it is set and differs; what the second run
        // throws lands in the same outer handlers.
        try {
            run = runner(options);
        } catch (const IoError&) {
            throw;
        } catch (const ZevraError&) {
            if (request.fallbackProgram.empty() || request.fallbackProgram == request.program)
                throw;
            options.program = request.fallbackProgram;
            run = runner(options);
        }
    } catch (const IoError& failure) {
        return Unreadable(test, failure.what());
    } catch (const ZevraError& failure) {
        outcome.verdict = Verdict::RuntimeError;
        outcome.detail = failure.what();
        return outcome;
    }
    outcome.elapsedMs = run.elapsedMs;
    outcome.output = std::move(run.output);
    outcome.errors = std::move(run.errors);

    // The order matters: a run that was stopped or cut off may have incomplete output, so those
    // flags are checked before the exit code and the comparison. A crash is a RuntimeError even
    // when the output is right.
    if (run.stopped) {
        outcome.verdict = Verdict::Stopped;
        outcome.detail = "Проверка остановлена.";
    } else if (run.outputTooLarge) {
        outcome.verdict = Verdict::OutputTooLarge;
        outcome.detail = "Программа вывела больше " + Megabytes(request.maxOutputBytes) +
                         " и была остановлена. Возможно, вывод стоит в бесконечном цикле.";
    } else if (run.timedOut) {
        outcome.verdict = Verdict::TimeLimit;
        outcome.detail = TimeLimitText(request.settings.timeLimitMs, run.waitedForKey || request.sourceWaitsForKey);
    } else {
        const std::string crash = CrashText(run, request, outcome);
        if (!crash.empty()) {
            outcome.verdict = Verdict::RuntimeError;
            outcome.detail = crash + ErrorsTail(outcome.errors, request.encoding);
        } else if (const auto difference = CompareOutput(outcome.expected, ComparedOutput(request, outcome.expected, outcome.output),
                                                         request.settings.checker)) {
            outcome.verdict = Verdict::WrongAnswer;
            outcome.difference = difference;
            outcome.detail = DifferenceText(*difference, request.encoding);
        } else {
            outcome.verdict = Verdict::Passed;
        }
    }
    return outcome;
}

std::vector<TestOutcome> RunTaskTests(const TaskTestRunRequest& request, const TestProcessRunner& runner,
                                      const std::atomic<bool>& stop, const TaskTestRunCallbacks& callbacks)
{
    std::vector<TestOutcome> outcomes;
    for (std::size_t i = 0; i < request.tests.size(); ++i) {
        TestOutcome outcome;
        // Tests left after a stop still get an outcome and a testDone call, though no testStarted,
        // so outcomes has one entry for each test in the same order.
        if (stop.load()) {
            outcome.test = request.tests[i];
            outcome.verdict = Verdict::Stopped;
            outcome.detail = "Проверка остановлена.";
        } else {
            if (callbacks.testStarted)
                callbacks.testStarted(i);
            outcome = RunOneTaskTest(request, request.tests[i], runner, stop);
        }
        // Must come before the move below, which takes the contents of outcome.
        if (callbacks.testDone)
            callbacks.testDone(i, outcome);
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

} // namespace Routines
