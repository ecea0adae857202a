/*
 * Keeps two compiler settings of ProgramState in one section of an INI file; a save merges them
 * into the text already on disk, so the rest of the file survives.
 */
#include "core/GccIni.h"

#include "core/IniFile.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

constexpr const char* kSection = "System";
constexpr const char* kDirKey = "DirGCC";
constexpr const char* kModeKey = "activ_compil";

} // namespace

std::string GccIniPath(const ProgramState& state)
{
    // The parts are joined as they are, so ConfigDir must already end in a path separator.
    return state.ConfigDir + kGccIniName;
}

void ReadGccIni(ProgramState& state)
{
    const std::string path = GccIniPath(state);
    if (!Platform::FileExists(path))
        return;
    const IniFile SettingsIni = IniFile::Parse(Platform::ReadWholeFile(path));
    state.DirGCC = SettingsIni.ReadString(kSection, kDirKey, "");
    const auto mode = ParseInt64(SettingsIni.ReadString(kSection, kModeKey, ""));
    // Text that yields no number selects kToolchainDefault, not the mode held before the call.
    state.ToolchainMode = mode.value_or(kToolchainDefault);
}

std::string GccIniTextWith(const std::string& oldText, const std::string& dirGcc, std::int64_t toolchainMode)
{
    IniFile SettingsIni = IniFile::Parse(oldText);
    SettingsIni.WriteString(kSection, kDirKey, dirGcc);
    SettingsIni.WriteString(kSection, kModeKey, std::to_string(toolchainMode));
    return SettingsIni.Text();
}

void WriteGccIni(const ProgramState& state)
{
    const std::string path = GccIniPath(state);
    // Read first, since the write replaces the whole file: if this throws, nothing has been
    // written.
    const std::string oldText = Platform::FileExists(path) ? Platform::ReadWholeFile(path) : std::string();
    Platform::WriteWholeFile(path, GccIniTextWith(oldText, state.DirGCC, state.ToolchainMode));
}

} // namespace Routines
