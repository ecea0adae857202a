/*
 * Turns the exit status of a pupil's program into a Russian explanation. ProgramEndFromStatus
 * first splits the raw status into a Linux signal or a plain code; ExplainProgramEnd then has
 * CauseOf map either one to a Cause and builds the headline and advice for it. An end without such
 * a cause is told apart by its code, zero or not. ProgramExitRow finally joins the two texts into
 * one row. The functions keep no state, and a signal, when set, takes precedence over the code
 * throughout.
 */
#include "core/build/ProgramExit.h"

#include <cstdio>

namespace Routines {
namespace {

// Linux signal numbers (x86): the core is built for both systems, so they
// are spelled out here instead of taken from <csignal>.
constexpr int kSigHup = 1;
constexpr int kSigInt = 2;
constexpr int kSigQuit = 3;
constexpr int kSigIll = 4;
constexpr int kSigTrap = 5;
constexpr int kSigAbrt = 6;
constexpr int kSigBus = 7;
constexpr int kSigFpe = 8;
constexpr int kSigKill = 9;
constexpr int kSigSegv = 11;
constexpr int kSigPipe = 13;
constexpr int kSigTerm = 15;
constexpr int kSigXcpu = 24;

// Windows status codes of a crashed or stopped program.
constexpr std::uint32_t kAccessViolation = 0xC0000005;
constexpr std::uint32_t kInPageError = 0xC0000006;
constexpr std::uint32_t kIllegalInstruction = 0xC000001D;
constexpr std::uint32_t kArrayBounds = 0xC000008C;
constexpr std::uint32_t kFloatDivideByZero = 0xC000008E;
constexpr std::uint32_t kIntegerDivideByZero = 0xC0000094;
constexpr std::uint32_t kIntegerOverflow = 0xC0000095;
constexpr std::uint32_t kPrivilegedInstruction = 0xC0000096;
constexpr std::uint32_t kStackOverflow = 0xC00000FD;
constexpr std::uint32_t kDllNotFound = 0xC0000135;
constexpr std::uint32_t kEntryPointNotFound = 0xC0000139;
constexpr std::uint32_t kControlCExit = 0xC000013A;
constexpr std::uint32_t kInvalidImageFormat = 0xC000007B;
constexpr std::uint32_t kHeapCorruption = 0xC0000374;
constexpr std::uint32_t kStackBufferOverrun = 0xC0000409;
constexpr std::uint32_t kFatalAppExit = 0x40000015; // abort() in the UCRT
constexpr std::uint32_t kBreakpoint = 0x80000003;

// Eight digits with leading zeros, so 5 becomes 0x00000005. With the prefix and the final null
// that takes 11 bytes, which fits the buffer for any 32-bit value.
std::string Hex(std::uint32_t code)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(code));
    return buffer;
}

// "(код 0xC0000005)" on Windows, "(сигнал SIGSEGV)" on Linux.
std::string SystemCode(const ProgramEnd& end, const char* signalName)
{
    // signalName is read only when a signal is set. Callers may therefore pass the null that
    // SignalName gives for signal 0, or "" for causes that come from Windows codes alone; with a
    // signal set, null would be undefined behaviour in std::string.
    if (end.signal != 0)
        return "(сигнал " + std::string(signalName) + ")";
    return "(код " + Hex(end.code) + ")";
}

// Gives null for a signal not listed, and for 0. Each signal that CauseOf maps to a cause worded
// through SystemCode must have a name here; the branch for other crashes checks for null itself.
const char* SignalName(int signal)
{
    switch (signal) {
    case kSigHup: return "SIGHUP";
    case kSigInt: return "SIGINT";
    case kSigQuit: return "SIGQUIT";
    case kSigIll: return "SIGILL";
    case kSigTrap: return "SIGTRAP";
    case kSigAbrt: return "SIGABRT";
    case kSigBus: return "SIGBUS";
    case kSigFpe: return "SIGFPE";
    case kSigKill: return "SIGKILL";
    case kSigSegv: return "SIGSEGV";
    case kSigPipe: return "SIGPIPE";
    case kSigTerm: return "SIGTERM";
    case kSigXcpu: return "SIGXCPU";
    default: return nullptr;
    }
}

// The common ground of both systems: SIGSEGV and 0xC0000005 both become AccessViolation, so their
// text is written once. None means that no crash or interruption was recognised, and the code then
// decides between a normal end and a returned code.
enum class Cause {
    None,
    AccessViolation,
    StackOverflow,
    DivideByZero,
    IntegerOverflow,
    IllegalInstruction,
    Abort,
    StackBufferOverrun,
    HeapCorruption,
    DllNotFound,
    WrongDll,
    Interrupted,
    OtherCrash,
};

// Needs a ProgramEnd in which signal is 0 unless a signal ended the program, because a non-zero
// signal decides the cause and the code is then not looked at.
Cause CauseOf(const ProgramEnd& end)
{
    if (end.signal != 0) {
        switch (end.signal) {
        case kSigSegv:
        case kSigBus: return Cause::AccessViolation;
        case kSigFpe: return Cause::DivideByZero;
        case kSigIll:
        case kSigTrap: return Cause::IllegalInstruction;
        case kSigAbrt: return Cause::Abort;
        case kSigHup:
        case kSigInt:
        case kSigQuit:
        case kSigKill:
        case kSigTerm:
        case kSigPipe: return Cause::Interrupted;
        // Any other signal still counts as a crash. SIGXCPU comes here too, although SignalName
        // knows its name.
        default: return Cause::OtherCrash;
        }
    }
    // Without the windows flag and without a signal the code is simply what the program returned,
    // so it must not be compared with the Windows statuses.
    if (!end.windows)
        return Cause::None;
    switch (end.code) {
    case kAccessViolation:
    case kInPageError:
    case kArrayBounds: return Cause::AccessViolation;
    case kStackOverflow: return Cause::StackOverflow;
    case kIntegerDivideByZero:
    case kFloatDivideByZero: return Cause::DivideByZero;
    case kIntegerOverflow: return Cause::IntegerOverflow;
    case kIllegalInstruction:
    case kPrivilegedInstruction:
    // kBreakpoint and kFatalAppExit need cases of their own: 0x80000003 and 0x40000015 each have
    // just one of the two top bits set, so the severity test below would not catch them.
    case kBreakpoint: return Cause::IllegalInstruction;
    case kFatalAppExit: return Cause::Abort;
    case kStackBufferOverrun: return Cause::StackBufferOverrun;
    case kHeapCorruption: return Cause::HeapCorruption;
    case kDllNotFound:
    case kEntryPointNotFound: return Cause::DllNotFound;
    case kInvalidImageFormat: return Cause::WrongDll;
    case kControlCExit: return Cause::Interrupted;
    default: break;
    }
    // Error statuses (severity bits 11): a crash of a kind not listed.
    if ((end.code & 0xC0000000u) == 0xC0000000u)
        return Cause::OtherCrash;
    // Small codes such as 1 or 3 have neither top bit set and end up here as ordinary return
    // codes.
    return Cause::None;
}

// This is a plain pointer, so the text added to it must be a std::string: two character pointers
// cannot be added.
const char* const kCrashed = "Программа аварийно завершилась: ";

// The runtime prints what happened into the program's window, which closes
// with it after a direct Run; the batch run keeps it open.
const char* const kReadTheMessage =
    "Что случилось, программа написала в своё окно; чтобы прочитать это, запустите её командой «Запуск» → "
    "«Запустить с помощью bat-файла».";

// Sets the kind to Crashed and, by default, offers a search for the line. Ends that are not
// crashes of running code build their ProgramExitText directly instead.
ProgramExitText Crash(const char* id, const std::string& headline, const std::string& advice, bool canFindLine = true)
{
    return ProgramExitText{ProgramEndKind::Crashed, id, headline, advice, canFindLine};
}

// Returns a phrase, not a path: it continues the sentences of both DLL messages, so either wording
// must fit after "лежат" and after "брать библиотеки".
std::string RuntimeFolder(const std::string& toolchainFolder)
{
    if (toolchainFolder.empty())
        return "в папке bin компилятора MinGW, которая записана в PATH";
    return "в папке компилятора «" + toolchainFolder + "»";
}

} // namespace

ProgramEnd ProgramEndFromStatus(int status, bool windows)
{
    ProgramEnd end;
    end.windows = windows;
    // Accepts 129 to 192, which are signals 1 to 64: status 139 gives signal 11, SIGSEGV. Status
    // 128 and anything from 193 up remain plain codes. For a signal, code keeps its default of 0.
    if (!windows && status > 128 && status < 128 + 65) {
        end.signal = status - 128;
        return end;
    }
    // Windows statuses arrive as negative numbers in an int: -1073741819 becomes 0xC0000005. The
    // conversion to unsigned wraps in a defined way, and the constants above are compared in that
    // form.
    end.code = static_cast<std::uint32_t>(status);
    return end;
}

// Each recognised cause returns from inside the switch; only None goes on to the code checks below
// it. The id strings are meant for other code to compare, so changing one affects more than the
// wording.
ProgramExitText ExplainProgramEnd(const ProgramEnd& end, const std::string& toolchainFolder)
{
    switch (CauseOf(end)) {
    case Cause::AccessViolation:
        // The extra words about endless recursion and large local arrays appear only for a signal:
        // Linux reports an overrun stack as SIGSEGV too, while Windows has a status of its own for
        // it, handled in the next case.
        return Crash("access-violation",
                     kCrashed + std::string("обращение к чужой памяти ") + SystemCode(end, SignalName(end.signal)) + ".",
                     std::string("Чаще всего это индекс за границей массива (у массива из n элементов индексы от 0 до "
                                 "n - 1), обращение через пустой или неинициализированный указатель") +
                         (end.signal != 0 ? ", а также рекурсия без конца или слишком большой локальный массив" : "") +
                         ". Проверьте границы циклов и индексы.");
    // CauseOf gives this cause for a Windows status only, so the signal name can be left empty.
    case Cause::StackOverflow:
        return Crash("stack-overflow", kCrashed + std::string("переполнен стек ") + SystemCode(end, "") + ".",
                     "Так бывает при рекурсии без конца (функция вызывает сама себя и не останавливается) или при "
                     "очень большом локальном массиве. Проверьте условие выхода из рекурсии, а большой массив "
                     "объявите вне функций.");
    case Cause::DivideByZero:
        return Crash("divide-by-zero",
                     kCrashed + std::string("деление на ноль ") + SystemCode(end, SignalName(end.signal)) + ".",
                     "Целое число разделили на 0 или взяли остаток от деления на 0 (операции / и %). Перед "
                     "делением проверьте, что делитель не равен нулю.");
    // For example, -2147483648 / -1 would be 2147483648, one more than the largest 32-bit int.
    case Cause::IntegerOverflow:
        return Crash("integer-overflow", kCrashed + std::string("переполнение при делении ") + SystemCode(end, "") + ".",
                     "Результат деления не помещается в тип (например, самое маленькое int разделили на -1). "
                     "Возьмите тип побольше (long long) или проверьте числа перед делением.");
    case Cause::IllegalInstruction:
        return Crash("illegal-instruction",
                     kCrashed + std::string("недопустимая команда процессора ") +
                         SystemCode(end, SignalName(end.signal)) + ".",
                     "Так бывает, когда функция, которая должна вернуть значение, дошла до конца без return. "
                     "Проверьте, что каждая такая функция на всех путях возвращает значение.");
    // The advice ends with how to keep the window open, because the runtime's own message may name
    // the exception, which the exit status does not.
    case Cause::Abort:
        return Crash("abort",
                     kCrashed + std::string("её остановил вызов abort() или исключение, которое никто не перехватил ") +
                         SystemCode(end, SignalName(end.signal)) + ".",
                     "Например, throw без подходящего catch, v.at(i) с индексом за границей, stoi() со строкой без "
                     "числа. Оберните опасное место в try … catch или проверьте данные перед вызовом. " +
                         std::string(kReadTheMessage));
    case Cause::StackBufferOverrun:
        return Crash("stack-buffer-overrun",
                     kCrashed + std::string("запись за границу локального массива ") + SystemCode(end, "") + ".",
                     "Программа записала в массив больше элементов, чем в нём есть (например, цикл до n "
                     "включительно или слишком длинная строка), и испортила память рядом. Проверьте границы "
                     "циклов и размеры массивов.");
    case Cause::HeapCorruption:
        return Crash("heap-corruption", kCrashed + std::string("испорчена динамическая память ") + SystemCode(end, "") + ".",
                     "Так бывает при записи за границу массива из new или vector, при двойном delete или при "
                     "обращении к уже удалённой памяти. Проверьте индексы и то, что каждый delete выполняется "
                     "один раз.");
    // Built without Crash: the program never began to run, so the kind is NotStarted and there is
    // no line for a debugger to find.
    case Cause::DllNotFound:
        return ProgramExitText{
            ProgramEndKind::NotStarted, "dll-not-found",
            "Программа не смогла запуститься: не найдена нужная ей библиотека DLL " + SystemCode(end, "") + ".",
            "Библиотеки компилятора (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) лежат " +
                RuntimeFolder(toolchainFolder) +
                ". Проверьте, что эта папка на месте и файлы в ней есть, или выберите другой компилятор: «Сервис» → "
                "«Настройки».",
            false};
    // The same system report as a missing DLL in kind, but here the file exists in the wrong
    // format, so the advice is to remove foreign copies rather than to look for a lost one.
    case Cause::WrongDll:
        return ProgramExitText{
            ProgramEndKind::NotStarted, "wrong-dll",
            "Программа не смогла запуститься: нужная ей библиотека DLL не того вида " + SystemCode(end, "") + ".",
            "Чаще всего это 32-битная библиотека для 64-битной программы (или наоборот) из другого MinGW. "
            "Программа должна брать библиотеки " +
                RuntimeFolder(toolchainFolder) +
                ": уберите из PATH и из папки программы чужие libstdc++-6.dll и libgcc_s_*.dll или выберите другой "
                "компилятор: «Сервис» → «Настройки».",
            false};
    // Closing the window or stopping the program is no mistake in it, so the advice stays empty
    // and ProgramExitRow shows the headline alone.
    case Cause::Interrupted:
        return ProgramExitText{ProgramEndKind::Interrupted, "interrupted",
                               "Программа прервана: её окно закрыли или её остановили, прежде чем она закончила работу.",
                               "", false};
    case Cause::OtherCrash: {
        const char* name = SignalName(end.signal);
        // SystemCode cannot be used here, since the name may be null. An unlisted signal appears
        // by number, so 31 gives "(сигнал 31)", while 24 gives "(сигнал SIGXCPU)".
        const std::string code =
            end.signal != 0 ? "(сигнал " + (name ? std::string(name) : std::to_string(end.signal)) + ")"
                            : "(код " + Hex(end.code) + ")";
        return Crash("other-crash", kCrashed + std::string("система остановила её из-за ошибки ") + code + ".",
                     "Найдите место, где это случилось, и проверьте индексы, указатели и деления там.");
    }
    case Cause::None: break;
    }
    // The signal is 0 by now, because CauseOf finds a cause for every other value, so the code
    // alone decides. A normal end has no headline and no advice, and its row is therefore an empty
    // string.
    if (end.code == 0)
        return ProgramExitText{ProgramEndKind::Normal, "normal", "", "", false};
    // The code is shown in decimal here, as the pupil would write it in return or exit, unlike the
    // hexadecimal statuses of crashes.
    ProgramExitText text{ProgramEndKind::Returned, "returned", "Программа завершилась с кодом " + std::to_string(end.code),
                         "", false};
    // abort() in the MinGW runtime (msvcrt) ends the program with code 3,
    // like exit(3).
    if (end.windows && end.code == 3)
        text.advice = "Если в программе нет exit(3) или return 3, её, вероятно, остановил вызов abort() или "
                      "исключение, которое никто не перехватил. " +
                      std::string(kReadTheMessage);
    // The kind stays Returned even for code 3 on Windows: the status cannot tell abort() from
    // exit(3), so the advice only mentions the possibility.
    return text;
}

std::string ProgramExitRow(const ProgramExitText& text)
{
    // Without this check a row with no advice would end in a stray space.
    if (text.advice.empty())
        return text.headline;
    return text.headline + " " + text.advice;
}

} // namespace Routines
