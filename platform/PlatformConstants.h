#pragma once
// The values that differ between the Windows and the Linux build.

#include <string>

namespace Platform {

struct Constants {
    const char* OsTag;             // "win" / "linux"
    const char* PathDelim;         // "\" / "/"
    const char* BinSubdir;         // "\bin\" / "/bin/"
    const char* CompileRunBatName; // "compile_run.bat" / "compile_run.sh"
    const char* RunBatName;        // "run.bat" / "run.sh"
    // The characters that end a path's folder part: "\", "/" and the drive
    // colon on Windows; only "/" on Linux, where ":" and "\" are ordinary
    // characters of a name.
    const char* PathDelimiters;
};

const Constants& SystemConstants();

// The code page in which programs that use the system's "ANSI" functions
// (the MinGW compiler among them) read and print file names: GetACP() on
// Windows (1251 on a Russian Windows, 65001 where a program's manifest or
// the system sets UTF-8); 65001 (UTF-8) on Linux.
int FileNameCodePage();

// The first character of the UTF-8 name that FileNameCodePage() lacks (so
// that a program reading names through it gets another name), as UTF-8;
// empty when every character is there. Always empty on Linux.
std::string FirstCharacterOutsideFileNameCodePage(const std::string& name);

} // namespace Platform
