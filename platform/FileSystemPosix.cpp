#include "platform/FileSystem.h"

#include "base/Errors.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    int get() const { return fd_; }
    int release() { int fd = fd_; fd_ = -1; return fd; }
private:
    int fd_;
};

void WriteAll(int fd, const std::string& bytes, const std::string& path)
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

// Writes into the existing file itself: used when its folder takes no new
// files. Room for the new content is reserved first, so that a full disk is
// found before the old content is touched.
void WriteInPlace(const std::string& target, const std::string& bytes, const std::string& shownPath)
{
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        Fail("сохранить файл", shownPath, errno);
#ifdef __linux__
    if (!bytes.empty()) {
        const int error = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (error == ENOSPC || error == EDQUOT || error == EFBIG)
            Fail("сохранить файл", shownPath, error);
    }
#endif
    WriteAll(fd.get(), bytes, shownPath);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
        Fail("сохранить файл", shownPath, errno);
    SyncAndClose(fd, shownPath);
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

std::string ReadWholeFile(const std::string& path)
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

    std::string bytes;
    if (info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("прочитать файл", path, errno);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        throw Routines::IoError("Не удалось сохранить файл: имя файла не задано.");

    const std::string target = SaveTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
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
    std::string temp = folder + "/.zevra-save-XXXXXX";
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM)) {
            WriteInPlace(target, bytes, path);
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
        WriteAll(fd.get(), bytes, path);
        SyncAndClose(fd, path);
        if (::rename(temp.c_str(), target.c_str()) != 0)
            Fail("сохранить файл", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolder(folder);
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

} // namespace Platform
