/*
 * Builds the environment block for a child process as a chain of edits on a copy of this process's
 * variables. The copy is split into "NAME=value" strings, the compiler variables are erased, TMP
 * and TEMP may get short names, and the tool folder is put into PATH. One flag gathers whether any
 * of these steps altered something, and only then are the strings joined into a block again. Names
 * are compared without case throughout, and this process's own environment is only read.
 */
#include "platform/ChildEnvironmentWindows.h"

#include "platform/CompilerVariables.h"
#include "platform/PathFront.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

#include <vector>

namespace Platform {
namespace {

// The longest value of an environment variable, without its NUL.
constexpr std::size_t kLongestValue = 32766;

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A folder as PATH compares it: without quotes, with "\" delimiters and
// without a trailing one (a drive's root keeps it).
std::wstring Comparable(std::wstring folder)
{
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
        folder = folder.substr(1, folder.size() - 2);
    for (wchar_t& c : folder) {
        if (c == L'/')
            c = L'\\';
    }
    // "C:\Tools\" becomes "C:\Tools", while "C:\" stays because a colon precedes its backslash;
    // without it, "C:" would mean the drive's current folder.
    while (folder.size() > 1 && folder.back() == L'\\' && folder[folder.size() - 2] != L':')
        folder.pop_back();
    return folder;
}

// The folder's full path in PATH's form, or empty when it is no folder.
std::wstring ExistingFolder(const std::string& folder)
{
    const std::wstring wide = Wide(folder);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return {};
        // On success the length leaves out the NUL and so is below the buffer size. Otherwise it
        // is the size needed with the NUL, and the next round tries again with a buffer of that
        // size.
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return {};
    return Comparable(full);
}

// The variables of this process, each "NAME=value".
std::vector<std::wstring> OwnVariables()
{
    std::vector<std::wstring> variables;
    wchar_t* block = ::GetEnvironmentStringsW();
    if (block == nullptr)
        return variables;
    // Each string ends with a NUL and an empty string ends the block, so the step is the string's
    // size plus one.
    for (const wchar_t* at = block; *at != L'\0';) {
        std::wstring variable(at);
        at += variable.size() + 1;
        variables.push_back(std::move(variable));
    }
    ::FreeEnvironmentStringsW(block);
    return variables;
}

// The name of a "NAME=value" entry; the "=C:" entries of the drives' current
// folders begin with "=".
std::wstring NameOf(const std::wstring& variable)
{
    // The search starts at index 1, so "=C:=C:\Work" gives the name "=C:" and not an empty one.
    return variable.substr(0, variable.find(L'=', 1));
}

bool FitsAnsiCodePage(const std::wstring& text)
{
    // Answered first because the conversion below rejects a used-default flag for UTF-8.
    if (::GetACP() == CP_UTF8)
        return true;
    BOOL usedDefault = FALSE;
    // Without the no-best-fit flag, a letter replaced by a similar one would count as fitting,
    // though the result names another folder.
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, &usedDefault);
    return size > 0 && !usedDefault;
}

} // namespace

std::wstring WithReachableTemporaryFolder(const std::wstring& variable)
{
    const std::wstring name = NameOf(variable);
    // A name as long as the whole entry means there is no "=", and the substr below would then
    // start past the end.
    if ((!SameText(name, L"TMP") && !SameText(name, L"TEMP")) || name.size() >= variable.size())
        return variable;
    const std::wstring folder = variable.substr(name.size() + 1);
    if (folder.empty() || FitsAnsiCodePage(folder))
        return variable;
    std::wstring shortName(MAX_PATH, L'\0');
    const DWORD length = ::GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    if (length == 0 || length >= shortName.size())
        return variable;
    shortName.resize(length);
    // The short path can still hold letters the code page lacks, so it is tested again before use.
    return FitsAnsiCodePage(shortName) ? name + L"=" + shortName : variable;
}

std::wstring EnvironmentWithToolFolder(const std::string& toolFolder)
{
    std::vector<std::wstring> variables = OwnVariables();
    const std::size_t before = variables.size();
    std::erase_if(variables, [](const std::wstring& variable) {
        return IsCompilerVariable(std::wstring_view(NameOf(variable)), true);
    });
    bool changed = variables.size() != before;
    for (std::wstring& variable : variables) {
        std::wstring reachable = WithReachableTemporaryFolder(variable);
        if (reachable != variable) {
            variable = std::move(reachable);
            changed = true;
        }
    }

    const std::wstring folder = toolFolder.empty() ? std::wstring() : ExistingFolder(toolFolder);
    if (!folder.empty()) {
        auto pathVariable = variables.end();
        for (auto it = variables.begin(); it != variables.end(); ++it) {
            if (SameText(NameOf(*it), L"PATH")) {
                pathVariable = it;
                break;
            }
        }
        // "PATH=" has five characters in any mix of case.
        const std::wstring oldPath = pathVariable == variables.end() ? std::wstring() : pathVariable->substr(5);
        // A folder whose name holds the separator is quoted, as PATH allows.
        const std::wstring entry = folder.find(L';') == std::wstring::npos ? folder : L"\"" + folder + L"\"";
        const std::wstring newPath = PathWithFolderFirst(oldPath, entry, L';', [](const std::wstring& a, const std::wstring& b) {
            return SameText(Comparable(a), Comparable(b));
        });
        // When the new PATH is too long the old one stays, but the edits made above still reach
        // the block.
        if (newPath != oldPath && newPath.size() <= kLongestValue) {
            changed = true;
            if (pathVariable != variables.end()) {
                *pathVariable = NameOf(*pathVariable) + L"=" + newPath;
            } else {
                // The block is kept in the order of the names, as the system keeps it.
                auto at = variables.begin();
                // Only the name's length is compared, so "=" plays no part: "OS" is passed, and
                // "PATHEXT" stops the search, being greater than "Path".
                while (at != variables.end() &&
                       ::CompareStringOrdinal(at->data(), static_cast<int>(NameOf(*at).size()), L"Path", 4, TRUE) ==
                           CSTR_LESS_THAN)
                    ++at;
                variables.insert(at, L"Path=" + newPath);
            }
        }
    }
    if (!changed)
        return {};
    std::wstring block;
    for (const std::wstring& variable : variables) {
        block += variable;
        block += L'\0';
    }
    // The extra NUL ends the block: "A=1" and "B=2" become A=1, NUL, B=2, NUL, NUL.
    block += L'\0';
    return block;
}

} // namespace Platform
