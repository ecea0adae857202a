// Compiling and running through the real main window of the Windows build,
// with the stand-in tool in place of MinGW, upx and the produced program:
// the direct Compile starts the compiler and waits for it, and the written
// compile_run.bat and run.bat are run by cmd.exe to their end. Every start
// is logged, so the tests see each program's arguments as it received them.
// With the toolchain beside the program, the produced program imports a DLL
// that lies only in the toolchain's folder, as MinGW's runtime does.

#include "support/UiTestSupport.h"
#include "support/WindowsTestSupport.h"

#include "core/text/TextEncoding.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <gmock/gmock.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ostream>

namespace {

using namespace WindowsTestSupport;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class WindowsBuildTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        const std::string bin = tools.MakeFolder("Компилятор MinGW") + "\\bin";
        ::CreateDirectoryW(Wide(bin).c_str(), nullptr);
        for (const char* tool : {"g++.exe", "gcc.exe", "strip.exe"})
            CopyStandIn(bin + "\\" + tool);
        CopyStandIn(ExeDir().toStdString() + "upx.exe"); // compile_run names upx beside the program
        // A name such as "a&zevra-injected&b.cpp" would start this one if
        // cmd.exe took the "&" as a command separator.
        CopyStandIn(documents + "\\zevra-injected.exe");
    }

    // The CP866 document given on the command line, the toolchain chosen.
    void OpenDocument(const std::string& name)
    {
        source = documents + "\\" + name;
        WriteBytes(source, "int main()\r\n{\r\n}\r\n");
        Start({QString::fromStdString(source)});
        state.DirGCC = tools / "Компилятор MinGW";
    }

    TempFolder tools{"Инструменты"};
    TempFolder pupil{"Ученик"};
    // The folder name holds the characters that cmd.exe would interpret.
    std::string documents = pupil.MakeFolder("Мои программы & 100%");
    std::string log = tools / "запуски.log";
    ScopedVariable logVariable{L"ZEVRA_STANDIN_LOG", log};
    std::string source;
};

TEST_F(WindowsBuildTest, DirectCompileStartsTheCompilerAndWaitsForIt)
{
    OpenDocument("программа.cpp");
    Form1->CheckBox1->setChecked(true); // strip after compiling

    Form1->SpeedButton1->click();
    const std::vector<StandInStart> afterClick = ReadStandInLog(log);
    Form1->ProcessUTF8_1->WaitForEnd();
    const std::vector<StandInStart> starts = ReadStandInLog(log);

    ASSERT_GE(afterClick.size(), 1u) << "Compile returned before the compiler had ended";
    EXPECT_EQ(afterClick[0].program, "g++.exe");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_THAT(starts[0].arguments, ElementsAre("программа.cpp", "-o", "программа.exe"));
    EXPECT_EQ(starts[0].folder, documents);
    EXPECT_EQ(Form1->StatusBar1->currentMessage().toStdString(), starts[0].line);
    EXPECT_EQ(starts[1].program, "strip.exe");
    EXPECT_THAT(starts[1].arguments, ElementsAre("программа.exe"));
    EXPECT_EQ(ReadBytes(source), "int main()\r\n{\r\n}\r\n");
}

// While Compile waits for the real compiler, the window's timers run: this
// compiler ends only when a timer of the window tells it to.
TEST_F(WindowsBuildTest, CompileWaitKeepsTheWindowsTimersRunning)
{
    OpenDocument("программа.cpp");
    Form1->CheckBox1->setChecked(false);
    const std::wstring eventName = L"zevra-compile-wait-" + std::to_wstring(::GetCurrentProcessId());
    HANDLE compilerMayEnd = ::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(compilerMayEnd, nullptr);
    ScopedVariable wait{L"ZEVRA_STANDIN_WAIT_EVENT", Utf8(eventName)};

    bool endedByTimer = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (ReadStandInLog(log).empty())
            return; // the compiler has not started yet
        endedByTimer = true;
        timer.stop();
        ::SetEvent(compilerMayEnd);
    });
    timer.start(0);
    Form1->SpeedButton1->click();
    timer.stop();
    ::CloseHandle(compilerMayEnd);

    EXPECT_TRUE(endedByTimer) << "no timer ran while Compile waited";
    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "g++.exe");
}

TEST_F(WindowsBuildTest, RunStartsTheProducedProgramInTheDocumentFolder)
{
    OpenDocument("мой файл.cpp");
    CopyStandIn(documents + "\\мой файл.exe");

    Form1->SpeedButton2->click();
    Form1->ProcessUTF8_1->WaitForEnd();

    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "мой файл.exe");
    EXPECT_EQ(starts[0].folder, documents);
    EXPECT_THAT(starts[0].arguments, IsEmpty());
}

QStringList PanelRows(TForm1* window)
{
    QStringList rows;
    for (int i = 0; i < window->BuildMessages->count(); ++i)
        rows << window->BuildMessages->item(i)->text();
    return rows;
}

// The stand-in compiler fails with a message: its status comes back from the
// console, the line runs again captured, the panel shows the message with its
// explanation, and neither strip nor an old program follows.
TEST_F(WindowsBuildTest, FailingCompilerShowsItsMessagesAndLeavesNoProgram)
{
    OpenDocument("программа.cpp");
    Form1->CheckBox1->setChecked(true);
    WriteBytes(documents + "\\программа.exe", "old build");
    {
        ScopedVariable fail{L"ZEVRA_STANDIN_FAIL", "программа.cpp:6:5: error: expected ';' before 'cout'"};
        Form1->SpeedButton7->click(); // Compile and run
    }
    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 2u); // the console run and the captured one; no strip, no program
    EXPECT_EQ(starts[0].line, starts[1].line);
    EXPECT_FALSE(Exists(documents + "\\программа.exe"));
    ASSERT_FALSE(Form1->BuildMessages->isHidden());
    const QString rows = PanelRows(Form1).join(QStringLiteral("\n"));
    EXPECT_TRUE(rows.contains(QStringLiteral("программа.cpp, строка 6, столбец 5: ошибка: expected ';' before 'cout'")))
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Пропущена точка с запятой"))) << rows.toStdString();

    // Run now explains why there is nothing to run.
    Form1->SpeedButton2->click();
    EXPECT_TRUE(PanelRows(Form1).first().contains(QStringLiteral("последняя компиляция не удалась")));

    // The batch build after a failed compile runs no old program either.
    WriteBytes(documents + "\\программа.exe", "old build");
    {
        ScopedVariable fail{L"ZEVRA_STANDIN_FAIL", "программа.cpp:6:5: error: expected ';' before 'cout'"};
        Form1->SpeedButton8->click();
        Form1->ProcessUTF8_1->WaitForEnd();
    }
    std::vector<std::string> programs;
    for (const StandInStart& start : ReadStandInLog(log))
        programs.push_back(start.program);
    // The console, the captured run, then the script: version, compile, strip.
    EXPECT_THAT(programs, ElementsAre("g++.exe", "g++.exe", "g++.exe", "g++.exe", "strip.exe"));
    EXPECT_TRUE(errors->messages.isEmpty());
}

// gcc without -finput-charset takes the bytes of a CP866 or CP1251 line for
// UTF-8 and counts columns so (the columns below are what gcc 12 prints for
// these lines): the row and the jump name the character gcc meant, in a
// document of each encoding.
TEST_F(WindowsBuildTest, ColumnsOnCyrillicLinesPointAtTheRightCharacter)
{
    const struct {
        Routines::TextEncoding encoding;
        const char* line;
        int compilerColumn;
        int column; // of "y", counted in characters from 1
    } cases[] = {
        {Routines::TextEncoding::Cp866, "int main() { const char* s = \"тип мир\"; y = 1; }", 39, 41},
        {Routines::TextEncoding::Cp1251, "int main() { const char* s = \"«Д» мир\"; y = 1; }", 40, 41},
        {Routines::TextEncoding::Utf8, "int main() { const char* s = \"日本 мир\"; y = 1; }", 42, 40},
    };
    OpenDocument("программа.cpp");
    Form1->CheckBox1->setChecked(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(Routines::EncodingName(c.encoding));
        state.FileEncoding = {c.encoding, false, false};
        Ui::SetWholeText(Form1->SynEdit1, c.line);
        {
            ScopedVariable fail{L"ZEVRA_STANDIN_FAIL", "программа.cpp:1:" + std::to_string(c.compilerColumn) +
                                                           ": error: 'y' was not declared in this scope"};
            Form1->SpeedButton1->click();
        }
        const QStringList rows = PanelRows(Form1);
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].contains(QStringLiteral("строка 1, столбец %1: ошибка: 'y' was not declared").arg(c.column)))
                row = i;
        ASSERT_GE(row, 0) << rows.join('\n').toStdString();
        Form1->BuildMessages->setFocus();
        Form1->BuildMessages->setCurrentRow(row);
        QTest::keyClick(Form1->BuildMessages, Qt::Key_Return);
        int line = -1, index = -1;
        Form1->SynEdit1->getCursorPosition(&line, &index);
        EXPECT_EQ(line, 0);
        EXPECT_EQ(Form1->SynEdit1->text(line).mid(index, 5), QStringLiteral("y = 1"));
    }
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

// A program whose window is still open holds its file: the next compile
// starts nothing and says to close it.
TEST_F(WindowsBuildTest, RunningProgramKeepsTheCompilerFromStarting)
{
    OpenDocument("first.cpp");
    CopyStandIn(documents + "\\first.exe");
    const std::string done = tools / "закрыто";
    {
        ScopedVariable stay{L"ZEVRA_STANDIN_STAY", done};
        Form1->SpeedButton2->click(); // Run: the program stays until "done" exists
    }
    // Once started, the program's file is held.
    Form1->SpeedButton1->click();
    WriteBytes(done, "");
    Form1->ProcessUTF8_1->WaitForEnd(); // the program: the compile started nothing
    const std::vector<StandInStart> starts = ReadStandInLog(log);

    ASSERT_EQ(starts.size(), 1u) << "the compiler was started";
    EXPECT_EQ(starts[0].program, "first.exe");
    ASSERT_FALSE(Form1->BuildMessages->isHidden());
    EXPECT_TRUE(PanelRows(Form1).first().contains(QStringLiteral("закройте окно программы «first.exe» и скомпилируйте снова")))
        << PanelRows(Form1).join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(errors->messages.isEmpty());
}

struct BatchCase {
    const char* name;       // the test's name
    const char* sourceName; // the document in the pupil's folder
    const char* compiler;   // gcc.exe for C, g++.exe for C++
    const char* baseName;
};

void PrintTo(const BatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowsBatchFileTest : public WindowsBuildTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(WindowsBatchFileTest, CompileRunBatRunsEveryStepToTheEnd)
{
    const BatchCase& c = GetParam();
    OpenDocument(c.sourceName);
    Form1->CheckBox1->setChecked(true);
    Form1->CheckBox2->setChecked(true);

    Form1->SpeedButton8->click();
    Form1->ProcessUTF8_1->WaitForEnd();

    const std::string exeName = std::string(c.baseName) + ".exe";
    const bool isC = std::string(c.compiler) == "gcc.exe";
    std::vector<std::string> compileArguments = {c.sourceName, "-o", exeName};
    if (isC)
        compileArguments.insert(compileArguments.begin(), "-w");

    const std::vector<StandInStart> starts = ReadStandInLog(log);
    std::vector<std::string> programs;
    for (const StandInStart& start : starts)
        programs.push_back(start.program);
    ASSERT_THAT(programs, ElementsAre(c.compiler, c.compiler, "strip.exe", "upx.exe", exeName));
    EXPECT_THAT(starts[0].arguments, ElementsAre("--version"));
    EXPECT_THAT(starts[1].arguments, ElementsAreArray(compileArguments));
    EXPECT_EQ(starts[1].folder, documents);
    EXPECT_THAT(starts[2].arguments, ElementsAre(exeName));
    EXPECT_THAT(starts[3].arguments, ElementsAre(exeName));
    EXPECT_THAT(starts[4].arguments, IsEmpty());
    EXPECT_TRUE(Exists(documents + "\\compile_run.bat"));
}

TEST_P(WindowsBatchFileTest, RunBatRunsTheProgram)
{
    const BatchCase& c = GetParam();
    OpenDocument(c.sourceName);
    const std::string exeName = std::string(c.baseName) + ".exe";
    CopyStandIn(documents + "\\" + exeName);

    Form1->SpeedButton11->click();
    Form1->ProcessUTF8_1->WaitForEnd();

    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, exeName);
    EXPECT_EQ(starts[0].folder, documents);
    EXPECT_THAT(starts[0].arguments, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsBatchFileTest, ::testing::Values(
    BatchCase{"CyrillicCpp", "программа.cpp", "g++.exe", "программа"},
    BatchCase{"CWithBlank", "мой файл.c", "gcc.exe", "мой файл"},
    BatchCase{"AmpersandsRunNothing", "a&zevra-injected&b.cpp", "g++.exe", "a&zevra-injected&b"},
    BatchCase{"PercentsExpandNothing", "100%PATH%.cpp", "g++.exe", "100%PATH%"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// The portable folder: the toolchain in MinGW\\bin beside the program
// («Встроенный»), upx beside it, and the sample program. The compiler
// produces a program that needs the toolchain's runtime DLL.
class WindowsPortableToolchainTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        const std::string exeDir = ExeDir().toStdString();
        const std::string bin = exeDir + "MinGW\\bin";
        ::CreateDirectoryW(Wide(exeDir + "MinGW").c_str(), nullptr);
        ::CreateDirectoryW(Wide(bin).c_str(), nullptr);
        for (const char* tool : {"g++.exe", "gcc.exe", "strip.exe"})
            CopyStandIn(bin + "\\" + tool);
        Copy(TestRuntimeFolder() + kTestRuntimeDll, bin + "\\" + kTestRuntimeDll);
        CopyStandIn(exeDir + "upx.exe");
        WriteBytes(exeDir + "gcc.ini", "[System]\r\nDirGCC=\r\nactiv_compil=2\r\n"); // as the zip holds it
    }

    // The programs started since the last call, and whether each found the runtime.
    std::vector<std::string> NewStarts()
    {
        const std::vector<StandInStart> starts = ReadStandInLog(log);
        std::vector<std::string> programs;
        for (std::size_t i = seen; i < starts.size(); ++i)
            programs.push_back(starts[i].program + (starts[i].runtime.empty() ? "" : " +runtime"));
        seen = starts.size();
        return programs;
    }

    TempFolder logFolder{"Журнал"};
    std::string log = logFolder / "запуски.log";
    ScopedVariable logVariable{L"ZEVRA_STANDIN_LOG", log};
    ScopedVariable product{L"ZEVRA_STANDIN_PRODUCT", StandInWithRuntimePath()};
    std::size_t seen = 0;
};

TEST_F(WindowsPortableToolchainTest, SampleCompilesAndRunsTwiceDirectlyAndThroughBatchFiles)
{
    const UINT oldErrorMode = ::SetErrorMode(SEM_FAILCRITICALERRORS); // no box if the DLL were missing
    Start();
    ASSERT_EQ(state.ToolchainMode, 2);
    Form1->SpeedButton10->click(); // the sample first.cpp beside the program
    ASSERT_EQ(state.FilePath, ExeDir().toStdString() + "first.cpp");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Form1->SpeedButton1->click();
        Form1->ProcessUTF8_1->WaitForEnd();
        Form1->SpeedButton2->click();
        Form1->ProcessUTF8_1->WaitForEnd();
        EXPECT_THAT(NewStarts(), ElementsAre("g++.exe", "strip.exe", "first.exe +runtime"));

        Form1->SpeedButton8->click(); // compile_run.bat
        Form1->ProcessUTF8_1->WaitForEnd();
        EXPECT_THAT(NewStarts(), ElementsAre("g++.exe", "g++.exe", "strip.exe", "first.exe +runtime"));

        Form1->SpeedButton11->click(); // run.bat
        Form1->ProcessUTF8_1->WaitForEnd();
        EXPECT_THAT(NewStarts(), ElementsAre("first.exe +runtime"));
    }
    ::SetErrorMode(oldErrorMode);
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(Exists(ExeDir().toStdString() + "compile_run.bat"));
    EXPECT_TRUE(Exists(ExeDir().toStdString() + "run.bat"));
}

// Names whose CP866 form would turn into cmd's own characters through the
// best-fit substitutes. Before the names were checked, cmd.exe created
// PWNED1.txt and PWNED2.txt, and g++ received "xWindows_NT.cpp".
struct HostileCase {
    const char* name;
    const char* sourceName;
    const char* first; // the character the refusal names
    const char* planted; // a file cmd would have created, or empty
    const char* ansiMisfit; // the first character that the ANSI code page 1251 lacks
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowsHostileNameTest : public WindowsBuildTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(WindowsHostileNameTest, BatchCommandsRefuseTheNameAndRunNothing)
{
    const HostileCase& c = GetParam();
    OpenDocument(c.sourceName);
    Form1->CheckBox2->setChecked(true);
    CopyStandIn(documents + "\\" + std::string(c.sourceName).substr(0, std::string(c.sourceName).size() - 4) + ".exe");

    Form1->SpeedButton8->click();
    Form1->ProcessUTF8_1->WaitForEnd();
    Form1->SpeedButton11->click();
    Form1->ProcessUTF8_1->WaitForEnd();

    ASSERT_EQ(errors->messages.size(), 2);
    for (const QString& message : errors->messages) {
        EXPECT_TRUE(message.startsWith(QString::fromStdString(std::string("Имя файла \"") + c.sourceName +
                                                              "\" нельзя записать в bat-файл: в кодировке DOS (CP866) нет знака \"" +
                                                              c.first + "\".\n")))
            << message.toStdString();
    }
    EXPECT_FALSE(Exists(documents + "\\compile_run.bat"));
    EXPECT_FALSE(Exists(documents + "\\run.bat"));
    if (*c.planted)
        EXPECT_FALSE(Exists(documents + "\\" + c.planted));
    EXPECT_THAT(ReadStandInLog(log), IsEmpty());
}

// Each of these names holds a character that the ANSI code page 1251 lacks,
// so MinGW's programs, which read names through it, would get another name
// (best-fit "&", "%" or "e", or "?"): the direct commands start nothing and
// say which character it is.
TEST_P(WindowsHostileNameTest, DirectCommandsRefuseANameTheCompilerCannotReceive)
{
    const HostileCase& c = GetParam();
    OpenDocument(c.sourceName);
    Form1->CheckBox1->setChecked(false); // the compiler alone

    Form1->SpeedButton1->click();
    Form1->ProcessUTF8_1->WaitForEnd();

    EXPECT_THAT(ReadStandInLog(log), IsEmpty());
    ASSERT_FALSE(Form1->BuildMessages->isHidden());
    const QString rows = PanelRows(Form1).join(QStringLiteral("\n"));
    EXPECT_TRUE(rows.contains(QString::fromStdString(std::string("Компилятор MinGW не сможет открыть файл «") +
                                                     c.sourceName + "»: символа «" + c.ansiMisfit +
                                                     "» нет в кодовой странице Windows 1251")))
        << rows.toStdString();
    EXPECT_THAT(errors->messages, IsEmpty());
    if (*c.planted)
        EXPECT_FALSE(Exists(documents + "\\" + c.planted));
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsHostileNameTest, ::testing::Values(
    HostileCase{"FullWidthAmpersands", "x＆echo＞PWNED1.txt＆.cpp", "＆", "PWNED1.txt", "＆"},
    HostileCase{"Guillemets", "«x&echo＞PWNED2.txt&».cpp", "«", "PWNED2.txt", "＞"},
    HostileCase{"FullWidthPercents", "x％OS％.cpp", "％", "", "％"},
    HostileCase{"AccentedLetter", "Тест café.cpp", "é", "", "é"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

} // namespace
