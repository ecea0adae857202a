#pragma once
// The settings file gcc.ini in ConfigDir (beside the executable when it can be written): section "System" with the
// keys "DirGCC" and "activ_compil", and "OpenEncoding" (the encoding of files
// that are not UTF-8 and of new documents: "CP866", "CP1251" or "UTF8"),
// which older readers ignore.

#include "core/ProgramState.h"

#include <cstdint>
#include <string>

namespace Routines {

inline constexpr const char* kGccIniName = "gcc.ini";

std::string GccIniPath(const ProgramState& state);

// Sets DirGCC and ToolchainMode from ConfigDir + "gcc.ini". A missing file reads
// nothing (DirGCC and ToolchainMode keep their values); an unreadable one
// throws IoError.
// OpenEncoding is read too; a missing or unknown value gives CP866.
void ReadGccIni(ProgramState& state);

// Only OpenEncoding, before the command-line document is opened; any
// failure leaves it as it was (ReadGccIni reports it later).
void ReadOpenEncoding(ProgramState& state) noexcept;

// The text of gcc.ini after storing the two values into oldText, the file's
// present content (empty when there is none): every other section and key
// stays, and from scratch the text is exactly the three lines
// "[System]", "DirGCC=<dir>", "activ_compil=<mode>", each ending in CR LF.
// "OpenEncoding" is written only when it is not CP866 or the file has it
// already, so that a file with the old choice stays exactly as it was.
std::string GccIniTextWith(const std::string& oldText, const std::string& dirGcc, std::int64_t toolchainMode,
                           TextEncoding openEncoding = TextEncoding::Cp866);

// Stores DirGCC, ToolchainMode and OpenEncoding into ConfigDir + "gcc.ini", creating the file
// when it is missing. Throws IoError when the file cannot be read or written;
// the old file then stays as it was.
void WriteGccIni(const ProgramState& state);

} // namespace Routines
