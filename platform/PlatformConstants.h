#pragma once
// The values that differ between the Windows and the Linux build.

namespace Platform {

struct Constants {
    const char* OsTag;             // "win" / "linux"
    const char* PathDelim;         // "\" / "/"
    const char* BinSubdir;         // "\bin\" / "/bin/"
    const char* CompileRunBatName; // "compile_run.bat" / "compile_run.sh"
    const char* RunBatName;        // "run.bat" / "run.sh"
};

const Constants& SystemConstants();

} // namespace Platform
