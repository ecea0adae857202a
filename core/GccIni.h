#pragma once
// The settings file gcc.ini beside the executable: section "System" with the
// keys "DirGCC" and "activ_compil".

#include "core/ProgramState.h"

#include <string>

namespace Routines {

inline constexpr const char* kGccIniName = "gcc.ini";

std::string GccIniPath(const ProgramState& state);

// Sets DirGCC and ToolchainMode from ExeDir + "gcc.ini". A missing file reads
// nothing (DirGCC and ToolchainMode keep their values); an unreadable one
// throws IoError.
void ReadGccIni(ProgramState& state);

} // namespace Routines
