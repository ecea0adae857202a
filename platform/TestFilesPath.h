#pragma once
// UTF-8 names and the system's path type, for the task tests' file work.

#include <filesystem>
#include <string>

namespace Platform {

std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Name(const std::filesystem::path& path);
// Makes a folder only this user may enter; false when the name is taken.
bool CreatePrivateFolder(const std::filesystem::path& folder);

} // namespace Platform
