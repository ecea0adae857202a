#include "platform/FileSystem.h"

#include "base/Errors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <mutex>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

constexpr int kNotRegularFile = -1; // our own reason: a device, pipe or socket
constexpr int kReadOnlyFile = -2;   // our own reason: the file's write permission is off

std::string Reason(int error)
{
    switch (error) {
    case kNotRegularFile: return "это не обычный файл";
    case kReadOnlyFile: return "файл доступен только для чтения";
    case ENOENT: return "файл или папка не найдены";
    case EACCES:
    case EPERM: return "нет доступа";
    case EISDIR: return "это папка, а не файл";
    case ENOTDIR: return "часть пути не является папкой";
    case ENOSPC: return "на диске нет места";
    case EDQUOT: return "превышена квота диска";
    case EFBIG: return "файл слишком велик";
    case EROFS: return "диск доступен только для чтения";
    case ENAMETOOLONG: return "слишком длинное имя";
    case EIO: return "ошибка ввода-вывода";
    case ELOOP: return "слишком много символических ссылок";
    default: return "системная ошибка " + std::to_string(error);
    }
}

[[noreturn]] void Fail(const char* action, const std::string& path, int error)
{
    throw Routines::IoError(std::string("Не удалось ") + action + " \"" + path + "\": " + Reason(error) + ".");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() { int fd = fd_; fd_ = -1; return fd; }
private:
    int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("сохранить файл", path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void SyncAndClose(FileDescriptor& fd, const std::string& path)
{
    if (::fsync(fd.get()) != 0)
        Fail("сохранить файл", path, errno);
    if (::close(fd.release()) != 0)
        Fail("сохранить файл", path, errno);
}

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A document reached through a symbolic link is saved into the file the link
// names, so that the link stays a link.
std::string SaveTarget(const std::string& path)
{
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path; // a dangling link: replaced by the document
    std::string target(resolved);
    std::free(resolved);
    return target;
}

InPlaceKeeper& Keeper()
{
    static InPlaceKeeper keeper;
    return keeper;
}

// Writes into the existing file itself: used when its folder takes no new
// files. Room for the new content is reserved first, so that a full disk is
// found before the old content is touched, and the old bytes are kept
// elsewhere (when a keeper is set) until the new ones are whole, since a
// kill or a power cut in between leaves neither version in the file.
void WriteInPlace(const std::string& target, const std::string& bytes, const std::string& shownPath, bool followLink)
{
    const int flags = O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    bool readable = static_cast<bool>(Keeper().keep);
    FileDescriptor fd(::open(target.c_str(), (readable ? O_RDWR : O_WRONLY) | flags));
    if (fd.get() < 0 && readable && errno == EACCES) {
        readable = false; // a file that may be written but not read: nothing to keep
        fd = FileDescriptor(::open(target.c_str(), O_WRONLY | flags));
    }
    if (fd.get() < 0)
        Fail("сохранить файл", shownPath, errno == ELOOP ? EACCES : errno);
    std::string kept;
    if (readable) {
        std::string old;
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::pread(fd.get(), buffer, sizeof buffer, static_cast<off_t>(old.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                Fail("сохранить файл", shownPath, errno);
            if (n == 0)
                break;
            old.append(buffer, static_cast<std::size_t>(n));
        }
        kept = Keeper().keep(shownPath, old);
    }
#ifdef __linux__
    if (!bytes.empty()) {
        const int error = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
            if (!kept.empty())
                Keeper().release(kept); // nothing was touched
            Fail("сохранить файл", shownPath, error);
        }
    }
#endif
    WriteAll(fd.get(), bytes, shownPath);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
        Fail("сохранить файл", shownPath, errno);
    SyncAndClose(fd, shownPath);
    if (!kept.empty())
        Keeper().release(kept);
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void SyncFolder(const std::string& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get()); // best effort: the rename itself has succeeded
}

// The temporary file of a save: this prefix, sixteen random hexadecimal
// digits, "-" and eight more that only this program computes from them. A
// file of the pupil's never carries that mark by accident.
constexpr char kSavePrefix[] = ".zevra-save-";
constexpr std::size_t kSavePrefixLength = sizeof kSavePrefix - 1;
constexpr std::size_t kSaveNameLength = kSavePrefixLength + 16 + 1 + 8;

std::string Hex(std::uint64_t value, int digits)
{
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
    return text;
}

// FNV-1a over a phrase of this program's and the random part.
std::string SaveMark(std::string_view random)
{
    std::uint32_t hash = 2166136261u;
    for (const std::string_view part : {std::string_view("Zevra: temporary file of a save "), random}) {
        for (const char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    }
    return Hex(hash, 8);
}

bool IsSaveTemporaryName(const char* name)
{
    const std::string_view text(name);
    if (text.size() != kSaveNameLength || text.substr(0, kSavePrefixLength) != kSavePrefix ||
        text[kSavePrefixLength + 16] != '-')
        return false;
    const std::string_view random = text.substr(kSavePrefixLength, 16);
    for (const char c : random) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return text.substr(kSavePrefixLength + 17) == SaveMark(random);
}

std::uint64_t RandomNumber()
{
    static std::mutex guard;
    static std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
               static_cast<std::uint64_t>(::getpid()) << 16;
    }()};
    const std::lock_guard<std::mutex> lock(guard);
    return generator();
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes what saves that were killed left in the folder: regular files
// whose name carries the mark of a save's temporary file, that belong to this
// user and that no save holds locked (a save locks its temporary file from
// its creation until it has been renamed, and the lock goes with the
// process). The document being saved and anything else is left alone.
void RemoveSaveLeftovers(const std::string& folder, const struct stat* document)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!IsSaveTemporaryName(name))
            continue;
        struct stat named {};
        if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid() || (document != nullptr && SameFile(named, *document)))
            continue;
        int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(dirFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        FileDescriptor file(fd);
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !SameFile(named, opened))
            continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a save is writing it right now
        struct stat again {};
        if (::fstatat(dirFd, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(again, opened))
            ::unlinkat(dirFd, name, 0);
    }
    ::closedir(dir);
}

// A new temporary file in the folder, locked for as long as the save runs.
// A cleaner may have removed the name between its creation and the lock:
// then the next name is tried.
int CreateSaveTemporary(const std::string& folder, std::string& temp)
{
    for (int attempt = 0;; ++attempt) {
        const std::string random = Hex(RandomNumber(), 16);
        temp = folder + "/" + kSavePrefix + random + "-" + SaveMark(random);
        FileDescriptor fd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST && attempt < 10)
                continue;
            return -1;
        }
        if (::flock(fd.get(), LOCK_EX) != 0)
            return fd.release(); // a file system without locks: no cleaner removes it either
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd.get(), &opened) == 0 && ::lstat(temp.c_str(), &named) == 0 && SameFile(opened, named))
            return fd.release();
        if (attempt == 10) {
            errno = EAGAIN;
            return -1;
        }
    }
}

enum class Links { Follow, Replace };

// The safe save: a locked temporary file beside the target, flushed and
// renamed over it; the lock is held until the rename is done, so that no
// other save's cleaner takes the file for a leftover. Links::Follow saves a
// document reached through a symbolic link into the link's target;
// Links::Replace puts a regular file in place of a link.
void SaveFile(const std::string& path, const std::function<void(const FilePieceSink&)>& write, Links links)
{
    if (path.empty())
        throw Routines::IoError("Не удалось сохранить файл: имя файла не задано.");

    const std::string target = links == Links::Follow ? SaveTarget(path) : path;
    struct stat old {};
    bool exists = (links == Links::Follow ? ::stat(target.c_str(), &old) : ::lstat(target.c_str(), &old)) == 0;
    if (exists && S_ISLNK(old.st_mode))
        exists = false; // replaced by a new file, never written through
    if (exists && S_ISDIR(old.st_mode))
        Fail("сохранить файл", path, EISDIR);
    if (exists && !S_ISREG(old.st_mode))
        Fail("сохранить файл", path, kNotRegularFile);
    // A read-only document is refused, not replaced; the permission bits count
    // even for a user whom the system would let write anyway.
    if (exists && (old.st_mode & 0222) == 0)
        Fail("сохранить файл", path, kReadOnlyFile);
    if (exists && ::access(target.c_str(), W_OK) != 0)
        Fail("сохранить файл", path, errno == EACCES ? kReadOnlyFile : errno);

    const std::string folder = FolderOf(target);
    RemoveSaveLeftovers(folder, exists ? &old : nullptr);
    std::string temp;
    FileDescriptor fd(CreateSaveTemporary(folder, temp));
    if (fd.get() < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM)) {
            // Written over the old content, which needs its size first.
            std::string bytes;
            write([&bytes](std::string_view piece) { bytes += piece; });
            WriteInPlace(target, bytes, path, links == Links::Follow);
            return;
        }
        Fail("сохранить файл", path, error);
    }
    try {
        if (exists) {
            // Keep the document's owner (where allowed) and permissions.
            if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            }
            ::fchmod(fd.get(), old.st_mode & 07777);
        } else {
            ::fchmod(fd.get(), 0666 & ~CurrentUmask());
        }
        write([&](std::string_view piece) { WriteAll(fd.get(), piece, path); });
        if (::fsync(fd.get()) != 0)
            Fail("сохранить файл", path, errno);
        if (::rename(temp.c_str(), target.c_str()) != 0)
            Fail("сохранить файл", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    ::close(fd.release()); // the content is on disk and in place: nothing is lost here
    SyncFolder(folder);
}

} // namespace

bool FileExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsLink(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void ReadFileInPieces(const std::string& path, std::size_t pieceSize, const FilePieceSink& piece,
                      const std::function<void(std::uint64_t)>& size)
{
    if (path.empty())
        throw Routines::IoError("Не удалось открыть файл: имя файла не задано.");
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        Fail("открыть файл", path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        Fail("прочитать файл", path, errno);
    if (S_ISDIR(info.st_mode))
        Fail("открыть файл", path, EISDIR);
    if (!S_ISREG(info.st_mode))
        Fail("открыть файл", path, kNotRegularFile); // a pipe or device would never end
    ::fcntl(fd.get(), F_SETFL, 0);
    if (size)
        size(info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0);

    std::string buffer(std::max<std::size_t>(pieceSize, 1), '\0');
    std::size_t filled = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data() + filled, buffer.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("прочитать файл", path, errno);
        }
        filled += static_cast<std::size_t>(n);
        if (filled != 0 && (n == 0 || filled == buffer.size())) {
            piece(std::string_view(buffer.data(), filled));
            filled = 0;
        }
        if (n == 0)
            break;
    }
}

std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    ReadFileInPieces(
        path, std::size_t{1} << 16, [&bytes](std::string_view piece) { bytes.append(piece); },
        [&bytes](std::uint64_t size) { bytes.reserve(static_cast<std::size_t>(size)); });
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    WriteWholeFileInPieces(path, [&bytes](const FilePieceSink& sink) { sink(bytes); });
}

void WriteWholeFileInPieces(const std::string& path, const std::function<void(const FilePieceSink&)>& write)
{
    SaveFile(path, write, Links::Follow);
}

void ReplaceWholeFile(const std::string& path, const std::string& bytes)
{
    SaveFile(path, [&bytes](const FilePieceSink& sink) { sink(bytes); }, Links::Replace);
}

void SetInPlaceKeeper(InPlaceKeeper keeper)
{
    Keeper() = std::move(keeper);
}

std::string SaveTemporaryNameFor(std::uint64_t random, unsigned long /*processId*/, std::uint32_t /*machine*/)
{
    const std::string digits = Hex(random, 16);
    return kSavePrefix + digits + "-" + SaveMark(digits);
}

bool CanCreateFilesIn(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::string probe = folder + (folder.back() == '/' ? "" : "/") + ".zevra-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void CreateFolder(const std::string& path)
{
    if (path.empty())
        throw Routines::IoError("Не удалось создать папку: имя папки не задано.");
    if (::mkdir(path.c_str(), 0777) == 0)
        return;
    const int error = errno;
    if (DirectoryExists(path))
        return;
    if (error == EEXIST)
        throw Routines::IoError("Не удалось создать папку \"" + path + "\": на её месте уже есть файл.");
    Fail("создать папку", path, error);
}

bool WriteNewFile(const std::string& path, const std::string& bytes)
{
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (fd.get() < 0) {
        if (errno == EEXIST)
            return false;
        Fail("сохранить файл", path, errno);
    }
    try {
        WriteAll(fd.get(), bytes, path);
        SyncAndClose(fd, path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
    return true;
}

RemoveOutcome RemoveFileIfPresent(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        return RemoveOutcome::Absent;
    if (S_ISDIR(info.st_mode))
        return RemoveOutcome::NotAFile;
    if (::unlink(path.c_str()) == 0)
        return RemoveOutcome::Removed;
    switch (errno) {
    case ENOENT: return RemoveOutcome::Absent;
    case ETXTBSY: return RemoveOutcome::InUse;
    default: return RemoveOutcome::Denied;
    }
}

void ChangeCurrentDirectory(const std::string& path)
{
    if (::chdir(path.c_str()) != 0)
        Fail("перейти в папку", path, errno);
}

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return {};
    return buffer;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty())
        return path;
    const std::string current = path[0] == '/' ? std::string() : CurrentDirectory();
    if (path[0] != '/' && current.empty())
        return path; // the current folder is gone: nothing to complete the name with
    const std::string joined = path[0] == '/' ? path : current + "/" + path;
    std::string result; // without a trailing delimiter; empty for the root
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        const std::string part = joined.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part != "..") {
            result += "/" + part;
            continue;
        }
        if (result.empty())
            continue; // the root is its own parent
        // The parent of a linked folder is the parent of its target, as the
        // system sees it; lexically only where the folder does not exist.
        if (char* real = ::realpath((result + "/..").c_str(), nullptr)) {
            result = std::strcmp(real, "/") == 0 ? std::string() : std::string(real);
            std::free(real);
        } else {
            result.erase(result.find_last_of('/'));
        }
    }
    if (result.empty())
        return "/";
    if (joined.back() == '/')
        result += '/';
    return result;
}

void RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Fail("удалить файл", path, errno);
}

} // namespace Platform
