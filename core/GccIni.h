#pragma once
// The settings file gcc.ini in ConfigDir (beside the executable when it can be written): section "System" with the
// keys "DirGCC" and "activ_compil".

#include "core/ProgramState.h"

#include <cstdint>
#include <string>

namespace Routines {

inline constexpr const char* kGccIniName = "gcc.ini";

std::string GccIniPath(const ProgramState& state);

// Sets DirGCC and ToolchainMode from ConfigDir + "gcc.ini". A missing file reads
// nothing (DirGCC and ToolchainMode keep their values); an unreadable one
// throws IoError.
void ReadGccIni(ProgramState& state);

// The text of gcc.ini after storing the two values into oldText, the file's
// present content (empty when there is none): every other section and key
// stays, and from scratch the text is exactly the three lines
// "[System]", "DirGCC=<dir>", "activ_compil=<mode>", each ending in CR LF.
std::string GccIniTextWith(const std::string& oldText, const std::string& dirGcc, std::int64_t toolchainMode);

// Stores DirGCC and ToolchainMode into ConfigDir + "gcc.ini", creating the file
// when it is missing. Throws IoError when the file cannot be read or written;
// the old file then stays as it was.
void WriteGccIni(const ProgramState& state);

} // namespace Routines
