/*
 * Puts the results of a test run into Russian: verdicts, times, the count of passed tests, the
 * first difference and the hint for a time limit. The functions share no state and call each other
 * only where TimeLimitText borrows TimeText. DifferenceText leaves marking and quoting the lines
 * to MarkDifference and PlainMarkedLine and adds the place and the sentence. SourceWaitsForKey
 * answers from the source text the question that TimeLimitText takes as a flag.
 */
#include "core/tasks/TestVerdict.h"

#include <algorithm>
#include <array>

namespace Routines {

const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Waiting: return "Ожидает";
    case Verdict::Running: return "Выполняется…";
    case Verdict::Passed: return "Верно";
    case Verdict::WrongAnswer: return "Неверный ответ";
    case Verdict::TimeLimit: return "Превышено время";
    case Verdict::RuntimeError: return "Ошибка выполнения";
    case Verdict::OutputTooLarge: return "Слишком большой вывод";
    case Verdict::NotCompiled: return "Не скомпилировалось";
    case Verdict::TestUnreadable: return "Тест не прочитан";
    case Verdict::Stopped: return "Остановлено";
    }
    return "";
}

std::string TimeText(std::int64_t ms)
{
    // A negative time stands for a test that was not run and gives an empty text.
    if (ms < 0)
        return {};
    // Rounding before the split lets a carry reach the seconds: 1996 ms become 200 hundredths,
    // "2,00 с".
    const std::int64_t hundredths = (ms + 5) / 10;
    std::string fraction = std::to_string(hundredths % 100);
    // Keeps two digits: 45 ms are 5 hundredths, which must read "0,05", not "0,5".
    if (fraction.size() < 2)
        fraction = "0" + fraction;
    return std::to_string(hundredths / 100) + "," + fraction + " с";
}

std::string SummaryText(const std::vector<TestOutcome>& outcomes)
{
    const auto passed = std::count_if(outcomes.begin(), outcomes.end(),
                                      [](const TestOutcome& outcome) { return outcome.verdict == Verdict::Passed; });
    // The total counts all outcomes, those stopped or not run included.
    return "Пройдено " + std::to_string(passed) + " из " + std::to_string(outcomes.size());
}

std::string DifferenceText(const Difference& difference, const OutputEncoding& encoding)
{
    const MarkedDifference marked = MarkDifference(difference, encoding);
    std::string place = "Строка " + std::to_string(difference.line);
    // Words are counted from 1, so 0 means the comparison went by lines or bytes and has no word
    // to name.
    if (difference.word != 0)
        place = "Слово " + std::to_string(difference.word) + " (строка " + std::to_string(difference.line) + ")";
    if (difference.receivedMissing)
        return place + ": ожидалось " + PlainMarkedLine(marked.expected) + ", а вывод программы закончился.";
    if (difference.expectedMissing)
        return place + ": ожидался конец вывода, получено " + PlainMarkedLine(marked.received) + ".";
    return place + ": ожидалось " + PlainMarkedLine(marked.expected) + ", получено " + PlainMarkedLine(marked.received) +
           ".";
}

std::string TimeLimitText(int timeLimitMs, bool waitsForKey)
{
    std::string limit = TimeText(timeLimitMs);
    // Whole seconds lose their fraction: 2000 gives "2 с", while 1500 stays "1,50 с".
    if (timeLimitMs % 1000 == 0)
        limit = std::to_string(timeLimitMs / 1000) + " с";
    const std::string stopped = "Программа не закончилась за " + limit + " (ограничение времени) и была остановлена.";
    if (waitsForKey)
        return stopped + " Похоже, она ждёт нажатия клавиши: при проверке на тестах клавиш никто не нажимает. "
                         "Уберите ожидание клавиши (getch, system(\"pause\") и т. п.) из проверяемой программы.";
    return stopped + " Возможно, в ней бесконечный цикл или она работает слишком медленно.";
}

// A plain substring search, so it also finds a call inside a comment or a longer name such as
// wgetch(, and misses "getch (" with a space. The last entry catches a pause at the end of a
// longer command, as in system("cls & pause").
bool SourceWaitsForKey(const std::string& sourceText)
{
    static constexpr std::array<const char*, 8> kWaits = {"getch(", "getche(", "_getch(", "_getche(", "kbhit(",
                                                          "\"pause\"", "/dev/tty", "pause\")"};
    return std::any_of(kWaits.begin(), kWaits.end(),
                       [&](const char* wait) { return sourceText.find(wait) != std::string::npos; });
}

} // namespace Routines
