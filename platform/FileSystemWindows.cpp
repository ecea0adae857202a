#include "platform/FileSystem.h"

#include "base/Errors.h"
#include "platform/WideTextWindows.h"

#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

void WriteAll(HANDLE file, std::string_view bytes, const std::string& path)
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

std::wstring Hex(unsigned long long value, int digits)
{
    std::wstring text(static_cast<std::size_t>(digits), L'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = L"0123456789abcdef"[value & 15];
    return text;
}

// Eight hexadecimal digits that only this program computes from the rest of
// a temporary name (FNV-1a over a phrase of its own and that part): a file of
// the pupil's never carries them by accident.
std::wstring SaveMark(const std::wstring& middle)
{
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](unsigned value) {
        hash ^= value;
        hash *= 16777619u;
    };
    for (const char c : std::string_view("Zevra: temporary file of a save "))
        add(static_cast<unsigned char>(c));
    for (const wchar_t c : middle)
        add(static_cast<unsigned>(c));
    return Hex(hash, 8);
}

unsigned long long RandomNumber()
{
    static std::atomic<unsigned long long> state{[] {
        LARGE_INTEGER counter{};
        ::QueryPerformanceCounter(&counter);
        return static_cast<unsigned long long>(counter.QuadPart) ^
               (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64();
    }()};
    // splitmix64 over a shared counter: distinct for every call in the process.
    unsigned long long z = state.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Eight hexadecimal digits for this computer: a process id names a process
// only on the computer that runs it, and a folder may be shared by several.
std::uint32_t ThisMachine()
{
    static const std::uint32_t tag = [] {
        wchar_t name[256] = {};
        DWORD size = 256;
        if (!::GetComputerNameExW(ComputerNamePhysicalDnsFullyQualified, name, &size))
            size = 0;
        std::uint32_t hash = 2166136261u;
        for (DWORD i = 0; i < size; ++i) {
            hash ^= static_cast<unsigned>(name[i]);
            hash *= 16777619u;
        }
        return hash;
    }();
    return tag;
}

// "~zevra-<pid>-<computer><16 random digits>-<mark>.tmp".
std::wstring TemporaryName(DWORD pid, std::uint32_t machine, unsigned long long random)
{
    const std::wstring middle = std::to_wstring(pid) + L"-" + Hex(machine, 8) + Hex(random, 16);
    return L"~zevra-" + middle + L"-" + SaveMark(middle) + L".tmp";
}

// Creates a new, empty temporary file beside the document; INVALID_HANDLE_VALUE
// with the system's error on failure.
HANDLE CreateTemporary(const std::wstring& folder, std::wstring& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + TemporaryName(::GetCurrentProcessId(), ThisMachine(), RandomNumber());
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The process id in a temporary name of a save made on this computer; 0
// when the name does not carry the mark, or when another computer made it
// (whether its process still runs cannot be asked here).
DWORD SaveTemporaryProcess(const std::wstring& name)
{
    const std::wstring prefix = L"~zevra-";
    const std::wstring suffix = L".tmp";
    if (name.size() <= prefix.size() + suffix.size() + 35 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::wstring middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size() - 9);
    const std::wstring mark = name.substr(name.size() - suffix.size() - 9, 9);
    if (mark != L"-" + SaveMark(middle))
        return 0;
    const std::size_t dash = middle.find(L'-');
    if (dash == 0 || dash == std::wstring::npos || dash > 10 || middle.size() - dash - 1 != 24 ||
        middle.compare(dash + 1, 8, Hex(ThisMachine(), 8)) != 0)
        return 0;
    unsigned long long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (middle[i] < L'0' || middle[i] > L'9')
            return 0;
        pid = pid * 10 + static_cast<unsigned>(middle[i] - L'0');
    }
    return pid > 0xFFFFFFFFull ? 0 : static_cast<DWORD>(pid);
}

// Whether the process may still be saving: it runs, or it cannot be asked.
bool ProcessMayRun(DWORD pid)
{
    if (pid == ::GetCurrentProcessId())
        return true;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // that error: no such process
    DWORD code = 0;
    const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

// The user's own SID and the default owner of the files the user creates
// (the Administrators group for an elevated administrator).
bool TokenSids(std::vector<BYTE>& user, std::vector<BYTE>& owner)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const auto query = [token](TOKEN_INFORMATION_CLASS kind, std::vector<BYTE>& out) {
        DWORD size = 0;
        ::GetTokenInformation(token, kind, nullptr, 0, &size);
        out.resize(size);
        return size > 0 && ::GetTokenInformation(token, kind, out.data(), size, &size);
    };
    const bool ok = query(TokenUser, user) && query(TokenOwner, owner);
    ::CloseHandle(token);
    return ok;
}

// A file of this user: its owner is the user or the user's default owner.
// A volume that keeps no owners (FAT on a memory stick) counts as the user's.
bool OwnedByThisUser(const std::wstring& path, const std::wstring& folder)
{
    wchar_t volume[MAX_PATH] = {};
    DWORD flags = 0;
    if (::GetVolumePathNameW(folder.empty() ? L"." : folder.c_str(), volume, MAX_PATH) &&
        ::GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_PERSISTENT_ACLS) == 0)
        return true;
    std::vector<BYTE> user;
    std::vector<BYTE> defaultOwner;
    if (!TokenSids(user, defaultOwner))
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool own = owner != nullptr &&
                     (::EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid) ||
                      ::EqualSid(owner, reinterpret_cast<TOKEN_OWNER*>(defaultOwner.data())->Owner));
    ::LocalFree(descriptor);
    return own;
}

// Removes what saves that were killed left in the folder: files of the
// temporary pattern whose process has ended, that belong to this user and
// that nobody holds open (a file in use cannot be deleted). The document
// being saved and anything else is left alone.
void RemoveSaveLeftovers(const std::wstring& folder, const std::wstring& document)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"~zevra-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        const DWORD pid = SaveTemporaryProcess(name);
        if (pid == 0 || (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                                    FILE_ATTRIBUTE_READONLY)) != 0)
            continue;
        const std::wstring path = folder + name;
        if (::lstrcmpiW(path.c_str(), document.c_str()) == 0)
            continue;
        if (!ProcessMayRun(pid) && OwnedByThisUser(path, folder))
            ::DeleteFileW(path.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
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
void WriteInPlace(const std::wstring& path, const std::string& bytes, const std::string& shownPath)
{
    const auto open = [&path](DWORD access) {
        return ::CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    bool readable = static_cast<bool>(Keeper().keep);
    HANDLE handle = open(readable ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE);
    if (handle == INVALID_HANDLE_VALUE && readable && ::GetLastError() == ERROR_ACCESS_DENIED) {
        readable = false; // a file that may be written but not read: nothing to keep
        handle = open(GENERIC_WRITE);
    }
    FileHandle file(handle);
    if (!file.valid())
        Fail("сохранить файл", shownPath, ::GetLastError());
    LARGE_INTEGER oldSize{};
    ::GetFileSizeEx(file.get(), &oldSize);
    std::string kept;
    if (readable) {
        std::string old(static_cast<std::size_t>(oldSize.QuadPart), '\0');
        std::size_t done = 0;
        while (done < old.size()) {
            DWORD read = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(old.size() - done, 1u << 30));
            if (!::ReadFile(file.get(), old.data() + done, chunk, &read, nullptr))
                Fail("сохранить файл", shownPath, ::GetLastError());
            if (read == 0)
                break;
            done += read;
        }
        old.resize(done);
        kept = Keeper().keep(shownPath, old);
        LARGE_INTEGER start{};
        ::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN);
    }
    LARGE_INTEGER newSize{};
    newSize.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (newSize.QuadPart > oldSize.QuadPart) {
        FILE_ALLOCATION_INFO allocation{};
        allocation.AllocationSize = newSize;
        if (!::SetFileInformationByHandle(file.get(), FileAllocationInfo, &allocation, sizeof allocation)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
                if (!kept.empty())
                    Keeper().release(kept); // nothing was touched
                Fail("сохранить файл", shownPath, error);
            }
        }
    }
    WriteAll(file.get(), bytes, shownPath);
    if (!::SetEndOfFile(file.get()))
        Fail("сохранить файл", shownPath, ::GetLastError());
    FlushAndClose(file, shownPath);
    if (!kept.empty())
        Keeper().release(kept);
}

enum class Links { Follow, Replace };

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

bool IsLink(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void ReadFileInPieces(const std::string& path, std::size_t pieceSize, const FilePieceSink& piece,
                      const std::function<void(std::uint64_t)>& size)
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
    LARGE_INTEGER fileSize{};
    if (!::GetFileSizeEx(file.get(), &fileSize))
        Fail("прочитать файл", path, ::GetLastError());
    if (size)
        size(fileSize.QuadPart > 0 ? static_cast<std::uint64_t>(fileSize.QuadPart) : 0);

    // One read asks at most this much, well below what a DWORD counts.
    const std::size_t readSize = std::min<std::size_t>(std::max<std::size_t>(pieceSize, 1), std::size_t{1} << 24);
    std::string buffer(readSize, '\0');
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            Fail("прочитать файл", path, ::GetLastError());
        if (read == 0)
            break;
        piece(std::string_view(buffer.data(), read));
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

namespace {

// The safe save: a temporary file beside the target, flushed and moved over
// it. Links::Replace puts a regular file in place of a reparse point (a
// symbolic link, a junction) instead of writing through it.
void SaveFile(const std::string& path, const std::function<void(const FilePieceSink&)>& write, Links links)
{
    if (path.empty())
        throw Routines::IoError("Не удалось сохранить файл: имя файла не задано.");
    const std::wstring wide = FullPath(Wide(path), path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (links == Links::Replace && link && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // The link itself goes; the new file takes its name.
        if (!::DeleteFileW(wide.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
            Fail("сохранить файл", path, ::GetLastError());
        SaveFile(path, write, Links::Follow);
        return;
    }
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw Routines::IoError("Не удалось сохранить файл \"" + path + "\": это папка, а не файл.");
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail("сохранить файл", path, kReadOnlyFile); // a read-only document is refused, not replaced

    RemoveSaveLeftovers(FolderOf(wide), wide);
    std::wstring temp;
    FileHandle file(CreateTemporary(FolderOf(wide), temp));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        if (exists && error == ERROR_ACCESS_DENIED) {
            // Written over the old content, which needs its size first.
            std::string bytes;
            write([&bytes](std::string_view piece) { bytes += piece; });
            WriteInPlace(wide, bytes, path);
            return;
        }
        Fail("сохранить файл", path, error);
    }
    try {
        write([&](std::string_view piece) { WriteAll(file.get(), piece, path); });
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
        const DWORD error = ::GetLastError();
        // Out of the temporary pattern, so that no later save removes it.
        std::wstring kept = temp.substr(0, temp.size() - 4) + L".txt";
        if (!::MoveFileExW(temp.c_str(), kept.c_str(), 0))
            kept = temp;
        throw Routines::IoError("Не удалось сохранить файл \"" + path + "\": " + Reason(error) +
                                ". Текст сохранён в файле \"" + Utf8(kept) + "\".");
    }
    ::DeleteFileW(temp.c_str());
    Fail("сохранить файл", path, error == ERROR_UNABLE_TO_REMOVE_REPLACED ? ERROR_SHARING_VIOLATION : error);
}

} // namespace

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

std::string SaveTemporaryNameFor(std::uint64_t random, unsigned long processId, std::uint32_t machine)
{
    return Utf8(TemporaryName(processId == 0 ? ::GetCurrentProcessId() : static_cast<DWORD>(processId),
                              machine == 0 ? ThisMachine() : machine, random));
}

bool CanCreateFilesIn(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::wstring wideFolder = Wide(folder);
    if (wideFolder.back() != L'\\' && wideFolder.back() != L'/')
        wideFolder += L'\\';
    std::wstring probe;
    const HANDLE file = CreateTemporary(wideFolder, probe);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    ::DeleteFileW(probe.c_str());
    return true;
}

void CreateFolder(const std::string& path)
{
    if (path.empty())
        throw Routines::IoError("Не удалось создать папку: имя папки не задано.");
    if (::CreateDirectoryW(Wide(path).c_str(), nullptr))
        return;
    const DWORD error = ::GetLastError();
    if (DirectoryExists(path))
        return;
    if (error == ERROR_ALREADY_EXISTS)
        throw Routines::IoError("Не удалось создать папку \"" + path + "\": на её месте уже есть файл.");
    Fail("создать папку", path, error);
}

bool WriteNewFile(const std::string& path, const std::string& bytes)
{
    const std::wstring widePath = Wide(path);
    FileHandle file(::CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return false;
        Fail("сохранить файл", path, error);
    }
    try {
        WriteAll(file.get(), bytes, path);
        FlushAndClose(file, path);
    } catch (...) {
        if (file.valid())
            file.close();
        ::DeleteFileW(widePath.c_str());
        throw;
    }
    return true;
}

RemoveOutcome RemoveFileIfPresent(const std::string& path)
{
    if (path.empty())
        return RemoveOutcome::Absent;
    const std::wstring wide = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return RemoveOutcome::Absent;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return RemoveOutcome::NotAFile;
    if (::DeleteFileW(wide.c_str()))
        return RemoveOutcome::Removed;
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return RemoveOutcome::Absent;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return RemoveOutcome::InUse;
    case ERROR_ACCESS_DENIED: {
        // A running program's file is refused with "access denied" too:
        // tell it from a folder that takes no changes by trying a new file.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return RemoveOutcome::Denied;
        std::wstring probeName;
        const HANDLE probe = CreateTemporary(FolderOf(wide), probeName);
        if (probe == INVALID_HANDLE_VALUE)
            return RemoveOutcome::Denied;
        ::CloseHandle(probe);
        ::DeleteFileW(probeName.c_str());
        return RemoveOutcome::InUse;
    }
    default: return RemoveOutcome::Denied;
    }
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

std::string AbsolutePath(const std::string& path)
{
    if (path.empty())
        return path;
    // A full path stays as it was given (the system would also drop a final
    // dot or blank of its name); a name relative to the current folder or to
    // a drive's current folder ("Q:task.h") is completed.
    const auto delimiter = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && delimiter(path[2]);
    if (drive || (path.size() >= 2 && delimiter(path[0]) && delimiter(path[1])))
        return path;
    try {
        return Utf8(FullPath(Wide(path), path));
    } catch (const Routines::IoError&) {
        return path; // a name the system cannot complete fails where it is used
    }
}

void RemoveFile(const std::string& path)
{
    if (!::DeleteFileW(Wide(path).c_str())) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            Fail("удалить файл", path, error);
    }
}

} // namespace Platform
