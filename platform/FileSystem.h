#pragma once
// File access with UTF-8 path names on both systems (wide APIs on Windows).
// Every failure throws Routines::IoError with a Russian message that names
// the path and the reason.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

bool FileExists(const std::string& path);       // an existing entry that is not a folder
bool DirectoryExists(const std::string& path);
// A symbolic link (a reparse point on Windows), whatever it names.
bool IsLink(const std::string& path);

// The whole file as bytes.
std::string ReadWholeFile(const std::string& path);

using FilePieceSink = std::function<void(std::string_view)>;

// The file's bytes from its start in pieces of at most pieceSize bytes,
// handed to piece in order (none for an empty file), so that the whole file
// never has to be in memory; size, when given, first learns the file's size
// as it is when opened. Fails as ReadWholeFile does, before any piece when
// the file cannot be opened.
void ReadFileInPieces(const std::string& path, std::size_t pieceSize, const FilePieceSink& piece,
                      const std::function<void(std::uint64_t)>& size = {});

// Replaces the file's whole content with bytes. The old file stays whole when
// the write fails: the data goes to a temporary file in the same folder that
// is then moved over the old one.
void WriteWholeFile(const std::string& path, const std::string& bytes);

// The same save of content that write gives piece by piece to the function it
// is handed, so that the content never has to be whole in memory. Whatever
// write throws leaves the old file whole and is passed on.
void WriteWholeFileInPieces(const std::string& path, const std::function<void(const FilePieceSink&)>& write);

// The save of a settings file of the program's own: the same safe save,
// except that a symbolic link (a reparse point on Windows) found under the
// name is replaced by a regular file, never written through, so that a link
// planted in a shared folder cannot turn the save to another file.
void ReplaceWholeFile(const std::string& path, const std::string& bytes);

// What a save written into the file itself (its folder takes no new files)
// does around the write: keep(path, oldBytes) before the old content is
// touched, giving a name for what it kept, and release(that name) once the
// new content is whole. A save that fails or is killed in between leaves the
// kept copy. Set once by the program; without one, nothing is kept. Whatever
// keep throws stops the save before the file is touched.
struct InPlaceKeeper {
    std::function<std::string(const std::string& path, const std::string& oldBytes)> keep;
    std::function<void(const std::string& kept)> release;
};
void SetInPlaceKeeper(InPlaceKeeper keeper);

// The name a save gives its temporary file for a random number: only such
// names are ever removed as what a killed save left behind. On Windows the
// name carries the saving process and computer (processId and machine, 0
// for this one), and only this computer's names of ended processes are
// removed; Linux names carry neither (the lock tells).
std::string SaveTemporaryNameFor(std::uint64_t random, unsigned long processId = 0, std::uint32_t machine = 0);

// Removes the file; one that does not exist is no failure.
void RemoveFile(const std::string& path);
// What became of a file that was to be removed.
enum class RemoveOutcome {
    Removed,
    Absent,   // there was nothing of that name
    NotAFile, // a folder or another kind of entry: left alone
    InUse,    // a running program holds it (Windows)
    Denied,   // the folder or the file may not be changed
};

// Removes a file; never throws.
RemoveOutcome RemoveFileIfPresent(const std::string& path);

// True when a new file can be made in folder (tried with a temporary file
// that is removed at once): the folder exists and this user may write there.
bool CanCreateFilesIn(const std::string& folder);

// Makes the folder (its parent must exist); an existing folder is fine.
// Throws IoError naming the folder.
void CreateFolder(const std::string& path);

// Writes bytes into a new file at path; returns false and touches nothing
// when anything already exists there. Throws IoError on other failures
// (and then leaves no partial file behind).
bool WriteNewFile(const std::string& path, const std::string& bytes);

void ChangeCurrentDirectory(const std::string& path);
std::string CurrentDirectory();

// The full path of a name given relative to the current folder, so that it
// still names the same file after the current folder changes: "." parts and
// doubled delimiters are dropped, and ".." is resolved as the system resolves
// it (on Linux through a symbolically linked folder to that folder's real
// parent). An empty path stays empty; a full path only loses those parts
// (on Windows it stays exactly as given).
std::string AbsolutePath(const std::string& path);

} // namespace Platform
