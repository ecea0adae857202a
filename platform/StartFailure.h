#pragma once
// The failure of a program start, worded the same on both systems:
// «Не удалось запустить программу "g++": программа не найдена.»
// Each system's console process maps its own error codes to the reasons.

#include "base/Errors.h"

#include <string>

namespace Platform {

enum class StartFailureReason {
    NotFound,     // no such program or folder
    NoPermission, // the program may not be run
    NotAProgram,  // the file is no program of this system
    NoMemory,
    NoResources,  // processes, handles and the like
    SystemError,  // any other code, shown by its number
};

// program: the program as the command line names it, without its quotes;
// systemCode: the system's own error number, shown for SystemError.
Routines::ZevraError StartFailure(const std::string& program, StartFailureReason reason, long long systemCode = 0);

// A command line with no program in it.
Routines::ZevraError EmptyCommandLineFailure();

} // namespace Platform
