#pragma once
// Helpers of the Windows tests: folders with Cyrillic names and blanks,
// files read and written through the wide API (independently of the code
// under test), and the stand-in tool with its log of starts.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace WindowsTestSupport {

inline std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

inline std::string Utf8(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// The folder of the running test binary, with a trailing "\".
inline std::string OwnFolder()
{
    std::wstring path(32768, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return Utf8(path.substr(0, path.find_last_of(L'\\') + 1));
}

// The stand-in for the tools, built beside the test binaries.
inline std::string StandInPath()
{
    return OwnFolder() + "zevra_standin_tool.exe";
}

// The stand-in built against a DLL that stands for a toolchain's runtime,
// and that DLL; both lie in a folder of their own beside the test binaries'.
inline std::string TestRuntimeFolder()
{
    return OwnFolder() + "..\\test-runtime\\";
}
inline std::string StandInWithRuntimePath()
{
    return TestRuntimeFolder() + "zevra_standin_with_runtime.exe";
}
inline const char* const kTestRuntimeDll = "zevra_test_runtime.dll";

inline void Copy(const std::string& from, const std::string& to)
{
    ASSERT_TRUE(::CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE))
        << "copy " << from << " to " << to << ": error " << ::GetLastError();
}

inline void CopyStandIn(const std::string& to)
{
    ASSERT_TRUE(::CopyFileW(Wide(StandInPath()).c_str(), Wide(to).c_str(), FALSE))
        << "copy the stand-in to " << to << ": error " << ::GetLastError();
}

inline bool Exists(const std::string& path)
{
    return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The bytes of a file, read with CreateFileW; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path)
{
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "create " << path;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    ASSERT_EQ(written, bytes.size()) << path;
}

// The names in a folder as the system lists them (FindFirstFileW).
inline std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    HANDLE find = ::FindFirstFileW(Wide(folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8(name));
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return names;
}

// A new folder in the system's temporary folder whose name holds Cyrillic
// letters and blanks; removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& name = "Зевра тест")
    {
        std::wstring temp(MAX_PATH + 1, L'\0');
        temp.resize(::GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
        static int counter = 0;
        path_ = Utf8(temp) + name + " " + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter);
        ::CreateDirectoryW(Wide(path_).c_str(), nullptr);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        const std::filesystem::path root(Wide(path_));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored))
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }     // without a trailing "\"
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    std::string MakeFolder(const std::string& name) const
    {
        const std::string folder = *this / name;
        ::CreateDirectoryW(Wide(folder).c_str(), nullptr);
        return folder;
    }

private:
    std::string path_;
};

// An environment variable set for the life of the object (the started
// programs inherit it); an empty value removes the variable.
class ScopedVariable {
public:
    ScopedVariable(const std::wstring& name, const std::string& value) : name_(name)
    {
        std::wstring old(32768, L'\0');
        const DWORD length = ::GetEnvironmentVariableW(name.c_str(), old.data(), static_cast<DWORD>(old.size()));
        hadOld_ = length > 0 && length < old.size();
        old.resize(hadOld_ ? length : 0);
        old_ = old;
        ::SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : Wide(value).c_str());
    }
    ~ScopedVariable() { ::SetEnvironmentVariableW(name_.c_str(), hadOld_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::wstring name_;
    std::wstring old_;
    bool hadOld_ = false;
};

// One start of the stand-in, as its log records it.
struct StandInStart {
    std::string program; // the stand-in's own file name: "g++.exe", "first.exe"
    std::string folder;  // its current folder
    std::string line;    // the whole command line it received
    std::vector<std::string> arguments;
    std::string path;    // its PATH
    std::vector<std::string> variables; // gcc's search variables it saw, "NAME=value"
    std::string runtime; // what the runtime DLL said (the build that imports it)
};

inline std::vector<StandInStart> ReadStandInLog(const std::string& logPath)
{
    std::vector<StandInStart> starts;
    const std::string text = ReadBytes(logPath);
    StandInStart current;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string row = text.substr(at, end - at);
        at = end + 1;
        auto value = [&row](const char* key) { return row.substr(std::char_traits<char>::length(key)); };
        if (row.rfind("program=", 0) == 0)
            current.program = value("program=");
        else if (row.rfind("folder=", 0) == 0)
            current.folder = value("folder=");
        else if (row.rfind("line=", 0) == 0)
            current.line = value("line=");
        else if (row.rfind("arg=", 0) == 0)
            current.arguments.push_back(value("arg="));
        else if (row.rfind("path=", 0) == 0)
            current.path = value("path=");
        else if (row.rfind("variable=", 0) == 0)
            current.variables.push_back(value("variable="));
        else if (row.rfind("runtime=", 0) == 0)
            current.runtime = value("runtime=");
        else if (row == "end") {
            starts.push_back(current);
            current = StandInStart{};
        }
    }
    return starts;
}

} // namespace WindowsTestSupport
