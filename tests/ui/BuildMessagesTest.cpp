// The messages panel BuildMessages as a pupil meets it: the real g++ on
// broken programs in a folder with a blank and Cyrillic letters, the rows,
// the jump to the error, a working build hiding the panel again, no old
// program left after a failed compile, and the rows of the dead ends.
#include "support/UiTestSupport.h"

#include "base/Errors.h"
#include "core/build/Quoting.h"
#include "core/text/CodePages.h"
#include "core/text/TextEncoding.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

namespace {

using Routines::DocumentKind;
using TestSupport::ReadBytes;

const char* const kBroken = "#include <iostream>\n"
                            "using namespace std;\n"
                            "\n"
                            "int main()\n"
                            "{\n"
                            "    int a = 5\n"
                            "    cout << \"Привет\" << a;\n"
                            "\tcout << b;\n"
                            "    return 0;\n"
                            "}";

// Drives the real compile button with the real compiler and reads the panel back as plain text.
// Compile() puts the text into the editor, clicks and waits, so the checks after it see a finished
// build; Rows() and RowWith() then find the messages by their wording, not by a fixed position.
class BuildMessagesTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // A skip in SetUp() also keeps the test's body from running, so a machine without g++
        // reports skipped tests, not failed ones.
        if (::access("/usr/bin/g++", X_OK) != 0)
            GTEST_SKIP() << "g++ is not installed";
        ASSERT_TRUE(QDir(documentFolder.path()).mkdir(QStringLiteral("Мои программы")));
        // Ends with a slash, so file names can be appended to it directly.
        folder = documentFolder.path() + QStringLiteral("/Мои программы/");
        Start();
        Form1->CheckBox1->setChecked(false); // strip would run on its own; not needed here
        // Nothing lies at this path yet; the compile command saves the editor's text there before
        // g++ reads it.
        Form1->State().FilePath = (folder + QStringLiteral("моя программа.cpp")).toStdString();
        Form1->SelectKind(DocumentKind::Cpp);
    }

    // isHidden() asks for the panel's own state. isVisible() would be false for as long as the
    // main window is not shown, and most tests here do not show it.
    bool Shown() const { return !Form1->BuildMessages->isHidden(); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Form1->BuildMessages->count(); ++i)
            rows << Form1->BuildMessages->item(i)->text();
        return rows;
    }
    std::string RowsText() const { return Rows().join(QStringLiteral("\n")).toStdString(); }
    // Gives the first row that contains the part, or -1. The tests assert that the result is not
    // negative before they use it as an index.
    int RowWith(const QString& part) const
    {
        const QStringList rows = Rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].contains(part))
                return i;
        }
        return -1;
    }
    void Compile(const std::string& text)
    {
        Ui::SetWholeText(Form1->SynEdit1, text);
        Form1->SpeedButton1->click();
        // Without this wait the checks could look for the program or the rows while a started
        // process is still at work.
        Form1->ProcessUTF8_1->WaitForEnd();
    }
    bool ProgramExists() const { return QFile::exists(folder + QStringLiteral("моя программа.exe")); }

    QString folder;
};

TEST_F(BuildMessagesTest, BrokenProgramShowsItsErrorsAndADoubleClickReachesThem)
{
    // Before the first compile the panel is hidden; without this check, finding it shown later
    // would prove less.
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Form1->BuildMessages->parentWidget(), Form1->Panel2);
    // The window is shown because the mouse clicks and the focus checks below need a laid out,
    // visible list.
    Form1->show();
    Compile(kBroken);

    // Both names stand in single quotes because of the blank in them; without quotes the shell
    // would split each into two arguments.
    EXPECT_EQ(Form1->StatusBar1->currentMessage(),
              QStringLiteral("g++ 'моя программа.cpp' -o 'моя программа.exe' -finput-charset=cp866"));
    ASSERT_TRUE(Shown());
    // The row numbers are kept because the same rows are activated further down, one by mouse and
    // one by keyboard.
    const int semicolon = RowWith(QStringLiteral("строка 7, столбец 5: ошибка: expected ',' or ';' before 'cout'"));
    const int undeclared = RowWith(QStringLiteral("строка 8, столбец 17: ошибка: 'b' was not declared in this scope"));
    ASSERT_GE(semicolon, 0) << RowsText();
    ASSERT_GE(undeclared, 0) << RowsText();
    EXPECT_TRUE(Rows()[semicolon].contains(QStringLiteral("Пропущена точка с запятой")));
    EXPECT_TRUE(Rows()[undeclared].contains(QStringLiteral("Имя «b» нигде не объявлено")));
    // Row 0 is the summary, so the errors themselves start below it.
    EXPECT_TRUE(Rows()[0].contains(QStringLiteral("Ошибок: 2")));
    EXPECT_FALSE(ProgramExists());

    // Double click: line 8, after the tab at column 17 is the character index 9.
    QListWidget* list = Form1->BuildMessages;
    QListWidgetItem* item = list->item(undeclared);
    // The row's rectangle is useful as a click target only once the row lies inside the viewport,
    // hence the scrolling and the handling of pending events first.
    list->scrollToItem(item);
    QApplication::processEvents();
    // A double click comes after the click of its first press.
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    int line = 0, index = 0;
    Form1->SynEdit1->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 7);
    EXPECT_EQ(index, 9);
    EXPECT_EQ(QApplication::focusWidget(), Form1->SynEdit1);

    // Enter on the other row.
    list->setFocus();
    list->setCurrentRow(semicolon);
    QTest::keyClick(list, Qt::Key_Return);
    Form1->SynEdit1->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 6);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(QApplication::focusWidget(), Form1->SynEdit1);
    EXPECT_TRUE(errors->messages.isEmpty());
}

// An error on a line with Russian text before it, from the real g++, in a
// document of each encoding: the row's column and the jump name the
// character the compiler meant (with a Chinese character, which gcc counts
// as two columns, too).
TEST_F(BuildMessagesTest, ColumnsOnCyrillicLinesPointAtTheRightCharacter)
{
    const struct {
        Routines::TextEncoding encoding;
        const char* line;
        int column; // of "y", counted in characters from 1
    } cases[] = {
        {Routines::TextEncoding::Cp866, "int main() { const char* s = \"тип мир\"; y = 1; }", 41},
        {Routines::TextEncoding::Cp1251, "int main() { const char* s = \"тип мир\"; y = 1; }", 41},
        {Routines::TextEncoding::Utf8, "int main() { const char* s = \"日本 мир\"; y = 1; }", 40},
    };
    Form1->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(Routines::EncodingName(c.encoding));
        Form1->State().FileEncoding = {c.encoding, false, false};
        Compile(c.line);
        const int row = RowWith(QStringLiteral("строка 1, столбец %1: ошибка: 'y' was not declared").arg(c.column));
        ASSERT_GE(row, 0) << RowsText();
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

// «Сжать» with no upx anywhere: the program is built all the same, and the
// panel says so and where upx belongs.
TEST_F(BuildMessagesTest, MissingUpxSaysTheProgramWasBuilt)
{
    if (::access("/usr/bin/upx", X_OK) == 0)
        GTEST_SKIP() << "upx is installed";
    Form1->CheckBox2->setChecked(true);
    Compile("int main() { return 0; }");
    EXPECT_TRUE(ProgramExists());
    ASSERT_TRUE(Shown());
    ASSERT_EQ(Rows().size(), 1) << RowsText();
    EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("Программа «моя программа.exe» скомпилирована, но не сжата."))) << RowsText();
    EXPECT_TRUE(Rows()[0].contains(QString::fromStdString(Form1->State().ExeDir))) << RowsText();
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

TEST_F(BuildMessagesTest, MissingHeaderIsExplainedAndAWorkingBuildHidesThePanel)
{
    Compile("#include <iostrem>\nint main() { return 0; }");
    ASSERT_TRUE(Shown());
    const int row = RowWith(QStringLiteral("строка 1, столбец 10: ошибка: iostrem: No such file or directory"));
    ASSERT_GE(row, 0) << RowsText();
    EXPECT_TRUE(Rows()[row].contains(QStringLiteral("Может быть, вы имели в виду #include <iostream>?"))) << RowsText();

    Compile("#include <iostream>\nint main() { return 0; }");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Form1->BuildMessages->count(), 0);
    EXPECT_TRUE(ProgramExists());
}

TEST_F(BuildMessagesTest, FailedCompileLeavesNoOldProgramAndRunExplains)
{
    // A good build first, so that there is a program to be removed; otherwise its absence after
    // the broken compile would prove nothing.
    Compile("#include <iostream>\nint main() { std::cout << \"OLD OUTPUT\"; }");
    ASSERT_TRUE(ProgramExists());
    Compile(kBroken);
    EXPECT_FALSE(ProgramExists());
    // Remembered to show that Run adds exactly one row on top and keeps the compiler's rows below
    // it.
    const int rows = Form1->BuildMessages->count();

    Form1->SpeedButton2->click();
    EXPECT_EQ(Form1->StatusBar1->currentMessage(), QStringLiteral("моя программа.exe"));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Form1->BuildMessages->count(), rows + 1); // the compile's rows stay below
    EXPECT_TRUE(Rows()[0].contains(QStringLiteral("последняя компиляция не удалась"))) << RowsText();

    // Compile and run after a failed compile runs nothing.
    Form1->SpeedButton7->click();
    EXPECT_FALSE(ProgramExists());
    // The summary is back in row 0, so the row that Run had put there is gone after the new
    // compile.
    EXPECT_TRUE(Rows()[0].contains(QStringLiteral("Ошибок: 2"))) << RowsText();
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(BuildMessagesTest, BatchBuildAfterAFailedCompilePrintsNoOldOutput)
{
    Compile("#include <iostream>\nint main() { std::cout << \"OLD OUTPUT\"; }");
    ASSERT_TRUE(ProgramExists());
    // The text is changed without compiling, so the old program still lies in the folder when the
    // batch build starts. This is the case in which its output could appear by mistake.
    Ui::SetWholeText(Form1->SynEdit1, kBroken);

    // The script writes to the editor's own output and waits for a key on
    // its input: catch the one in a file, give the other nothing.
    const QString outputPath = documentFolder.path() + QStringLiteral("/output.txt");
    // Copies of the three standard descriptors, kept so that the test program gets its own output
    // and input back afterwards.
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    const int savedIn = ::dup(STDIN_FILENO);
    const int output = ::open(outputPath.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Reading from /dev/null gives the end of the file at once, so the script's wait for a key
    // ends without a person.
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::fflush(stdout);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::dup2(nothing, STDIN_FILENO);
    // The started script inherits the descriptors as they are at this moment, which is why they
    // can be put back right after the click while the script is still running.
    Form1->SpeedButton8->click();
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::dup2(savedIn, STDIN_FILENO);
    // The output file is complete only after the script has ended, so the wait comes before the
    // file is read.
    Form1->ProcessUTF8_1->WaitForEnd();
    for (int fd : {savedOut, savedErr, savedIn, output, nothing})
        ::close(fd);

    const std::string printed = ReadBytes(outputPath);
    EXPECT_NE(printed.find("Запуск программы"), std::string::npos) << printed;
    // The compiler's own message proves that the script did compile and fail, so the missing old
    // output is not just the result of a script that did nothing.
    EXPECT_NE(printed.find("error: expected"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("OLD OUTPUT"), std::string::npos) << printed;
    EXPECT_FALSE(ProgramExists());
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(BuildMessagesTest, MissingCompilerNamesThePathAndTheSetting)
{
    Form1->State().ToolchainMode = 3;
    // The folder does not exist, and the expected row names the full path of the compiler under
    // it, with /bin/g++ appended.
    Form1->State().DirGCC = (documentFolder.path() + QStringLiteral("/нет такой папки")).toStdString();
    Compile("int main() {}");
    ASSERT_EQ(Form1->BuildMessages->count(), 1);
    const QString row = Rows()[0];
    EXPECT_TRUE(row.contains(QStringLiteral("Компилятор не найден: «") + documentFolder.path() +
                             QStringLiteral("/нет такой папки/bin/g++»")))
        << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("«Выбрать MINGW»"))) << row.toStdString();
    EXPECT_TRUE(Form1->StatusBar1->currentMessage().startsWith(QLatin1Char('\'') + documentFolder.path())); // the line, as before
}

// A compiler that prints megabytes, bytes that are not UTF-8, and its error
// first: the panel shows what it got, says so, and the editor goes on.
TEST_F(BuildMessagesTest, FloodOfOutputIsShownCutAndSaid)
{
    const QString tools = documentFolder.path() + QStringLiteral("/инструменты");
    ASSERT_TRUE(QDir().mkpath(tools + QStringLiteral("/bin")));
    TestSupport::WriteBytes(tools + QStringLiteral("/bin/g++"),
                            // Only the captured run (LC_ALL=C) speaks, not the console.
                            "#!/bin/sh\n[ \"$LC_ALL\" = C ] || exit 1\necho \"$1:1:1: error: expected ';' before 'x'\"\n"
                            "printf '%s:2:1: error: \\256\\350\\250\\241\\252\\240 \\377\\n' \"$1\"\n"
                            "head -c 3000000 /dev/zero | tr '\\0' x\nexit 1\n");
    QFile::setPermissions(tools + QStringLiteral("/bin/g++"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Form1->State().DirGCC = tools.toStdString();
    // A console in a language other than English keeps nothing: the build
    // reads the captured run.
    const QByteArray savedAll = qgetenv("LC_ALL");
    qputenv("LC_ALL", "ru_RU.UTF-8");
    Compile("int main() { x }");
    if (savedAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedAll);
    ASSERT_TRUE(Shown());
    const std::string rows = RowsText();
    EXPECT_NE(rows.find("показаны первые 1024 КБ"), std::string::npos) << rows.substr(0, 2000);
    EXPECT_NE(rows.find("Русские буквы в сообщениях компилятора выше могут быть показаны неверно"), std::string::npos)
        << rows.substr(0, 2000);
    EXPECT_GE(RowWith(QStringLiteral("строка 1, столбец 1: ошибка: expected ';' before 'x'")), 0);
    EXPECT_TRUE(Form1->SynEdit1->isEnabled());
    EXPECT_EQ(TestSupport::WithLfLineBreaks(Ui::WholeText(Form1->SynEdit1)), "int main() { x }");
}

// In an English or C locale the console keeps what it shows: a failed
// compile runs once, and its rows come from that copy.
TEST_F(BuildMessagesTest, FailedCompileRunsOnceAndItsConsoleOutputGivesTheRows)
{
    const QString tools = documentFolder.path() + QStringLiteral("/инструменты");
    ASSERT_TRUE(QDir().mkpath(tools + QStringLiteral("/bin")));
    const QString log = documentFolder.path() + QStringLiteral("/runs");
    TestSupport::WriteBytes(tools + QStringLiteral("/bin/g++"),
                            "#!/bin/sh\necho run >> " + Routines::QuoteForSh(log.toStdString()) +
                                "\necho \"$1:2:3: error: expected ';' before 'y'\" >&2\nexit 1\n");
    QFile::setPermissions(tools + QStringLiteral("/bin/g++"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Form1->State().DirGCC = tools.toStdString();
    const QByteArray savedAll = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    Compile("int main() { x }");
    if (savedAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedAll);
    ASSERT_TRUE(Shown());
    EXPECT_GE(RowWith(QStringLiteral("строка 2, столбец 3: ошибка: expected ';' before 'y'")), 0) << RowsText();
    EXPECT_EQ(ReadBytes(log), "run\n"); // the compiler ran once
}

// The process seam: a system with a display but no terminal program.
class NoTerminalProcess : public Platform::ConsoleProcess {
public:
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    // Counts instead of starting, so the test can tell a refused command from one that went ahead.
    void Start() override { ++starts; }
    void WaitForEnd() override {}
    bool LacksTerminal() const override { return true; }
    int starts = 0;

private:
    std::string line_;
};

TEST_F(BuildMessagesTest, NoTerminalNamesThePackageAndStartsNothing)
{
    auto fake = std::make_unique<NoTerminalProcess>();
    NoTerminalProcess* process = fake.get();
    Form1->ProcessUTF8_1->SetImplementation(std::move(fake));
    TestSupport::WriteBytes(folder + QStringLiteral("моя программа.exe"), "built");
    for (QToolButton* button : {Form1->SpeedButton2, Form1->SpeedButton8, Form1->SpeedButton11}) {
        SCOPED_TRACE(button->objectName().toStdString());
        Form1->BuildMessages->Dismiss();
        button->click();
        ASSERT_TRUE(Shown());
        EXPECT_TRUE(Rows().join(QString()).contains(
            QStringLiteral("Попросите учителя установить программу xterm (команда администратора: apt install xterm)")))
            << RowsText();
    }
    EXPECT_EQ(process->starts, 0);
    EXPECT_TRUE(errors->messages.isEmpty());
}

} // namespace
#endif
