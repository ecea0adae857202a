// Start-up: the values derived from the command line, the files read from
// the executable's folder, and the windows created in their order.

#include "support/UiTestSupport.h"

#include "ui/editor/SynCompletion.h"
#include "ui/forms/Unit2.h"
#include "ui/forms/Unit4.h"
#include "ui/forms/Unit5.h"
#include "ui/forms/Unit6.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using TestSupport::WindowsFixture;

class StartupTest : public WindowsFixture {
protected:
    // The name is appended to ExeDir() without a separator, so ExeDir() must end with one. The
    // content is a std::string so that odd line ends and bytes that are not valid text can be
    // given.
    void WriteBesideExe(const QString& name, const std::string& bytes)
    {
        TestSupport::WriteBytes(ExeDir() + name, bytes);
    }
    // Qt paths use forward slashes, while the state holds paths with the platform's own
    // separators, so expected values are converted before they are compared.
    std::string Native(const QString& path) const { return QDir::toNativeSeparators(path).toStdString(); }
};

TEST_F(StartupTest, WithoutArgumentTheDocumentIsUntitledAndNothingIsReported)
{
    Start();
    EXPECT_EQ(state.FilePath, "");
    EXPECT_EQ(state.FileExt, "");
    // With no document the folder part is empty and only the delimiter remains; with one, FileDir
    // is the folder followed by the same delimiter.
    EXPECT_EQ(state.FileDir, state.PathDelim);
    EXPECT_EQ(state.ExePath, ExePath().toStdString());
    EXPECT_EQ(state.ExeDir, ExeDir().toStdString());
    EXPECT_TRUE(Form1->RadioButton2->isChecked());
    EXPECT_EQ(Form1->SynEdit1->length(), 0);
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Talvenor"));
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(StartupTest, PlatformConstantsAreSet)
{
    Start();
#ifdef _WIN32
    EXPECT_EQ(state.OsTag, "win");
    EXPECT_EQ(state.PathDelim, "\\");
    EXPECT_EQ(state.BinSubdir, "\\bin\\");
    EXPECT_EQ(state.CompileRunBatName, "compile_run.bat");
    EXPECT_EQ(state.RunBatName, "run.bat");
#else
    EXPECT_EQ(state.OsTag, "linux");
    EXPECT_EQ(state.PathDelim, "/");
    EXPECT_EQ(state.BinSubdir, "/bin/");
    EXPECT_EQ(state.CompileRunBatName, "compile_run.sh");
    EXPECT_EQ(state.RunBatName, "run.sh");
#endif
    EXPECT_EQ(state.VersionText, "  [Версия 0.28.1]  ");
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("  [Версия 0.28.1]  "));
}

TEST_F(StartupTest, MissingDocumentKeepsItsPathAndKindSilently)
{
    const QString missing = TempPath(QStringLiteral("нет такого.c"));
    Start({missing, TempPath(QStringLiteral("second.h"))});
    EXPECT_EQ(state.FilePath, missing.toStdString()); // only the first argument counts
    EXPECT_EQ(state.FileExt, ".c");
    EXPECT_EQ(state.FileDir, Native(documentFolder.path()) + state.PathDelim);
    // The file does not exist, so the kind can only come from the extension in the path.
    EXPECT_TRUE(Form1->RadioButton1->isChecked());
    EXPECT_EQ(Form1->SynEdit1->length(), 0);
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Talvenor"));
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(StartupTest, BareNameOrFolderArgumentStartsQuietly)
{
    for (const QString& argument : {QStringLiteral("a.cpp"), documentFolder.path(), QStringLiteral(".h")}) {
        // The state outlives a round of this loop; without the reset, values from the previous
        // argument could satisfy the checks of the next.
        state = {};
        Start({argument});
        // A name relative to the current folder is made full at once; a
        // full one stays as given.
        const QString full = QDir::isAbsolutePath(argument)
                                 ? argument
                                 : QDir::toNativeSeparators(QDir::current().absoluteFilePath(argument));
        EXPECT_EQ(state.FilePath, full.toStdString());
        if (argument == QStringLiteral("a.cpp"))
            EXPECT_EQ(state.FileDir, Native(QDir::currentPath()) + state.PathDelim);
        if (argument == QStringLiteral(".h"))
            EXPECT_EQ(state.FileExt, "") << "a dot that begins the name is no extension";
        EXPECT_EQ(Form1->SynEdit1->length(), 0) << argument.toStdString();
        EXPECT_TRUE(errors->messages.isEmpty()) << argument.toStdString();
        // Each round creates the windows anew, so the old set has to go before the next Start().
        DestroyApplicationWindows();
    }
}

TEST_F(StartupTest, ExistingDocumentIsShownWithItsPathAsCaption)
{
    const QString path = TempPath(QStringLiteral("prog.c"));
    TestSupport::WriteBytes(path, "int main() {}\r\n");
    Start({path});
    EXPECT_TRUE(Form1->RadioButton1->isChecked());
    EXPECT_EQ(Form1->windowTitle(), path);
    EXPECT_TRUE(Form1->SynEdit1->text().startsWith(QStringLiteral("int main() {}")));
}

TEST_F(StartupTest, FilesAreTakenFromTheExecutableFolderNotTheWorkingDirectory)
{
    WriteBesideExe(QStringLiteral("gcc.ini"), "[System]\r\nDirGCC=C:\\MinGW\r\nactiv_compil=3\r\n");
    WriteBesideExe(QStringLiteral("key_ccpp.ini"), "iostream\r\ninclude\r\nint\r\n");
    // A decoy with other values: if start-up looked in the working directory, DirGCC would be
    // "wrong" and the mode 9 instead of 3.
    TestSupport::WriteBytes(TempPath(QStringLiteral("gcc.ini")), "[System]\r\nDirGCC=wrong\r\nactiv_compil=9\r\n");
    QDir::setCurrent(documentFolder.path());
    Start();
    EXPECT_EQ(state.DirGCC, "C:\\MinGW");
    EXPECT_EQ(state.ToolchainMode, 3);
    EXPECT_EQ(Form1->SynCompletion1->ItemList(),
              (QStringList{QStringLiteral("iostream"), QStringLiteral("include"), QStringLiteral("int")}));
}

struct SettingsCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* gccIni; // nullptr: no file
    // Expected DirGCC; a leading "<ExeDir>" stands for the executable's folder, which is known
    // only at run time.
    const char* dirGcc;
    // 64 bits wide because one row expects 9000000000, which does not fit in 32.
    std::int64_t mode;
};

class StartupSettingsTest : public StartupTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(StartupSettingsTest, ReadsGccIni)
{
    const SettingsCase& c = GetParam();
    if (c.gccIni != nullptr)
        WriteBesideExe(QStringLiteral("gcc.ini"), c.gccIni);
    Start();
    std::string dirGcc = c.dirGcc;
    // rfind with position 0 matches only at the very start. The marker is 8 characters long, so
    // "<ExeDir>MinGW" becomes the executable's folder followed by "MinGW".
    if (dirGcc.rfind("<ExeDir>", 0) == 0)
        dirGcc = ExeDir().toStdString() + dirGcc.substr(8);
    EXPECT_EQ(state.DirGCC, dirGcc);
    EXPECT_EQ(state.ToolchainMode, c.mode);
    EXPECT_TRUE(errors->messages.isEmpty());
}

// Mode 0 is expected only where the file is missing; a file without a usable number gives 1.
// 99999999999999999999 is above the 64-bit limit and falls back to 1, while $1F and 0x1F both give
// 1*16+15 = 31, and 1F without a prefix counts as no number. The rows also fix that a lone CR ends
// a line, that the case of sections and keys is ignored, and that a leading byte order mark,
// blanks and quotes around a value are dropped.
INSTANTIATE_TEST_SUITE_P(
    GccIni, StartupSettingsTest,
    ::testing::Values(
        SettingsCase{"NoFile", nullptr, "", 0},
        SettingsCase{"EmptyFile", "", "", 1},
        SettingsCase{"SectionWithoutKeys", "[System]\r\n", "", 1},
        SettingsCase{"NotANumber", "[System]\r\nactiv_compil=abc\r\n", "", 1},
        SettingsCase{"Negative", "[System]\nDirGCC=D:\\Edu\\MinGW\nactiv_compil=-5\n", "D:\\Edu\\MinGW", -5},
        SettingsCase{"Beyond64Bits", "[System]\ractiv_compil=99999999999999999999\r", "", 1},
        SettingsCase{"Large64Bit", "[System]\nactiv_compil=9000000000\n", "", 9000000000LL},
        SettingsCase{"PlusSign", "[System]\r\nactiv_compil=+3\r\n", "", 3},
        SettingsCase{"DollarHexadecimal", "[System]\r\nactiv_compil=$1F\r\n", "", 31},
        SettingsCase{"ZeroXHexadecimal", "[System]\r\nactiv_compil=0x1F\r\n", "", 31},
        SettingsCase{"HexadecimalWithoutPrefix", "[System]\r\nactiv_compil=1F\r\n", "", 1},
        SettingsCase{"CaseAndBlanks", "\xEF\xBB\xBF; comment\r\n[system]\r\n  dirgcc = \"C:\\Program Files\\MinGW\" \r\nACTIV_COMPIL = 3\r\n",
                     "C:\\Program Files\\MinGW", 3},
        // The built-in toolchain is found again beside the program, whatever the file says.
        SettingsCase{"BuiltIn", "[System]\r\nDirGCC=D:\\Old\\MinGW\r\nactiv_compil=2\r\n", "<ExeDir>MinGW", 2},
        SettingsCase{"OtherSectionOnly", "[Other]\r\nDirGCC=x\r\nactiv_compil=2\r\n", "", 1},
        SettingsCase{"Binary", "\x01\x02[\xff\xfe\x00=\x80\n", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, KeywordListWithoutFileHoldsOneEmptyItem)
{
    Start();
    // One empty string, which is not the same as an empty list.
    EXPECT_EQ(Form1->SynCompletion1->ItemList(), QStringList{QString()});
}

TEST_F(StartupTest, KeywordFileLineEndsAndEmptyLinesAreKept)
{
    // CR, LF and CRLF each end a line: "a b " up to the CR, "c" up to the first LF, an empty line
    // up to the second, then "d". The final CRLF adds no fifth item, and the trailing blank of the
    // first is kept.
    WriteBesideExe(QStringLiteral("key_ccpp.ini"), std::string("a b \rc\n\nd\r\n", 11));
    Start();
    EXPECT_EQ(Form1->SynCompletion1->ItemList(),
              (QStringList{QStringLiteral("a b "), QStringLiteral("c"), QString(), QStringLiteral("d")}));
}

TEST_F(StartupTest, HugeAndBinaryFilesBesideTheExecutableDoNotStopStartUp)
{
    std::string huge(10 * 1024 * 1024, 'x');
    // The first break closes the ten-megabyte line, and the bytes after it form the second of the
    // two expected items.
    huge += "\r\n\xff\xfe\x00\x80";
    WriteBesideExe(QStringLiteral("key_ccpp.ini"), huge);
    // There is no activ_compil key, hence mode 1 below, while the long path must arrive uncut.
    WriteBesideExe(QStringLiteral("gcc.ini"), "[System]\r\nDirGCC=" + std::string(1024 * 1024, 'd') + "\r\n");
    Start();
    EXPECT_EQ(Form1->SynCompletion1->ItemList().size(), 2);
    EXPECT_EQ(state.DirGCC.size(), 1024u * 1024u);
    EXPECT_EQ(state.ToolchainMode, 1);
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(StartupTest, UnreadableSettingsFileGivesOneErrorBoxAndStartUpGoesOn)
{
#ifdef _WIN32
    // A file that another program holds open without sharing cannot be read.
    WriteBesideExe(QStringLiteral("gcc.ini"), "[System]\r\nDirGCC=C:\\MinGW\r\nactiv_compil=3\r\n");
    const std::wstring iniPath = (ExeDir() + QStringLiteral("gcc.ini")).toStdWString();
    // A share mode of 0 makes other attempts to open the file fail while this handle is open, so
    // it is closed only after Start().
    HANDLE held = ::CreateFileW(iniPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Start();
    ::CloseHandle(held);
#else
    // Reading the start of a process's memory file fails with an I/O error,
    // for every user, root included.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), ExeDir() + QStringLiteral("gcc.ini")));
    Start();
#endif
    EXPECT_EQ(errors->messages.size(), 1);
    // value(0) yields an empty string when the list is empty, so a missing message fails the check
    // instead of reading out of range.
    EXPECT_TRUE(errors->messages.value(0).contains(QStringLiteral("gcc.ini")));
    // The same mode as with no file at all, not the 1 that a readable file without the key gives.
    EXPECT_EQ(state.ToolchainMode, 0);
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("  [Версия 0.28.1]  ")); // steps before the failure are done
    EXPECT_NE(Form2, nullptr);
    EXPECT_NE(Form4, nullptr);
}

TEST_F(StartupTest, FiveWindowsExistHiddenWithTheMainWindowAsOwner)
{
    Start();
    ASSERT_NE(Form1, nullptr);
    // Listed in order of creation; names and captions below are matched to it by index, so the
    // three lists must be changed together.
    const QList<QWidget*> secondary{Form2, Form5, Form6, Form4};
    const QStringList names{QStringLiteral("Form2"), QStringLiteral("Form5"), QStringLiteral("Form6"),
                            QStringLiteral("Form4")};
    const QStringList captions{QStringLiteral("Настройки"), QStringLiteral("О проекте Norvik"),
                               QStringLiteral("Автор"), QStringLiteral("Список ключевых слов")};
    for (int i = 0; i < secondary.size(); ++i) {
        // Stops the test here, since the following lines use the pointer.
        ASSERT_NE(secondary[i], nullptr);
        EXPECT_EQ(secondary[i]->objectName(), names[i]);
        EXPECT_EQ(secondary[i]->windowTitle(), captions[i]);
        EXPECT_EQ(secondary[i]->parentWidget(), Form1);
        EXPECT_FALSE(secondary[i]->isVisible());
    }
    // Created in the order Form1, Form2, Form5, Form6, Form4.
    const QObjectList children = Form1->children();
    // A parent holds its children in the order they were added, but among them are the main
    // window's other children too. The filter keeps the four windows; a child that is no widget
    // casts to null, which the list does not contain.
    QList<QObject*> order;
    for (QObject* child : children) {
        if (secondary.contains(qobject_cast<QWidget*>(child)))
            order << child;
    }
    EXPECT_EQ(order, (QList<QObject*>{Form2, Form5, Form6, Form4}));
}

} // namespace
