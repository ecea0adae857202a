#pragma once
// PATH with one folder put in front, for the processes Zevra starts: the
// toolchain's folder comes first, so that the programs it builds find its
// runtime libraries.

#include <string>
#include <vector>

namespace Platform {

// The entries of a PATH value, split at separator (empty entries kept).
template <class String>
std::vector<String> PathEntries(const String& path, typename String::value_type separator)
{
    std::vector<String> entries;
    typename String::size_type start = 0;
    for (;;) {
        const auto stop = path.find(separator, start);
        entries.push_back(path.substr(start, stop == String::npos ? String::npos : stop - start));
        if (stop == String::npos)
            return entries;
        start = stop + 1;
    }
}

// path with folder as its first entry. Entries that name the same folder
// (as same(entry, folder) decides) are dropped, so that the folder is not
// doubled; an empty folder leaves path as it is, and an empty path becomes
// the folder alone.
template <class String, class Same>
String PathWithFolderFirst(const String& path, const String& folder, typename String::value_type separator, Same same)
{
    if (folder.empty())
        return path;
    String result = folder;
    if (path.empty())
        return result;
    for (const String& entry : PathEntries(path, separator)) {
        if (same(entry, folder))
            continue;
        result += separator;
        result += entry;
    }
    return result;
}

} // namespace Platform
