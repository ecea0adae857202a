#pragma once
// How a pupil's program ended, in a pupil's words: from the exit status that
// the system reports (a Linux signal, a Windows status code, or the code the
// program returned) to one Russian row that says what happened, what it
// usually means in a school program and what to do. Used after a run in a
// console and by the task tests' verdict.

#include <cstdint>
#include <string>

namespace Routines {

// How the system reported the end.
struct ProgramEnd {
    // The code of a program that ended by itself (main's return value or
    // exit's argument); on Windows also the status of a crash (0xC0000005 …),
    // as the unsigned 32-bit value.
    std::uint32_t code = 0;
    // Linux: the signal that ended the program (numbered as on Linux, x86);
    // 0 when it ended by itself.
    int signal = 0;
    // The code is a Windows exit code (crash statuses are read from it).
    bool windows = false;
};

// A console's status as the console process reports it: on Linux the
// shell's "$?" (128 + n when signal n ended the command); on Windows the
// process's exit code.
ProgramEnd ProgramEndFromStatus(int status, bool windows);

enum class ProgramEndKind {
    Normal,      // code 0
    Returned,    // a non-zero code that the program itself returned
    Crashed,     // stopped by the system for an error in the program
    Interrupted, // its console closed, or someone stopped it
    NotStarted,  // Windows: a DLL it needs is missing or of the wrong kind
};

struct ProgramExitText {
    ProgramEndKind kind = ProgramEndKind::Normal;
    std::string id;       // a short name of the cause ("access-violation", …), for tests and the task tests
    std::string headline; // what happened, with the system's code: «Программа аварийно завершилась: …»
    std::string advice;   // what it usually means and what to do; may be empty
    // A crash whose place a run under the debugger can show.
    bool canFindLine = false;
};

// toolchainFolder: the folder whose programs' DLLs are meant (ToolBinDir
// without its last delimiter, or empty when the compiler comes from PATH).
ProgramExitText ExplainProgramEnd(const ProgramEnd& end, const std::string& toolchainFolder = std::string());

// The headline and the advice as one row.
std::string ProgramExitRow(const ProgramExitText& text);

} // namespace Routines
