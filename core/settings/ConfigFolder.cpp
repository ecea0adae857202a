/*
 * Decides which folder holds the settings files and fills it with defaults. The program's own
 * folder wins if files can be created there, otherwise the per-user one; SeedConfigFolder then
 * copies in what is missing from the places DefaultsFolders lists, in that order. Folder and file
 * name are joined as they are, so folders must end with a delimiter.
 */
#include "core/settings/ConfigFolder.h"

#include "core/settings/GccIni.h"
#include "core/settings/KeywordFile.h"
#include "core/PathRules.h"
#include "platform/FileSystem.h"

namespace Routines {

const std::vector<std::string>& ConfigFileNames()
{
    static const std::vector<std::string> names{kGccIniName, kKeywordFileName, "first.cpp"};
    return names;
}

ConfigFolderChoice ChooseConfigFolder(const std::string& exeDir, const std::string& perUserDir)
{
    if (Platform::CanCreateFilesIn(exeDir))
        return {exeDir, false, false};
    // Without the trailing delimiter, as the pupil sees a folder's name.
    const std::string shown = perUserDir.size() > 1 ? perUserDir.substr(0, perUserDir.size() - 1) : perUserDir;
    // Asked before the folder is created, as the result also reports whether it is new.
    const bool existed = Platform::DirectoryExists(shown);
    if (!existed)
        Platform::CreateFolder(shown);
    return {perUserDir, true, !existed};
}

std::vector<std::string> DefaultsFolders(const ProgramState& state)
{
    std::vector<std::string> folders{state.ExeDir};
    if (state.OsTag == "linux") {
        // Two levels up from the executable: /opt/app/bin/x gives /opt/app, hence
        // /opt/app/share/zevra/.
        const std::string prefix = ExtractFileDir(ExtractFileDir(state.ExePath));
        if (!prefix.empty())
            folders.push_back(prefix + (prefix.ends_with('/') ? "" : "/") + "share/zevra/");
    }
    return folders;
}

std::vector<std::string> SeedConfigFolder(const std::string& folder, const std::vector<std::string>& defaultsDirs)
{
    std::vector<std::string> seeded;
    for (const std::string& name : ConfigFileNames()) {
        // Whatever already bears the name stays untouched, even a directory.
        if (Platform::FileExists(folder + name) || Platform::DirectoryExists(folder + name))
            continue;
        for (const std::string& defaults : defaultsDirs) {
            // A folder is no source for itself, which happens when the program's folder was
            // chosen.
            if (defaults == folder || !Platform::FileExists(defaults + name))
                continue;
            if (Platform::WriteNewFile(folder + name, Platform::ReadWholeFile(defaults + name)))
                seeded.push_back(name);
            // The first folder that has the file settles it, even if nothing was written.
            break;
        }
    }
    return seeded;
}

std::string PerUserFolderNote(const std::string& folder)
{
    const std::string shown = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    return "Папка программы закрыта для записи: настройки, список ключевых слов и пример first.cpp "
           "хранятся в папке \"" + shown + "\".";
}

// The failure text comes first and should be a full sentence, because another follows it.
std::string NoConfigFolderNote(const std::string& failure)
{
    return failure + " Настройки и список ключевых слов нельзя будет сохранить.";
}

} // namespace Routines
