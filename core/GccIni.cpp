#include "core/GccIni.h"

#include "core/IniFile.h"
#include "platform/FileSystem.h"

namespace Routines {

std::string GccIniPath(const ProgramState& state)
{
    return state.ExeDir + kGccIniName;
}

void ReadGccIni(ProgramState& state)
{
    const std::string path = GccIniPath(state);
    if (!Platform::FileExists(path))
        return;
    const IniFile SettingsIni = IniFile::Parse(Platform::ReadWholeFile(path));
    state.DirGCC = SettingsIni.ReadString("System", "DirGCC", "");
    const auto mode = ParseInt64(SettingsIni.ReadString("System", "activ_compil", ""));
    state.ToolchainMode = mode.value_or(1);
}

} // namespace Routines
