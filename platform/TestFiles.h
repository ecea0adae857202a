#pragma once
// The file work of the task tests that the rest of the platform layer does
// not offer: listing a folder, reading the start of a file, copying the
// program to be tested into a private folder. UTF-8 names on both systems;
// failures throw Routines::IoError with a Russian message naming the path.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct FolderEntry {
    std::string name;       // the file's name, without the folder
    std::uint64_t size = 0; // bytes
};

// The ordinary files of a folder (sub-folders and other entries left out),
// in no particular order.
std::vector<FolderEntry> ListFiles(const std::string& folder);

// At most maxBytes from the start of the file; totalSize, when given, gets
// the file's whole size.
std::string ReadFileStart(const std::string& path, std::size_t maxBytes, std::uint64_t* totalSize = nullptr);

// The size of an existing file.
std::uint64_t FileSize(const std::string& path);

// A new folder of this user's own under the system's temporary folder,
// named after prefix; returns its path.
std::string MakePrivateTempFolder(const std::string& prefix);

// Copies a file (its permissions with it) to a new path.
void CopyWholeFile(const std::string& from, const std::string& to);

// Removes a folder and everything in it; never throws.
void RemoveFolderTree(const std::string& folder) noexcept;

} // namespace Platform
