// The pupil's whole path with the real MinGW folder that the zip ships
// (gcc.exe, g++.exe, strip.exe and everything they start), through the real
// main window: compiling and running directly and through compile_run.bat
// and run.bat, in a folder and with a file named in Cyrillic with blanks;
// gcc's own messages in the panel and the jump to them; a program still
// running; the portable folder's sample with «Встроенный»; the runtime DLLs
// a program built there loads; a toolchain folder with parts missing.
// Without a bundled compiler (ZEVRA_BUNDLE_MINGW=OFF) there is nothing to
// test here.

#include "support/UiTestSupport.h"
#include "support/WindowsTestSupport.h"

#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <gmock/gmock.h>

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <ostream>

#ifdef ZEVRA_REAL_MINGW_DIR

namespace {

using namespace WindowsTestSupport;

// A folder of the Linux side as Wine shows it (drive Z: is "/").
std::string FromLinux(const std::string& path)
{
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    return windows;
}

const std::string kMinGW = FromLinux(ZEVRA_REAL_MINGW_DIR);

// Whether strip has run on the program: the COFF header counts no symbols.
bool IsStripped(const std::string& program)
{
    const std::string bytes = ReadBytes(program);
    if (bytes.size() < 0x40)
        return false;
    auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    };
    const std::size_t header = word(0x3C) + 4; // after "PE\0\0"
    if (header + 20 > bytes.size())
        return false;
    return word(header + 8) == 0 && word(header + 12) == 0; // PointerToSymbolTable, NumberOfSymbols
}

// A CP866 source with CR LF line ends, from ASCII lines.
std::string Source(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Appends one line to output.txt in its folder each time it runs.
const std::string kCountingProgram = Source({
    "#include <fstream>",
    "#include <iostream>",
    "int main()",
    "{",
    "    std::ofstream(\"output.txt\", std::ios::app) << \"ran\\n\";",
    "    std::cout << \"Hello\" << std::endl;",
    "    return 0;",
    "}",
});

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

QStringList PanelRows(TForm1* window)
{
    QStringList rows;
    for (int i = 0; i < window->BuildMessages->count(); ++i)
        rows << window->BuildMessages->item(i)->text();
    return rows;
}

class WindowsRealCompilerTest : public TestSupport::WindowsFixture {
protected:
    // The document given on the command line, the real toolchain chosen.
    void OpenDocument(const std::string& name, const std::string& text, const std::string& toolchain = kMinGW)
    {
        source = documents + "\\" + name;
        WriteBytes(source, text);
        Start({QString::fromStdString(source)});
        state.ToolchainMode = 3; // «Выбрать MINGW»
        state.DirGCC = toolchain;
        Form1->CheckBox1->setChecked(true);  // strip
        Form1->CheckBox2->setChecked(false); // no upx: there is none
    }
    void Click(QToolButton* button)
    {
        button->click();
        Form1->ProcessUTF8_1->WaitForEnd();
    }
    std::string Output() const { return ReadBytes(documents + "\\output.txt"); }

    TempFolder pupil{"Ученик"};
    std::string documents = pupil.MakeFolder("Мои программы");
    std::string source;
};

// The quiet error mode: a program whose DLL is missing fails instead of
// opening a box nobody closes.
class QuietErrors {
public:
    QuietErrors() : old_(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX)) {}
    ~QuietErrors() { ::SetErrorMode(old_); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    UINT old_;
};

TEST_F(WindowsRealCompilerTest, CyrillicNamesCompileAndRunDirectlyAndThroughBatchFilesTwice)
{
    QuietErrors quiet;
    OpenDocument("моя программа.cpp", kCountingProgram);
    const std::string program = documents + "\\моя программа.exe";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Click(Form1->SpeedButton1); // Compile, then strip
        ASSERT_TRUE(Exists(program)) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(IsStripped(program));
        EXPECT_TRUE(Form1->BuildMessages->isHidden()) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
        Click(Form1->SpeedButton2); // Run
        EXPECT_EQ(Form1->ProcessUTF8_1->ExitStatus(), 0);
        EXPECT_EQ(Count(Output(), "ran"), 3 * round - 2);

        ::DeleteFileW(Wide(program).c_str());
        Click(Form1->SpeedButton8); // compile_run.bat: version, compile, strip, the program
        EXPECT_TRUE(IsStripped(program));
        EXPECT_EQ(Count(Output(), "ran"), 3 * round - 1);

        Click(Form1->SpeedButton11); // run.bat
        EXPECT_EQ(Count(Output(), "ran"), 3 * round);
    }
    EXPECT_TRUE(Exists(documents + "\\compile_run.bat"));
    EXPECT_TRUE(Exists(documents + "\\run.bat"));
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join(QStringLiteral("\n")).toStdString();
}

// gcc's own words for the three commonest mistakes, each with its line and
// column, and the jump (Enter on the row) to that place in the editor.
struct MistakeCase {
    const char* name;
    std::string text;
    const char* row;      // what the row holds after the file name
    const char* explains; // a part of the explanation below it
    int line;             // 0-based, where the jump lands
    int index;
};

void PrintTo(const MistakeCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowsRealCompilerMessagesTest : public WindowsRealCompilerTest,
                                        public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(WindowsRealCompilerMessagesTest, GccsMessageIsShownAndReached)
{
    const MistakeCase& c = GetParam();
    OpenDocument("задача 1.cpp", c.text);
    Form1->show();
    Click(Form1->SpeedButton1);

    ASSERT_FALSE(Form1->BuildMessages->isHidden());
    const QStringList rows = PanelRows(Form1);
    int row = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].startsWith(QStringLiteral("задача 1.cpp, ") + QString::fromUtf8(c.row)))
            row = i;
    }
    ASSERT_GE(row, 0) << rows.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(rows[row].contains(QString::fromUtf8(c.explains))) << rows[row].toStdString();
    EXPECT_FALSE(Exists(documents + "\\задача 1.exe"));

    QListWidget* list = Form1->BuildMessages;
    list->setFocus();
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Return);
    int line = 0, index = 0;
    Form1->SynEdit1->getCursorPosition(&line, &index);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(index, c.index);
    EXPECT_TRUE(errors->messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Mistakes, WindowsRealCompilerMessagesTest, ::testing::Values(
    MistakeCase{"MissingSemicolon",
                Source({"#include <iostream>", "int main()", "{", "    int a = 1", "    std::cout << a;", "}"}),
                "строка 5, столбец 5: ошибка: expected ',' or ';' before 'std'", "Пропущена точка с запятой", 4, 4},
    MistakeCase{"UndeclaredName",
                Source({"#include <iostream>", "int main()", "{", "    std::cout << b;", "}"}),
                "строка 4, столбец 18: ошибка: 'b' was not declared in this scope", "Имя «b» нигде не объявлено", 3,
                17},
    MistakeCase{"MissingHeader", Source({"#include <iostrem>", "int main() { return 0; }"}),
                "строка 1, столбец 10: ошибка: iostrem: No such file or directory", "iostrem", 0, 9}),
    [](const ::testing::TestParamInfo<MistakeCase>& info) { return std::string(info.param.name); });

// A program whose window is still open holds its file: the next compile
// says so, and the program is left as it is.
TEST_F(WindowsRealCompilerTest, CompilingWhileTheProgramRunsSaysToCloseIt)
{
    OpenDocument("ждёт.cpp", Source({
                                 "#include <windows.h>",
                                 "int main()",
                                 "{",
                                 "    while (GetFileAttributesA(\"done\") == INVALID_FILE_ATTRIBUTES)",
                                 "        Sleep(20);",
                                 "    return 0;",
                                 "}",
                             }));
    const std::string program = documents + "\\ждёт.exe";
    Click(Form1->SpeedButton1);
    ASSERT_TRUE(Exists(program)) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
    const std::string built = ReadBytes(program);

    Form1->SpeedButton2->click(); // Run: it waits for "done"
    Form1->SpeedButton1->click(); // Compile while it runs
    WriteBytes(documents + "\\done", "");
    Form1->ProcessUTF8_1->WaitForEnd();

    ASSERT_FALSE(Form1->BuildMessages->isHidden());
    EXPECT_TRUE(PanelRows(Form1).first().contains(QStringLiteral("закройте окно программы «ждёт.exe» и скомпилируйте снова")))
        << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(ReadBytes(program) == built);
    EXPECT_TRUE(errors->messages.isEmpty());

    // Closed now: the compile goes through.
    Click(Form1->SpeedButton1);
    EXPECT_TRUE(Form1->BuildMessages->isHidden()) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
}

// A toolchain folder that lost part of itself (copied half, or an antivirus
// took cc1plus.exe away): the real g++.exe starts and fails, and the panel
// names the missing part and what to do.
TEST_F(WindowsRealCompilerTest, ToolchainWithoutItsCompilerPartNamesTheMissingFile)
{
    TempFolder broken{"Неполный MinGW"};
    const std::string bin = broken.MakeFolder("bin");
    for (const char* tool : {"g++.exe", "gcc.exe", "strip.exe"})
        Copy(kMinGW + "\\bin\\" + tool, bin + "\\" + tool);
    OpenDocument("first.cpp", kCountingProgram, broken.Path());

    Click(Form1->SpeedButton1);

    ASSERT_FALSE(Form1->BuildMessages->isHidden());
    const QString rows = PanelRows(Form1).join(QStringLiteral("\n"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Не найдена часть компилятора — программа «cc1plus»"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("заново"))) << rows.toStdString(); // what to do: copy it again
    EXPECT_FALSE(Exists(documents + "\\first.exe"));
    EXPECT_TRUE(errors->messages.isEmpty());
}

// The temporary folder's name holds a letter that the ANSI code page lacks
// (as a Cyrillic user name on an English Windows): the compiler is given the
// folder's short name and builds; where it has none (here: a folder that
// does not exist), gcc cannot make its temporary files, and the row says
// why and what to do.
TEST_F(WindowsRealCompilerTest, TemporaryFolderOutsideTheCodePageIsReachedOrExplained)
{
    TempFolder temporary{"Temp café"};
    {
        ScopedVariable tmp{L"TMP", temporary.Path()};
        ScopedVariable temp{L"TEMP", temporary.Path()};
        OpenDocument("first.cpp", kCountingProgram);
        Click(Form1->SpeedButton1);
        EXPECT_TRUE(Exists(documents + "\\first.exe")) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
        Click(Form1->SpeedButton8); // through compile_run.bat as well
        EXPECT_EQ(Count(Output(), "ran"), 1);
    }

    const std::string missing = temporary / "нет café";
    ScopedVariable tmp{L"TMP", missing};
    ScopedVariable temp{L"TEMP", missing};
    Click(Form1->SpeedButton1);
    ASSERT_FALSE(Form1->BuildMessages->isHidden());
    const QString rows = PanelRows(Form1).join(QStringLiteral("\n"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Cannot create temporary file in "))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Компилятор не смог создать свой временный файл в папке")))
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("TMP и TEMP"))) << rows.toStdString();
    EXPECT_TRUE(errors->messages.isEmpty());
}

// The portable folder as the zip has it: MinGW\ beside the program,
// gcc.ini choosing «Встроенный», the runtime DLLs beside zevra.exe.
class WindowsRealPortableTest : public TestSupport::WindowsFixture {
protected:
    void UseFolder(const char* name)
    {
        folder = FromLinux(ZEVRA_TEST_PORTABLE_ROOT) + "\\" + name;
        // What an earlier run left.
        for (const char* file : {"first.cpp", "first.exe", "probe.cpp", "probe.exe", "loaded.txt", "gcc.ini",
                                 "key_ccpp.ini", "compile_run.bat", "run.bat"})
            ::DeleteFileW(Wide(folder + "\\" + file).c_str());
        WriteBytes(folder + "\\gcc.ini", "[System]\r\nDirGCC=\r\nactiv_compil=2\r\n");
        exeFolderOverride = QString::fromStdString(folder);
    }
    void Click(QToolButton* button)
    {
        button->click();
        Form1->ProcessUTF8_1->WaitForEnd();
    }
    std::string folder;
};

TEST_F(WindowsRealPortableTest, SampleCompilesAndRunsTwiceDirectlyAndThroughBatchFiles)
{
    QuietErrors quiet;
    UseFolder("Sample");
    Start();
    ASSERT_EQ(state.ToolchainMode, 2);
    Form1->SpeedButton10->click(); // the sample first.cpp beside the program
    ASSERT_EQ(state.FilePath, folder + "\\first.cpp");
    Form1->CheckBox1->setChecked(true);
    Form1->CheckBox2->setChecked(false);
    const std::string program = folder + "\\first.exe";

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Click(Form1->SpeedButton1);
        ASSERT_TRUE(Exists(program)) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(IsStripped(program));
        Click(Form1->SpeedButton2); // the sample reads a key: the console gives it none
        EXPECT_EQ(Form1->ProcessUTF8_1->ExitStatus(), 0);

        ::DeleteFileW(Wide(program).c_str());
        Click(Form1->SpeedButton8);
        EXPECT_TRUE(Exists(program));
        EXPECT_TRUE(IsStripped(program));
        Click(Form1->SpeedButton11);
        EXPECT_EQ(Form1->ProcessUTF8_1->ExitStatus(), 0);
    }
    EXPECT_TRUE(Form1->BuildMessages->isHidden()) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join(QStringLiteral("\n")).toStdString();
}

// A program built in the portable folder loads the runtime DLLs beside it,
// which are the files of the toolchain that built it.
TEST_F(WindowsRealPortableTest, ProgramBuiltThereLoadsTheToolchainsOwnRuntime)
{
    QuietErrors quiet;
    UseFolder("Runtime");
    WriteBytes(folder + "\\probe.cpp", Source({
                                           "#include <windows.h>",
                                           "#include <fstream>",
                                           "#include <string>",
                                           "#include <thread>",
                                           "int main()",
                                           "{",
                                           "    std::thread([] {}).join();",
                                           "    std::ofstream out(\"loaded.txt\");",
                                           "    for (const char* dll : {\"libstdc++-6.dll\", \"libgcc_s_seh-1.dll\", "
                                           "\"libwinpthread-1.dll\"}) {",
                                           "        char path[MAX_PATH] = \"\";",
                                           "        GetModuleFileNameA(GetModuleHandleA(dll), path, MAX_PATH);",
                                           "        out << dll << '=' << path << '\\n';",
                                           "    }",
                                           "}",
                                       }));
    Start({QString::fromStdString(folder + "\\probe.cpp")});
    ASSERT_EQ(state.ToolchainMode, 2);
    Form1->CheckBox1->setChecked(false);
    Click(Form1->SpeedButton1);
    ASSERT_TRUE(Exists(folder + "\\probe.exe")) << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
    Click(Form1->SpeedButton2);
    ASSERT_EQ(Form1->ProcessUTF8_1->ExitStatus(), 0);

    const std::string loaded = ReadBytes(folder + "\\loaded.txt");
    for (const char* dll : {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}) {
        SCOPED_TRACE(dll);
        const std::string key = std::string(dll) + "=";
        const std::size_t at = loaded.find(key);
        ASSERT_NE(at, std::string::npos) << loaded;
        std::string path = loaded.substr(at + key.size(), loaded.find('\n', at) - at - key.size());
        if (!path.empty() && path.back() == '\r') // the program wrote in text mode
            path.pop_back();
        ASSERT_FALSE(path.empty()) << loaded;
        // The one found first (beside the program) is the toolchain's very file.
        EXPECT_TRUE(ReadBytes(path) == ReadBytes(kMinGW + "\\bin\\" + dll)) << path;
    }
    EXPECT_TRUE(errors->messages.isEmpty());
}

} // namespace

#endif
