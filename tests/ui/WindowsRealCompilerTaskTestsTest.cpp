// The task tests with the real MinGW folder that the zip ships, through the
// real main window under the Windows build: two tests typed in the panel, a
// wrong and then a right solution in a Cyrillic file name with a blank, and
// the crash and key-wait verdicts of programs built by that compiler.
// Without a bundled compiler (ZEVRA_BUNDLE_MINGW=OFF) there is nothing to
// test here.

#include "support/UiTestSupport.h"
#include "support/WindowsTestSupport.h"

#include "ui/editor/EditorText.h"
#include "ui/forms/TaskTestsControl.h"
#include "ui/widgets/TaskTestsPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#ifdef ZEVRA_REAL_MINGW_DIR

namespace {

using namespace WindowsTestSupport;

// Builds the path by plain text replacement: "/opt/mingw" becomes "Z:\opt\mingw". The input must
// be absolute, since "Z:" without a slash after it would mean the drive's current folder.
std::string FromLinux(const std::string& path)
{
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    return windows;
}

// Each line gets its own CR LF, the last one included, so the text ends with a line break.
std::string Source(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// A template that does not compile as it stands: OP marks the place where WithOperator puts the
// operator.
const std::string kSum = Source({"#include <iostream>", "int main()", "{", "    int a, b;", "    std::cin >> a >> b;",
                                 "    std::cout << a OP b << std::endl;", "    return 0;", "}"});

// Works on a copy and replaces the first "OP", so kSum must hold that pair of capitals nowhere
// earlier. The wrong and the right solution then differ in one character only.
std::string WithOperator(const char* op)
{
    std::string text = kSum;
    text.replace(text.find("OP"), 2, op);
    return text;
}

// Open comes first in a test, because the other helpers act on the window it starts.
class WindowsRealCompilerTaskTestsTest : public TestSupport::WindowsFixture {
protected:
    void Open(const std::string& name, const std::string& text)
    {
        source = documents + "\\" + name;
        WriteBytes(source, text);
        Start({QString::fromStdString(source)});
        state.ToolchainMode = 3; // «Выбрать MINGW»
        state.DirGCC = FromLinux(ZEVRA_REAL_MINGW_DIR);
        Form1->CheckBox1->setChecked(false);
        Form1->CheckBox2->setChecked(false);
    }
    Ui::TaskTestsPanel* Panel() const { return Form1->TaskTestsRun->TaskTests; }
    void AddTest(const QString& input, const QString& answer)
    {
        Form1->TestsAddClick();
        Panel()->NewInputEdit->setPlainText(input);
        Panel()->NewAnswerEdit->setPlainText(answer);
        Panel()->SaveTestButton->click();
    }
    // The spy is set up before the click, so a run that ends inside TestsCheckClick is still
    // recorded. Waiting in that case would look for a further signal and time out after two
    // minutes. A failed assertion here leaves only this helper, and the test body goes on to its
    // Cell checks.
    void Check()
    {
        QSignalSpy finished(Form1->TaskTestsRun, &TaskTestsControl::RunFinished);
        Form1->TestsCheckClick();
        if (finished.isEmpty())
            ASSERT_TRUE(finished.wait(120000));
    }
    // A missing row reads as an empty string, so the comparison fails instead of crashing. Where a
    // widget covers the cell, the text is taken from the item's UserRole data.
    QString Cell(int row, int column) const
    {
        QTreeWidgetItem* item = Panel()->TestsTable->topLevelItem(row);
        if (item == nullptr)
            return QString();
        if (Panel()->TestsTable->itemWidget(item, column) != nullptr)
            return item->data(column, Qt::UserRole).toString();
        return item->text(column);
    }

    TempFolder pupil{"Ученик"};
    // Declared after pupil, because its initialiser already uses that folder.
    std::string documents = pupil.MakeFolder("Мои задачи");
    std::string source;
};

// With minus the programs print -1 and 14 instead of 5 and 6, so neither test passes; with plus
// both do. Row 2, below the two tests, holds the total.
TEST_F(WindowsRealCompilerTaskTestsTest, TwoTestsAWrongThenARightSolution)
{
    Open("задача 1.cpp", WithOperator("-"));
    AddTest(QStringLiteral("2 3"), QStringLiteral("5"));
    AddTest(QStringLiteral("10 -4"), QStringLiteral("6"));
    EXPECT_EQ(ReadBytes(documents + "\\задача 1.tests\\1.in"), "2 3\r\n");
    Check();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Неверный ответ")) << Cell(0, 3).toStdString();
    EXPECT_EQ(Cell(0, 3), QStringLiteral("Строка 1: ожидалось «[5]», получено «[-1]»."));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Пройдено 0 из 2"));
    // Only the editor's text changes here, so the second check must build from that and not from
    // the earlier program.
    Ui::SetWholeText(Form1->SynEdit1, WithOperator("+"));
    Check();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Верно")) << Cell(0, 3).toStdString();
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Верно")) << Cell(1, 3).toStdString();
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Пройдено 2 из 2"));
}

TEST_F(WindowsRealCompilerTaskTestsTest, CrashAndKeyWaitGiveTheirVerdicts)
{
    Open("падение.cpp", Source({"int main()", "{", "    int* nowhere = 0;", "    *nowhere = 1;", "    return 0;", "}"}));
    AddTest(QStringLiteral("1"), QStringLiteral("1"));
    Check();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Ошибка выполнения"));
    EXPECT_TRUE(Cell(0, 3).contains(QStringLiteral("0xC0000005"))) << Cell(0, 3).toStdString();

    // The right answer is printed before getch blocks, so the verdict comes from the wait and not
    // from wrong output. getch reads the console, so the test's input "1" does not release it.
    Ui::SetWholeText(Form1->SynEdit1, Source({"#include <conio.h>", "#include <cstdio>", "int main()", "{",
                                              "    std::printf(\"1\\n\");", "    getch();", "    return 0;", "}"}));
    Check();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Превышено время"));
    EXPECT_TRUE(Cell(0, 3).contains(QStringLiteral("ждёт нажатия клавиши"))) << Cell(0, 3).toStdString();
}

} // namespace

#endif
