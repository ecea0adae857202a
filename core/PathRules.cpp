/*
 * Cuts path strings at their last delimiter, without touching the file system.
 */
#include "core/PathRules.h"

#include "platform/PlatformConstants.h"

#include <cstring>

namespace Routines {

bool IsPathDelimiter(char c)
{
    // strchr also matches the terminating zero, so without the first test a NUL character would
    // count as a delimiter.
    return c != '\0' && std::strchr(Platform::SystemConstants().PathDelimiters, c) != nullptr;
}

static std::string::size_type LastDelimiter(const std::string& path)
{
    for (auto i = path.size(); i > 0; --i) {
        if (IsPathDelimiter(path[i - 1]))
            return i - 1;
    }
    return std::string::npos;
}

std::string ExtractFileExt(const std::string& path)
{
    const auto delimiter = LastDelimiter(path);
    const auto nameStart = delimiter == std::string::npos ? 0 : delimiter + 1;
    const auto dot = path.rfind('.');
    // A dot in a folder name lies before nameStart and one that begins the name lies on it, so
    // "a.b/c" and "a/.rc" both give no extension.
    if (dot == std::string::npos || dot <= nameStart)
        return {};
    return path.substr(dot);
}

std::string ExtractFileName(const std::string& path)
{
    const auto delimiter = LastDelimiter(path);
    return delimiter == std::string::npos ? path : path.substr(delimiter + 1);
}

std::string ExtractFileDir(const std::string& path)
{
    const auto delimiter = LastDelimiter(path);
    if (delimiter == std::string::npos)
        return {};
    std::string dir = path.substr(0, delimiter + 1);
    const char last = dir.back();
    // "/a/b.cpp" gives "/a", but "/b.cpp" keeps "/", because removing it would leave an empty
    // path.
    if (last != ':' && dir.size() >= 2 && !IsPathDelimiter(dir[dir.size() - 2]))
        dir.pop_back();
    return dir;
}

} // namespace Routines
