#include "platform/TestFilesPath.h"

#include "platform/WideTextWindows.h"

#include <windows.h>

namespace Platform {

std::filesystem::path NativePath(const std::string& utf8)
{
    return std::filesystem::path(Wide(utf8));
}

std::string Utf8Name(const std::filesystem::path& path)
{
    return Utf8(path.native());
}

bool CreatePrivateFolder(const std::filesystem::path& folder)
{
    // The temporary folder is the user's own (%TEMP% in the profile).
    return ::CreateDirectoryW(folder.c_str(), nullptr) != 0;
}

} // namespace Platform
