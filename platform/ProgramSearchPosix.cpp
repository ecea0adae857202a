/*
 * Checks the first word of a sh command line before the line is started. ResolvedLine takes a word
 * with a slash as a path; a bare one is tried in the program's folder, then through SearchPath.
 * Both routes accept only what IsExecutableFile accepts.
 */
#include "platform/ProgramSearchPosix.h"

#include "base/ShellWords.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    // The regular-file test is needed because folders usually carry the execute bit too.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string SearchPath(const std::string& name, const char* pathList)
{
    const char* path = pathList ? pathList : std::getenv("PATH");
    std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::string::size_type start = 0;
    // An empty entry means the current folder, even at the end: for "/bin:" start reaches 5, the
    // list's size, and <= gives it its pass.
    while (start <= list.size()) {
        auto stop = list.find(':', start);
        if (stop == std::string::npos)
            stop = list.size();
        const std::string folder = list.substr(start, stop - start);
        const std::string candidate = JoinPath(folder.empty() ? "." : folder, name);
        if (IsExecutableFile(candidate))
            return candidate;
        start = stop + 1;
    }
    return {};
}

StartFailureReason ReasonOf(int error)
{
    switch (error) {
    case ENOENT: return StartFailureReason::NotFound;
    case EACCES:
    case EPERM: return StartFailureReason::NoPermission;
    case ENOEXEC: return StartFailureReason::NotAProgram;
    case ENOMEM: return StartFailureReason::NoMemory;
    case EAGAIN: return StartFailureReason::NoResources;
    default: return StartFailureReason::SystemError;
    }
}

std::string ResolvedLine(const std::string& commandLine, const std::string& programFolder, const char* pathList)
{
    const Routines::ShellWord word = Routines::FirstShellWord(commandLine);
    if (word.text.empty())
        throw EmptyCommandLineFailure();
    if (word.text.find('/') != std::string::npos) {
        // Something that exists but cannot be run, a folder included, is reported as NoPermission.
        if (!IsExecutableFile(word.text))
            throw StartFailure(word.text, ::access(word.text.c_str(), F_OK) == 0 ? StartFailureReason::NoPermission
                                                                                 : StartFailureReason::NotFound);
        return commandLine;
    }
    if (!programFolder.empty()) {
        const std::string local = JoinPath(programFolder, word.text);
        // Only the program word is replaced; the text from word.end on stays as written, for sh to
        // parse.
        if (IsExecutableFile(local))
            return Routines::QuoteForSh(local) + commandLine.substr(word.end);
    }
    // The path found serves only as a check: the line goes back unchanged and sh repeats the
    // search.
    if (SearchPath(word.text, pathList).empty())
        throw StartFailure(word.text, StartFailureReason::NotFound);
    return commandLine;
}

} // namespace Platform
