#pragma once
// The folder of gcc.ini, key_ccpp.ini and first.cpp. It is the program's own
// folder whenever that can be written (a portable installation). Otherwise
// (a system-wide installation, a read-only school share) it is a per-user
// folder ("~/Zevra", "Documents\Zevra"), made on first use and given the
// defaults that came with the program; a file already there is never
// replaced.

#include "core/ProgramState.h"

#include <string>
#include <vector>

namespace Routines {

// gcc.ini, key_ccpp.ini and first.cpp.
const std::vector<std::string>& ConfigFileNames();

struct ConfigFolderChoice {
    std::string folder;   // with its trailing delimiter
    bool perUser = false; // the per-user folder, because the program's cannot be written
    bool created = false; // the per-user folder was made just now
};

// exeDir and perUserDir end with the system's delimiter. Throws IoError
// naming the per-user folder when it is needed and cannot be made.
ConfigFolderChoice ChooseConfigFolder(const std::string& exeDir, const std::string& perUserDir);

// Where the defaults that came with the program lie, in the order they are
// taken: the program's own folder (a read-only share keeps the teacher's
// files there) and, on Linux, <prefix>/share/zevra/ of an installation whose
// program is <prefix>/bin/zevra.
std::vector<std::string> DefaultsFolders(const ProgramState& state);

// Copies each of ConfigFileNames() that folder lacks from the first of
// defaultsDirs that has it. Returns the names copied. Throws IoError when a
// default cannot be read or copied; what was already there stays untouched.
std::vector<std::string> SeedConfigFolder(const std::string& folder, const std::vector<std::string>& defaultsDirs);

// The status-bar line shown when the per-user folder has just been made.
std::string PerUserFolderNote(const std::string& folder);

// The status-bar line shown when neither folder can take the files.
std::string NoConfigFolderNote(const std::string& failure);

} // namespace Routines
