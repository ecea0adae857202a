#include "platform/FileSystem.h"

#include "base/Errors.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace Platform {
namespace {

constexpr DWORD kReadOnlyFile = 0xE0000001;  // our own reason: the read-only attribute is set
constexpr DWORD kNotRegularFile = 0xE0000002; // our own reason: a device rather than a file

std::string Reason(DWORD error)
{
    switch (error) {
    case kReadOnlyFile: return "файл доступен только для чтения";
    case kNotRegularFile: return "это не обычный файл";
    case ERROR_FILE_NOT_FOUND: return "файл не найден";
    case ERROR_PATH_NOT_FOUND: return "папка не найдена";
    case ERROR_INVALID_DRIVE: return "диск не найден";
    case ERROR_ACCESS_DENIED: return "нет доступа";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return "файл занят другой программой";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "на диске нет места";
    case ERROR_WRITE_PROTECT: return "диск защищён от записи";
    case ERROR_DIRECTORY: return "это не папка";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return "недопустимое имя";
    case ERROR_FILENAME_EXCED_RANGE: return "слишком длинное имя";
    case ERROR_NOT_READY: return "устройство не готово";
    default: return "системная ошибка " + std::to_string(error);
    }
}

[[noreturn]] void Fail(const char* action, const std::string& path, DWORD error)
{
    throw Routines::IoError(std::string("Не удалось ") + action + " \"" + path + "\": " + Reason(error) + ".");
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { if (valid()) ::CloseHandle(handle_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }
private:
    HANDLE handle_;
};

void WriteAll(HANDLE file, const std::string& bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
            Fail("сохранить файл", path, ::GetLastError());
        done += written;
    }
}

void FlushAndClose(FileHandle& file, const std::string& path)
{
    if (!::FlushFileBuffers(file.get()))
        Fail("сохранить файл", path, ::GetLastError());
    if (!file.close())
        Fail("сохранить файл", path, ::GetLastError());
}

// The folder that holds a full path, with a trailing delimiter.
std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t delimiter = path.find_last_of(L"\\/");
    return delimiter == std::wstring::npos ? std::wstring() : path.substr(0, delimiter + 1);
}

// The full path of a name relative to the current folder. ReplaceFileW
// fails on a bare relative name, and the temporary file must lie in the
// same folder as the document.
std::wstring FullPath(const std::wstring& path, const std::string& shownPath)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            Fail("сохранить файл", shownPath, ::GetLastError());
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length); // the size asked for includes the terminating NUL
    }
}

// Creates a new, empty temporary file beside the document; INVALID_HANDLE_VALUE
// with the system's error on failure.
HANDLE CreateTemporary(const std::wstring& folder, std::wstring& name)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + L"~zevra-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(counter++) + L".tmp";
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Writes into the existing file itself: used when its folder takes no new
// files. Room for the new content is reserved first, so that a full disk is
// found before the old content is touched.
void WriteInPlace(const std::wstring& path, const std::string& bytes, const std::string& shownPath)
{
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        Fail("сохранить файл", shownPath, ::GetLastError());
    LARGE_INTEGER oldSize{};
    ::GetFileSizeEx(file.get(), &oldSize);
    LARGE_INTEGER newSize{};
    newSize.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (newSize.QuadPart > oldSize.QuadPart) {
        FILE_ALLOCATION_INFO allocation{};
        allocation.AllocationSize = newSize;
        if (!::SetFileInformationByHandle(file.get(), FileAllocationInfo, &allocation, sizeof allocation)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
                Fail("сохранить файл", shownPath, error);
        }
    }
    WriteAll(file.get(), bytes, shownPath);
    if (!::SetEndOfFile(file.get()))
        Fail("сохранить файл", shownPath, ::GetLastError());
    FlushAndClose(file, shownPath);
}

} // namespace

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ReadWholeFile(const std::string& path)
{
    if (path.empty())
        throw Routines::IoError("Не удалось открыть файл: имя файла не задано.");
    const std::wstring wide = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw Routines::IoError("Не удалось открыть файл \"" + path + "\": это папка, а не файл.");
    FileHandle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        Fail("открыть файл", path, ::GetLastError());
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        Fail("открыть файл", path, kNotRegularFile);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        Fail("прочитать файл", path, ::GetLastError());

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    std::string buffer(1 << 16, '\0');
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            Fail("прочитать файл", path, ::GetLastError());
        if (read == 0)
            break;
        bytes.append(buffer.data(), read);
    }
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        throw Routines::IoError("Не удалось сохранить файл: имя файла не задано.");
    const std::wstring wide = FullPath(Wide(path), path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw Routines::IoError("Не удалось сохранить файл \"" + path + "\": это папка, а не файл.");
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail("сохранить файл", path, kReadOnlyFile); // a read-only document is refused, not replaced

    std::wstring temp;
    FileHandle file(CreateTemporary(FolderOf(wide), temp));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        if (exists && error == ERROR_ACCESS_DENIED) {
            WriteInPlace(wide, bytes, path);
            return;
        }
        Fail("сохранить файл", path, error);
    }
    try {
        WriteAll(file.get(), bytes, path);
        FlushAndClose(file, path);
    } catch (...) {
        // Closed first: a file still open is not deleted, and on a full disk
        // it would keep its space.
        if (file.valid())
            file.close();
        ::DeleteFileW(temp.c_str());
        throw;
    }
    const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!exists) {
        if (!::MoveFileExW(temp.c_str(), wide.c_str(), moveFlags)) {
            const DWORD error = ::GetLastError();
            ::DeleteFileW(temp.c_str());
            Fail("сохранить файл", path, error);
        }
        return;
    }
    // ReplaceFileW keeps the document's attributes and permissions.
    if (::ReplaceFileW(wide.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return;
    const DWORD error = ::GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
        // The old document is already gone and the new text is in the
        // temporary file: move it into place, and never delete it otherwise.
        if (::MoveFileExW(temp.c_str(), wide.c_str(), moveFlags))
            return;
        throw Routines::IoError("Не удалось сохранить файл \"" + path + "\": " + Reason(::GetLastError()) +
                                ". Текст сохранён в файле \"" + Utf8(temp) + "\".");
    }
    ::DeleteFileW(temp.c_str());
    Fail("сохранить файл", path, error == ERROR_UNABLE_TO_REMOVE_REPLACED ? ERROR_SHARING_VIOLATION : error);
}

void ChangeCurrentDirectory(const std::string& path)
{
    if (path.empty() || !::SetCurrentDirectoryW(Wide(path).c_str()))
        Fail("перейти в папку", path, path.empty() ? ERROR_PATH_NOT_FOUND : ::GetLastError());
}

std::string CurrentDirectory()
{
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return {};
    std::wstring buffer(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, buffer.data());
    buffer.resize(length);
    return Utf8(buffer);
}

} // namespace Platform
