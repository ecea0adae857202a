/*
 * Passes names through unchanged, since Linux paths are plain bytes, and creates private folders
 * with owner-only mode 0700.
 */
#include "platform/TestFilesPath.h"

#include <sys/stat.h>

namespace Platform {

std::filesystem::path NativePath(const std::string& utf8)
{
    return std::filesystem::path(utf8);
}

std::string Utf8Name(const std::filesystem::path& path)
{
    return path.string();
}

bool CreatePrivateFolder(const std::filesystem::path& folder)
{
    return ::mkdir(folder.c_str(), 0700) == 0;
}

} // namespace Platform
