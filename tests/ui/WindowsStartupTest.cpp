// Start-up of the Windows build: the executable's folder taken from the real
// module path as the entry does, and Windows paths on the command line
// through the document values (FilePath, FileExt, FileDir, the kind).

#include "support/UiTestSupport.h"
#include "support/WindowsTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QRadioButton>

#include <ostream>

namespace {

using TestSupport::WindowsFixture;

class WindowsStartupTest : public WindowsFixture {};

TEST_F(WindowsStartupTest, ExeDirComesFromTheRealModulePath)
{
    // What the entry passes: Qt's path of the running program, in the
    // system's form.
    CreateApplicationWindows(state, QDir::toNativeSeparators(QCoreApplication::applicationFilePath()), {});

    std::wstring modulePath(32768, L'\0');
    modulePath.resize(::GetModuleFileNameW(nullptr, modulePath.data(), static_cast<DWORD>(modulePath.size())));
    EXPECT_EQ(state.ExePath, WindowsTestSupport::Utf8(modulePath));
    EXPECT_EQ(state.ExeDir, WindowsTestSupport::OwnFolder());
    EXPECT_EQ(state.ExeDir.back(), '\\');
}

struct ArgumentCase {
    const char* name;
    const char* argument;
    const char* fileExt;
    const char* fileDir;
    const char* kindButton; // the radio button marked afterwards
    const char* filePath = nullptr; // FilePath when not the argument itself
};

void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowsStartupArgumentTest : public WindowsFixture, public ::testing::WithParamInterface<ArgumentCase> {};

// None of these files exists: the values are set all the same, silently.
TEST_P(WindowsStartupArgumentTest, SetsTheDocumentValuesFromTheWindowsPath)
{
    const ArgumentCase& c = GetParam();
    Start({QString::fromUtf8(c.argument), QStringLiteral("C:\\second.c")});

    EXPECT_EQ(state.FilePath, c.filePath != nullptr ? c.filePath : c.argument);
    EXPECT_EQ(state.FileExt, c.fileExt);
    EXPECT_EQ(state.FileDir, c.fileDir);
    EXPECT_TRUE(Form1->findChild<QRadioButton*>(QString::fromUtf8(c.kindButton))->isChecked());
    EXPECT_TRUE(errors->messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowsStartupArgumentTest, ::testing::Values(
    ArgumentCase{"DriveFolder", "Q:\\Work\\a.cpp", ".cpp", "Q:\\Work\\", "RadioButton2"},
    ArgumentCase{"DriveRoot", "Q:\\lab.c", ".c", "Q:\\\\", "RadioButton1"},
    // Relative to the drive's current folder: made full at once, since
    // entering the document's folder changes that folder.
    ArgumentCase{"DriveRelative", "Q:task.h", ".h", "Q:\\\\", "RadioButton3", "Q:\\task.h"},
    ArgumentCase{"CyrillicWithBlanks", "Q:\\Уроки 7 класс\\моя программа.c", ".c", "Q:\\Уроки 7 класс\\",
                 "RadioButton1"},
    ArgumentCase{"ForwardSlashes", "Q:/Work/b.cpp", ".cpp", "Q:/Work\\", "RadioButton2"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

} // namespace
