#include "platform/FileSystem.h"

#include "core/Errors.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

std::string Reason(int error)
{
    switch (error) {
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
            Fail("записать файл", path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Writes into the existing file itself: used when its folder takes no new files.
void WriteInPlace(const std::string& path, const std::string& bytes)
{
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        Fail("записать файл", path, errno);
    WriteAll(fd.get(), bytes, path);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.get()) != 0)
        Fail("записать файл", path, errno);
    if (::close(fd.release()) != 0)
        Fail("записать файл", path, errno);
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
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
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        Fail("открыть файл", path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        Fail("прочитать файл", path, errno);
    if (S_ISDIR(info.st_mode))
        Fail("открыть файл", path, EISDIR);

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

    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        Fail("сохранить файл", path, EISDIR);
    if (exists && ::access(path.c_str(), W_OK) != 0)
        Fail("сохранить файл", path, errno); // a read-only document is refused, not replaced

    std::string temp = path + ".zevra-XXXXXX";
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
            WriteInPlace(path, bytes);
            return;
        }
        Fail("сохранить файл", path, error);
    }
    try {
        ::fchmod(fd.get(), exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask()));
        WriteAll(fd.get(), bytes, path);
        if (::fsync(fd.get()) != 0)
            Fail("сохранить файл", path, errno);
        if (::close(fd.release()) != 0)
            Fail("сохранить файл", path, errno);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            Fail("сохранить файл", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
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

} // namespace Platform
