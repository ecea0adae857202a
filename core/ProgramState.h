#pragma once
// The program-wide values shared by every window and routine. The entry
// creates one instance; the windows hold a reference to it and the core
// routines take it by reference.

#include "core/text/TextEncoding.h"

#include <cstdint>
#include <string>

namespace Routines {

struct ProgramState {
    std::string ExePath;            // full path of the running executable
    std::string ExeDir;             // folder of ExePath followed by PathDelim
    std::string ConfigDir;          // folder of gcc.ini, key_ccpp.ini and first.cpp followed by PathDelim:
                                    // ExeDir when it can be written, else the per-user folder
    std::string FilePath;           // current document, exactly as received; empty while untitled
    std::string FileExt;            // extension of FilePath with its dot and letter case
    std::string FileDir;            // folder of FilePath followed by PathDelim
    std::string PathDelim;          // "\" on Windows, "/" on Linux
    std::string BinSubdir;          // "\bin\" on Windows, "/bin/" on Linux
    std::string OsTag;              // "win" or "linux"
    std::string CompileRunBatName;  // "compile_run.bat" / "compile_run.sh"
    std::string RunBatName;         // "run.bat" / "run.sh"
    std::string VersionText;        // shown by the main and the about window
    std::string DirGCC;             // toolchain folder; empty: tools found by the system's search
    std::int64_t ToolchainMode = 0; // kToolchainDefault, …BuiltIn or …Chosen below; 0 or other: no choice
    std::string ToolBinDir;         // prefix of the tool names, recomputed before each use
    DocumentEncoding FileEncoding;  // how the current document is written back
    TextEncoding OpenEncoding = TextEncoding::Cp866; // the settings' choice for files that are not UTF-8, and new documents
};

// The toolchain choices of the settings window, as gcc.ini stores them
// under "activ_compil".
inline constexpr std::int64_t kToolchainDefault = 1; // the system's search, DirGCC empty
inline constexpr std::int64_t kToolchainBuiltIn = 2; // ExeDir + "MinGW"
inline constexpr std::int64_t kToolchainChosen = 3;  // the folder the pupil chose

// The text of the version label and the about window.
inline constexpr const char* kVersionText = "  [Версия 0.28.1]  ";

// The commands that build and run only work on a system that can compile:
// both our builds qualify.
inline bool IsBuildPlatform(const ProgramState& state)
{
    return state.OsTag == "win" || state.OsTag == "linux";
}

} // namespace Routines
