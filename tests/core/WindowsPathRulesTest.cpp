// Windows paths through the path rules with the Windows build's delimiter:
// drive letters, "\" and "/" mixed, the drive root keeping its delimiter,
// network paths, Cyrillic names with blanks.

#include "core/build/BuildNames.h"
#include "core/PathRules.h"
#include "platform/PlatformConstants.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Checks path splitting from a table: each row pairs one path with the extension, directory and
// file name expected from it, and the parameterised test runs once per row. A separate test checks
// how the toolchain folder is joined with the bin folder.
struct WindowsPathCase {
    const char* name;
    const char* path;
    // Taken from the last dot of the file name, dot included and case kept: arch.tar.gz gives .gz,
    // Lab.CPP gives .CPP. A leading dot starts no extension, nor does a dot in a folder name.
    const char* fileExt;
    const char* directory; // the directory part
    const char* fileDir;   // the directory part followed by PathDelim
    const char* sourceName;
};

void PrintTo(const WindowsPathCase& c, std::ostream* out)
{
    *out << c.name; // the paths' backslashes would garble CTest's test names
}

class WindowsPathRulesTest : public ::testing::TestWithParam<WindowsPathCase> {};

TEST_P(WindowsPathRulesTest, SplitsTheWindowsPath)
{
    const WindowsPathCase& c = GetParam();
    const std::string pathDelim = Platform::SystemConstants().PathDelim;
    EXPECT_EQ(Routines::ExtractFileExt(c.path), c.fileExt);
    EXPECT_EQ(Routines::ExtractFileDir(c.path), c.directory);
    EXPECT_EQ(Routines::ExtractFileDir(c.path) + pathDelim, c.fileDir);
    EXPECT_EQ(Routines::SourceName(c.path), c.sourceName);
}

// The lambda at the end names each case from its name field; GoogleTest needs these names unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, WindowsPathRulesTest, ::testing::Values(
    WindowsPathCase{"DriveFolder", "C:\\Work\\a.cpp", ".cpp", "C:\\Work", "C:\\Work\\", "a.cpp"},
    WindowsPathCase{"DriveRoot", "C:\\a.cpp", ".cpp", "C:\\", "C:\\\\", "a.cpp"},
    WindowsPathCase{"RootAlone", "C:\\", "", "C:\\", "C:\\\\", ""},
    WindowsPathCase{"DriveRelative", "D:lab.c", ".c", "D:", "D:\\", "lab.c"},
    WindowsPathCase{"MixedDelimiters", "C:/Work\\mixed/Lab.CPP", ".CPP", "C:/Work\\mixed", "C:/Work\\mixed\\", "Lab.CPP"},
    WindowsPathCase{"NetworkShare", "\\\\server\\share\\task.h", ".h", "\\\\server\\share", "\\\\server\\share\\", "task.h"},
    WindowsPathCase{"CyrillicWithBlanks", "D:\\Уроки\\Папка с пробелом\\моя программа.cpp", ".cpp", "D:\\Уроки\\Папка с пробелом",
                    "D:\\Уроки\\Папка с пробелом\\", "моя программа.cpp"},
    WindowsPathCase{"DotInFolder", "C:\\my.dir\\noext", "", "C:\\my.dir", "C:\\my.dir\\", "noext"},
    WindowsPathCase{"DoubleExtension", "C:\\Work\\arch.tar.gz", ".gz", "C:\\Work", "C:\\Work\\", "arch.tar.gz"},
    WindowsPathCase{"DotFile", "C:\\Work\\.hidden", "", "C:\\Work", "C:\\Work\\", ".hidden"},
    WindowsPathCase{"BareName", "a.cpp", ".cpp", "", "\\", "a.cpp"}),
    [](const ::testing::TestParamInfo<WindowsPathCase>& info) { return std::string(info.param.name); });

TEST(WindowsToolBinDirTest, JoinsTheToolchainFolderWithTheWindowsBinFolder)
{
    Routines::ProgramState state;
    state.BinSubdir = Platform::SystemConstants().BinSubdir;
    state.DirGCC = "C:\\Program Files\\MinGW";
    EXPECT_EQ(Routines::ToolBinDir(state), "C:\\Program Files\\MinGW\\bin\\");
    // With no toolchain folder the result must stay empty; joining anyway would give \bin\, a
    // folder at the root of the current drive.
    state.DirGCC = "";
    EXPECT_EQ(Routines::ToolBinDir(state), "");
}

} // namespace
