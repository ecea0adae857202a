// zevra.exe's version resource, as Explorer's properties and a school's
// inventory tools read it (GetFileVersionInfoW): product, version, company
// and description, in the built program and in the stripped one of the
// portable folder.

#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace WindowsTestSupport;

// Reads a program's version resource into a buffer and compares its strings and fixed numbers with
// the expected ones. Read fills the buffer, and Text and Fixed query it through VerQueryValueW,
// which returns pointers into that buffer, so nothing is freed separately. The test does this for
// the built program and, if present, the one in the portable folder.
struct VersionResource {
    std::vector<char> data;

    // Looks up a path such as \StringFileInfo\040904b0\ProductName. For strings the length counts
    // characters including the final NUL, hence length - 1; a missing or empty value gives an
    // empty string.
    std::string Text(const wchar_t* language, const wchar_t* name) const
    {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\") + language + L"\\" + name;
        if (!::VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0)
            return {};
        return Utf8(std::wstring(static_cast<const wchar_t*>(value), length - 1));
    }
    // The root block "\" holds the numeric version, two 16-bit parts in each DWORD. With MS
    // 0x00010002 and LS 0x00030004 an application gives "1.2.3 app"; the fourth part is left out.
    std::string Fixed() const
    {
        void* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return {};
        const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
        return std::to_string(HIWORD(info->dwProductVersionMS)) + "." + std::to_string(LOWORD(info->dwProductVersionMS)) +
               "." + std::to_string(HIWORD(info->dwProductVersionLS)) +
               (info->dwFileType == VFT_APP ? " app" : " not an app");
    }
};

// Leaves data empty when the size query or the read fails, which the caller must check before
// querying.
VersionResource Read(const std::string& program)
{
    VersionResource resource;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(Wide(program).c_str(), &ignored);
    if (size == 0)
        return resource;
    resource.data.resize(size);
    if (!::GetFileVersionInfoW(Wide(program).c_str(), 0, size, resource.data.data()))
        resource.data.clear();
    return resource;
}

TEST(WindowsVersionResourceTest, ProgramNamesItselfItsVersionAndItsMakersInRussianAndEnglish)
{
    // The ".." in the second path also marks it as the one that may be absent; a missing first
    // program fails the test.
    for (const std::string program : {OwnFolder() + "zevra.exe", OwnFolder() + "..\\Zevra\\zevra.exe"}) {
        SCOPED_TRACE(program);
        if (program.find("..") != std::string::npos && !Exists(program))
            continue; // the portable folder is made after the tests are built
        const VersionResource resource = Read(program);
        ASSERT_FALSE(resource.data.empty()) << "no version resource";
        // Adjacent literals are joined here, so ZEVRA_VERSION must be a string literal of three
        // parts to match Fixed.
        EXPECT_EQ(resource.Fixed(), ZEVRA_VERSION " app");
        // Each key is a language id followed by a code page: 0419 is Russian, 0409 US English, and
        // 04b0 is 1200, Unicode.
        for (const wchar_t* language : {L"041904b0", L"040904b0"}) {
            EXPECT_EQ(resource.Text(language, L"ProductName"), "Zevra");
            EXPECT_EQ(resource.Text(language, L"ProductVersion"), ZEVRA_VERSION);
            EXPECT_EQ(resource.Text(language, L"FileVersion"), ZEVRA_VERSION);
            EXPECT_EQ(resource.Text(language, L"OriginalFilename"), "zevra.exe");
        }
        EXPECT_EQ(resource.Text(L"041904b0", L"CompanyName"), "Команда проекта Zevra");
        EXPECT_EQ(resource.Text(L"041904b0", L"FileDescription"), "Zevra — школьный редактор программ на C и C++");
        EXPECT_EQ(resource.Text(L"040904b0", L"CompanyName"), "Zevra project team");
        EXPECT_EQ(resource.Text(L"040904b0", L"FileDescription"), "Zevra, a school editor for C and C++ programs");
    }
}

} // namespace
