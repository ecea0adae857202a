/*
 * Moves three settings between ProgramState and gcc.ini: IniFile parses and prints the text,
 * Platform does the disk work. Reading fills the state from section "System". Writing parses the
 * text already on disk, changes its own keys in that copy and replaces the whole file, so the
 * sections and keys it does not know survive.
 */
#include "core/settings/GccIni.h"

#include "core/settings/IniFile.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

constexpr const char* kSection = "System";
constexpr const char* kDirKey = "DirGCC";
constexpr const char* kModeKey = "activ_compil";
constexpr const char* kEncodingKey = "OpenEncoding";

TextEncoding StoredEncoding(const IniFile& SettingsIni)
{
    return ParseEncodingSetting(SettingsIni.ReadString(kSection, kEncodingKey, "")).value_or(TextEncoding::Cp866);
}

} // namespace

std::string GccIniPath(const ProgramState& state)
{
    return state.ConfigDir + kGccIniName;
}

void ReadGccIni(ProgramState& state)
{
    const std::string path = GccIniPath(state);
    if (!Platform::FileExists(path))
        return;
    const IniFile SettingsIni = IniFile::Parse(Platform::ReadWholeFile(path));
    state.DirGCC = SettingsIni.ReadString(kSection, kDirKey, "");
    // Empty or non-numeric text gives no number, so a missing key and a spoiled one both end as
    // kToolchainDefault on the next line.
    const auto mode = ParseInt64(SettingsIni.ReadString(kSection, kModeKey, ""));
    state.ToolchainMode = mode.value_or(kToolchainDefault);
    state.OpenEncoding = StoredEncoding(SettingsIni);
}

void ReadOpenEncoding(ProgramState& state) noexcept
{
    try {
        const std::string path = GccIniPath(state);
        // Assigned only after reading and parsing have succeeded, so an exception leaves the old
        // encoding in place.
        if (Platform::FileExists(path))
            state.OpenEncoding = StoredEncoding(IniFile::Parse(Platform::ReadWholeFile(path)));
    } catch (...) {
    }
}

std::string GccIniTextWith(const std::string& oldText, const std::string& dirGcc, std::int64_t toolchainMode,
                           TextEncoding openEncoding)
{
    IniFile SettingsIni = IniFile::Parse(oldText);
    SettingsIni.WriteString(kSection, kDirKey, dirGcc);
    SettingsIni.WriteString(kSection, kModeKey, std::to_string(toolchainMode));
    // Value is asked here, not ReadString, because it tells a missing key from an empty one: a
    // line "OpenEncoding=" counts as present and is rewritten even for CP866.
    if (openEncoding != TextEncoding::Cp866 || SettingsIni.Value(kSection, kEncodingKey))
        SettingsIni.WriteString(kSection, kEncodingKey, EncodingSettingName(openEncoding));
    return SettingsIni.Text();
}

void WriteGccIni(const ProgramState& state)
{
    const std::string path = GccIniPath(state);
    // A link in the settings folder is replaced, and what it names is
    // neither read into the new file nor written.
    const std::string oldText =
        Platform::FileExists(path) && !Platform::IsLink(path) ? Platform::ReadWholeFile(path) : std::string();
    Platform::ReplaceWholeFile(path, GccIniTextWith(oldText, state.DirGCC, state.ToolchainMode, state.OpenEncoding));
}

} // namespace Routines
