#pragma once
// The verdicts of a run on the tests, and their Russian texts.

#include "core/tasks/ShownText.h"
#include "core/tasks/TaskTestFolder.h"
#include "core/tasks/TestChecker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Routines {

enum class Verdict {
    Waiting,        // not run yet
    Running,
    Passed,         // «Верно»
    WrongAnswer,    // «Неверный ответ»
    TimeLimit,      // «Превышено время»
    RuntimeError,   // «Ошибка выполнения»
    OutputTooLarge, // «Слишком большой вывод»
    NotCompiled,    // «Не скомпилировалось»
    TestUnreadable, // «Тест не прочитан»: the test's files are missing or cannot be read
    Stopped,        // «Остановлено»
};

struct TestOutcome {
    TaskTest test;
    Verdict verdict = Verdict::Waiting;
    std::int64_t elapsedMs = -1;     // -1: not run
    std::optional<Difference> difference;
    std::string detail;              // Russian, what the verdict means here
    std::string output;              // what the program wrote, as bytes
    std::string errors;              // its standard error
    std::string expected;            // the expected output as read, as bytes
    // «Ошибка выполнения» by a crash: its cause (ProgramExitText::id), and
    // whether a run under the debugger can show its line.
    std::string crashCause;
    bool canFindLine = false;
};

// «Верно», «Неверный ответ» …
const char* VerdictText(Verdict verdict);

// «0,05 с»
std::string TimeText(std::int64_t ms);

// «Пройдено 3 из 5»
std::string SummaryText(const std::vector<TestOutcome>& outcomes);

// The first difference in words: «Строка 2: ожидалось «12 3[4]», получено
// «12 3[5]»».
std::string DifferenceText(const Difference& difference, const OutputEncoding& encoding);

// The hint of a time limit: a key wait, or an endless loop.
std::string TimeLimitText(int timeLimitMs, bool waitsForKey);

// Whether the source has a wait for a key of its own (getch,
// system("pause"), the terminal …): what a program under test must not do.
bool SourceWaitsForKey(const std::string& sourceText);

} // namespace Routines
