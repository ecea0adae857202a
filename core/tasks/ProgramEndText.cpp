/*
 * Chooses one Russian sentence for the way a program ended. A signal is looked at first, then the
 * exit code; a code marked as a Windows status is looked up in a table of known crashes, and one
 * not found there gets the general sentence with its number. An empty result means there is
 * nothing to explain.
 */
#include "core/tasks/ProgramEndText.h"

#include <csignal>
#include <cstdio>

namespace Routines {
namespace {

std::string Hex(std::uint32_t code)
{
    // "0x", eight digits and the closing zero take 11 bytes, so the text is never cut.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

// Linux signal numbers are the same on every machine Zevra runs on; they are
// spelled out so that the Windows build explains them in tests as well.
std::string SignalText(int signal)
{
    // A signal outside the list still gets a text, with its number alone.
    switch (signal) {
    case 11: return "сигнал SIGSEGV (11): обращение к чужой памяти — индекс за границей массива, "
                    "бесконечная рекурсия или слишком большой локальный массив.";
    case 8: return "сигнал SIGFPE (8): деление целого числа на ноль.";
    case 6: return "сигнал SIGABRT (6): программа прервана — необработанное исключение, abort() или "
                   "ошибка, найденная библиотекой.";
    case 4: return "сигнал SIGILL (4): недопустимая команда процессора.";
    case 7: return "сигнал SIGBUS (7): ошибка обращения к памяти.";
    case 9: return "сигнал SIGKILL (9): программу остановила система (например, ей не хватило памяти).";
    case 13: return "сигнал SIGPIPE (13): запись в закрытый канал.";
    default: return "сигнал " + std::to_string(signal) + ".";
    }
}

// Gives an empty text for an unknown code, which sends the caller on to its general sentence.
std::string WindowsStatusText(std::uint32_t code)
{
    switch (code) {
    case 0xC0000005u: return Hex(code) + ": обращение к чужой памяти — индекс за границей массива или неверный указатель.";
    case 0xC00000FDu: return Hex(code) + ": переполнение стека — бесконечная рекурсия или слишком большой локальный массив.";
    case 0xC0000094u: return Hex(code) + ": деление целого числа на ноль.";
    case 0xC000001Du: return Hex(code) + ": недопустимая команда процессора.";
    case 0xC0000409u: return Hex(code) + ": программа прервана — выход за границу массива на стеке или необработанная ошибка.";
    case 0xC0000135u: return Hex(code) + ": не найдена библиотека DLL, нужная программе; проверьте папку компилятора в настройках.";
    case 0xC000007Bu: return Hex(code) + ": библиотека DLL не того вида (32 и 64 бита); проверьте папку компилятора в настройках.";
    // An ordinary small exit code rather than a system status, so it is shown in decimal. It has
    // this meaning only when the windows flag is set.
    case 3u: return "код 3: программа прервана — необработанное исключение или abort().";
    default: return {};
    }
}

} // namespace

std::string ProgramEndExplanation(const ProgramEnd& end)
{
    // A signal decides alone; an exit code that is also set is not looked at.
    if (end.signal != 0)
        return "Программа аварийно завершилась: " + SignalText(end.signal);
    // An end with neither signal nor code is treated like code 0.
    if (!end.exitCode || *end.exitCode == 0)
        return {};
    const std::int64_t code = *end.exitCode;
    if (end.windows) {
        // The cast keeps the low 32 bits, so a status stored as a negative number is found too:
        // -1073741819 becomes 0xC0000005.
        const std::string known = WindowsStatusText(static_cast<std::uint32_t>(code));
        if (!known.empty())
            return "Программа аварийно завершилась, " + known;
    }
    return "Программа завершилась с кодом " + std::to_string(code) +
           " (при проверке на тестах программа должна завершаться с кодом 0: return 0; в конце main).";
}

} // namespace Routines
