// The task tests as a pupil meets them, with the real g++ on Linux: the
// window without tests as before, two tests added in the panel, a wrong and
// then a right solution, a failed compile, a stop, a run that keeps the
// program it built while the pupil edits and compiles again, and a tests
// folder that takes no files.
#include "support/UiTestSupport.h"

#include "core/tasks/TestVerdict.h"
#include "ui/editor/EditorText.h"
#include "ui/forms/TaskTestsControl.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/CrashLocator.h"
#include "ui/widgets/PanelGrip.h"
#include "ui/widgets/TaskTestViewer.h"
#include "ui/widgets/TaskTestsPanel.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <unistd.h>

namespace {

using TestSupport::ReadBytes;

// Subtracts where the tasks ask for a sum: 2 3 gives -1 and 10 -4 gives 14. kRight differs in that
// one sign and gives 5 and 6.
const char* const kWrong = "#include <iostream>\nusing namespace std;\nint main()\n{\n    int a, b;\n    cin >> a >> b;\n"
                           "    cout << a - b << endl;\n    return 0;\n}\n";
const char* const kRight = "#include <iostream>\nusing namespace std;\nint main()\n{\n    int a, b;\n    cin >> a >> b;\n"
                           "    cout << a + b << endl;\n    return 0;\n}\n";

// Drives the window by the same slots and buttons a pupil uses, then reads the results from the
// panel's table and from the files in the tests folder. Each test starts with a named C++ document
// and no tests, in a folder whose name has Cyrillic letters and a space.
class LinuxTaskTestsWindowTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // Only g++ is needed by the whole group; the one test that also needs gdb looks for it
        // itself.
        if (::access("/usr/bin/g++", X_OK) != 0)
            GTEST_SKIP() << "g++ is not installed";
        ASSERT_TRUE(QDir(documentFolder.path()).mkdir(QStringLiteral("Мои задачи")));
        folder = documentFolder.path() + QStringLiteral("/Мои задачи/");
        Start();
        Form1->CheckBox1->setChecked(false);
        // The name matters beyond the compile: the tests folder takes it over, with .tests in
        // place of .cpp, and lies in the same folder.
        Form1->State().FilePath = (folder + QStringLiteral("задача 1.cpp")).toStdString();
        Form1->SelectKind(Routines::DocumentKind::Cpp);
    }

    TaskTestsControl* Tests() const { return Form1->TaskTestsRun; }
    Ui::TaskTestsPanel* Panel() const { return Tests()->TaskTests; }
    QString TestsFolder() const { return folder + QStringLiteral("задача 1.tests/"); }

    void SetText(const std::string& text) { Ui::SetWholeText(Form1->SynEdit1, text); }

    // Adds a test by way of the panel's form, so saving and numbering are the program's own. A
    // save that succeeds closes the form; one that fails leaves it open with the text in it.
    void AddTest(const QString& input, const QString& answer)
    {
        Form1->TestsAddClick();
        ASSERT_TRUE(Panel()->AddTestArea->isVisibleTo(Panel()));
        Panel()->NewInputEdit->setPlainText(input);
        Panel()->NewAnswerEdit->setPlainText(answer);
        Panel()->SaveTestButton->click();
    }

    // Runs «Проверить на тестах» and waits for its summary row.
    void Check()
    {
        QSignalSpy finished(Tests(), &TaskTestsControl::RunFinished);
        Form1->TestsCheckClick();
        // A run can be over before TestsCheckClick returns. The wait is for a further signal, so
        // waiting after the only one has come would end in a timeout; hence the look at the spy
        // first.
        if (finished.isEmpty())
            ASSERT_TRUE(finished.wait(30000)) << "the run did not finish";
    }

    QString Cell(int row, int column) const
    {
        QTreeWidget* table = Panel()->TestsTable;
        const QTreeWidgetItem* item = table->topLevelItem(row);
        // A row that does not exist reads as an empty string, so a missing result fails the
        // comparison instead of crashing the test.
        if (item == nullptr)
            return QString();
        // A cell drawn by a label has its text in the item's user data, not in the item's own
        // text. The const_cast is there because itemWidget takes a pointer to a non-const item.
        if (auto* label = qobject_cast<QLabel*>(table->itemWidget(const_cast<QTreeWidgetItem*>(item), column)))
            return item->data(column, Qt::UserRole).toString();
        return item->text(column);
    }
    // The summary stands right below the tests. Rows count from zero, so with two tests they are
    // rows 0 and 1 and the summary is row 2.
    QString Summary() const { return Cell(Panel()->TestCount(), 1); }

    QString folder;
};

TEST_F(LinuxTaskTestsWindowTest, AWorkingBuildWithoutTestsLooksAsBefore)
{
    // The tabs are not built until the tests are asked for, and until then the message list and
    // its grip stay direct children of Panel2. The same is checked again after a compile.
    EXPECT_EQ(Form1->findChild<QTabWidget*>(QStringLiteral("LowerTabs")), nullptr);
    EXPECT_EQ(Form1->BuildMessages->parentWidget(), Form1->Panel2);
    EXPECT_EQ(Form1->BuildMessagesGrip->parentWidget(), Form1->Panel2);
    SetText(kRight);
    Form1->SpeedButton1->click();
    EXPECT_TRUE(Form1->BuildMessages->isHidden());
    EXPECT_EQ(Form1->findChild<QTabWidget*>(QStringLiteral("LowerTabs")), nullptr);
    EXPECT_FALSE(QDir(TestsFolder()).exists());
}

TEST_F(LinuxTaskTestsWindowTest, PupilAddsTwoTestsAndChecksAWrongThenARightSolution)
{
    Form1->TestsShowClick();
    QTabWidget* tabs = Tests()->LowerTabs;
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Сообщения"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Тесты"));
    EXPECT_EQ(tabs->currentWidget(), Panel());
    // The list keeps its object name once it is shown on a tab, so a lookup by that name still
    // finds it.
    EXPECT_EQ(Form1->BuildMessages->objectName(), QStringLiteral("BuildMessages"));
    // Hidden with its corner button, shown again from the menu.
    tabs->findChild<QToolButton*>(QStringLiteral("HideLowerTabsButton"))->click();
    EXPECT_TRUE(tabs->isHidden());
    Form1->TestsShowClick();
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_TRUE(Panel()->FolderLabel->text().startsWith(QStringLiteral("Тестов пока нет.")));
    EXPECT_FALSE(QDir(TestsFolder()).exists()) << "showing the tests makes no folder";

    AddTest(QStringLiteral("2 3"), QStringLiteral("5"));
    // One test is typed without a final newline and the other with it; both files end in exactly
    // one.
    AddTest(QStringLiteral("10 -4\n"), QStringLiteral("6\n"));
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("1.in")), "2 3\n");
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("1.out")), "5\n");
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("2.in")), "10 -4\n");
    // The settings file appears along with the tests although nothing was set, and holds the
    // default values with CRLF line ends.
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("tests.ini")), "time_limit_ms=2000\r\nchecker=lines\r\ntolerance=1e-06\r\n");
    EXPECT_FALSE(Panel()->AddTestArea->isVisibleTo(Panel()));
    ASSERT_EQ(Panel()->TestCount(), 2);

    SetText(kWrong);
    Check();
    // Column 1 holds the verdict and column 3 its explanation. With kWrong the first test gets 2 -
    // 3 = -1 and the second 10 - (-4) = 14.
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Неверный ответ"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("Строка 1: ожидалось «[5]», получено «[-1]»."));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("Строка 1: ожидалось «[6]», получено «[14]»."));
    EXPECT_FALSE(Cell(0, 2).isEmpty());
    EXPECT_EQ(Summary(), QStringLiteral("Пройдено 0 из 2"));

    // The side by side view of the first test.
    QTreeWidgetItem* first = Panel()->TestsTable->topLevelItem(0);
    // Sending the table's signal directly spares the test the scrolling and the mouse position;
    // the viewer is there as soon as the call returns.
    emit Panel()->TestsTable->itemDoubleClicked(first, 0);
    ASSERT_NE(Tests()->TaskTestViewer, nullptr);
    EXPECT_EQ(Tests()->TaskTestViewer->InputView->toPlainText(), QStringLiteral("2 3\n"));
    EXPECT_EQ(Tests()->TaskTestViewer->ExpectedView->toPlainText(), QStringLiteral("5\n"));
    EXPECT_EQ(Tests()->TaskTestViewer->ReceivedView->toPlainText(), QStringLiteral("-1\n"));
    EXPECT_TRUE(Tests()->TaskTestViewer->VerdictLabel->text().startsWith(QStringLiteral("Неверный ответ: Строка 1")));
    Tests()->TaskTestViewer->hide();

    SetText(kRight);
    // The same two tests run again with the new text, so the old verdicts must give way to the new
    // ones in the same rows.
    Check();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Верно"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Верно"));
    EXPECT_EQ(Summary(), QStringLiteral("Пройдено 2 из 2"));
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

TEST_F(LinuxTaskTestsWindowTest, FailedCompileShowsItsMessagesAndRunsNothing)
{
    AddTest(QStringLiteral("2 3"), QStringLiteral("5"));
    SetText("int main() { return x; }\n");
    Check();
    // x is not declared, so there is no program to run. The test's row and the summary both say
    // so, and the view moves to the tab with the compiler's messages.
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Не скомпилировалось"));
    EXPECT_TRUE(Summary().startsWith(QStringLiteral("Не скомпилировалось")));
    EXPECT_EQ(Tests()->LowerTabs->currentIndex(), 0) << "the compiler's rows are on «Сообщения»";
    EXPECT_FALSE(Form1->BuildMessages->isHidden());
    EXPECT_GT(Form1->BuildMessages->count(), 0);
}

TEST_F(LinuxTaskTestsWindowTest, ACrashFindsItsLineFromTheTestsView)
{
    if (::access("/usr/bin/gdb", X_OK) != 0)
        GTEST_SKIP() << "gdb is not installed";
    AddTest(QStringLiteral("10"), QStringLiteral("0"));
    // The loop goes up to 1000000 in an array of ten, far enough to leave the stack. The program
    // never gets to print, so the expected answer plays no part in the verdict.
    SetText("#include <iostream>\nusing namespace std;\nint main()\n{\n    int n = 10;\n    int a[10];\n"
            "    for (int i = 0; i <= n * 100000; i++)\n        a[i] = i;\n    cout << a[0];\n}\n");
    Check();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Ошибка выполнения"));
    EXPECT_TRUE(Cell(0, 3).startsWith(QStringLiteral("Программа аварийно завершилась: обращение к чужой памяти")))
        << Cell(0, 3).toStdString();
    emit Panel()->TestsTable->itemDoubleClicked(Panel()->TestsTable->topLevelItem(0), 0);
    Ui::TaskTestViewer* viewer = Tests()->TaskTestViewer;
    ASSERT_NE(viewer, nullptr);
    // isVisibleTo asks whether the button would show if the viewer did, so the check does not
    // depend on the viewer's window being on the screen.
    ASSERT_TRUE(viewer->FindLineButton->isVisibleTo(viewer));
    viewer->FindLineButton->click();
    ASSERT_TRUE(Form1->LineFinder->Running());
    // The search goes on in the background. Each turn handles pending events and asks the finder
    // to check its progress, until it is no longer running.
    while (Form1->LineFinder->Running()) {
        QApplication::processEvents();
        Form1->LineFinder->Check();
    }
    ASSERT_GE(Form1->BuildMessages->count(), 1);
    EXPECT_TRUE(Form1->BuildMessages->item(0)->text().startsWith(QStringLiteral("задача 1.cpp, строка 8: Программа остановилась в строке 8")))
        << Form1->BuildMessages->item(0)->text().toStdString();
    EXPECT_EQ(Tests()->LowerTabs->currentIndex(), 0) << "the found line is on «Сообщения»";

    // A wrong answer offers no search.
    SetText(kRight);
    Check();
    // The viewer opened for the crash is used again here, so the button it showed then must now be
    // hidden.
    emit Panel()->TestsTable->itemDoubleClicked(Panel()->TestsTable->topLevelItem(0), 0);
    EXPECT_FALSE(viewer->FindLineButton->isVisibleTo(viewer));
}

TEST_F(LinuxTaskTestsWindowTest, StopEndsALongRun)
{
    AddTest(QStringLiteral("1"), QStringLiteral("1"));
    SetText("int main() { for (;;) {} }\n");
    Form1->TestsShowClick();
    // The limit of 30 seconds is longer than the 10 seconds waited below, so a run that finishes
    // in time was ended by the button and not by the limit.
    Panel()->TimeLimitBox->setValue(30);
    QSignalSpy finished(Tests(), &TaskTestsControl::RunFinished);
    Form1->TestsCheckClick();
    // TestsCheckClick returns with the run still going, which is what leaves the pupil able to
    // press Stop. Meanwhile the check button is off, so a second run cannot be started from it.
    ASSERT_TRUE(Tests()->Running());
    EXPECT_TRUE(Panel()->StopButton->isEnabled());
    EXPECT_FALSE(Panel()->CheckButton->isEnabled());
    Panel()->StopButton->click();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Остановлено"));
    // 30 seconds are written as 30000 milliseconds. Only the start of the file is compared, as the
    // checker's settings follow.
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("tests.ini")).rfind("time_limit_ms=30000\r\n", 0), 0u)
        << "the time limit is kept in the tests folder";
}

TEST_F(LinuxTaskTestsWindowTest, TheRunKeepsTheProgramBuiltAtItsStart)
{
    // The expected answer is what the first program prints. If the run picked up the program
    // compiled later, it would get the other word and the verdict would be a wrong answer.
    AddTest(QStringLiteral("1"), QStringLiteral("старая"));
    // Slow enough for the pupil to change and compile the text meanwhile.
    SetText("#include <iostream>\n#include <unistd.h>\nint main() { sleep(3); std::cout << \"старая\\n\"; }\n");
    Form1->TestsShowClick();
    // Well above the program's three seconds of sleep, so the time limit cannot decide the
    // verdict.
    Panel()->TimeLimitBox->setValue(20);
    QSignalSpy finished(Tests(), &TaskTestsControl::RunFinished);
    Form1->TestsCheckClick();
    ASSERT_TRUE(Tests()->Running());
    SetText("#include <iostream>\nint main() { std::cout << \"новая\\n\"; }\n");
    // Compiles the changed text under the same document name while the first program is still
    // asleep.
    Form1->SpeedButton1->click();
    // Without this the test could pass for nothing: had the run ended before the compile did, the
    // two would never have overlapped.
    EXPECT_TRUE(Tests()->Running()) << "the compile ended after the run: nothing was tried";
    if (finished.isEmpty()) // the compile's wait lets the run's news in
        ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Верно")) << Cell(0, 3).toStdString();
    EXPECT_EQ(Ui::WholeText(Form1->SynEdit1).find("новая") != std::string::npos, true) << "the pupil's text stays";
}

TEST_F(LinuxTaskTestsWindowTest, ReadOnlyTestsFolderKeepsTheTypedTest)
{
    if (TestSupport::RerunAsOrdinaryUser())
        return; // root writes into read-only folders
    // The first test is saved while the folder can still be written, so the folder exists and the
    // next test would be number 2.
    AddTest(QStringLiteral("2 3"), QStringLiteral("5"));
    // Without the write permission the folder can be listed and its files read, but no file can be
    // made in it.
    ASSERT_TRUE(QFile::setPermissions(TestsFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    AddTest(QStringLiteral("7 8"), QStringLiteral("15"));
    // Given back before the checks, so the temporary folder can be cleaned up whatever they find.
    QFile::setPermissions(TestsFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(Panel()->FolderLabel->text().startsWith(QStringLiteral("Тест не сохранён: "))) << Panel()->FolderLabel->text().toStdString();
    EXPECT_EQ(Panel()->NewInputEdit->toPlainText(), QStringLiteral("7 8")) << "nothing the pupil typed is lost";
    EXPECT_TRUE(Panel()->AddTestArea->isVisibleTo(Panel()));
    EXPECT_FALSE(QFile::exists(TestsFolder() + QStringLiteral("2.in")));
}

TEST_F(LinuxTaskTestsWindowTest, UnreadableTestFilesAreNamedAndTheOthersRun)
{
    if (TestSupport::RerunAsOrdinaryUser())
        return; // root reads every file
    AddTest(QStringLiteral("2 3"), QStringLiteral("5"));
    AddTest(QStringLiteral("1 1"), QStringLiteral("2"));
    // Both files stay in the folder but cannot be opened. One test loses its input and the other
    // its answer, so each half of a test is tried.
    ASSERT_TRUE(QFile::setPermissions(TestsFolder() + QStringLiteral("1.in"), QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(TestsFolder() + QStringLiteral("2.out"), QFileDevice::Permissions()));
    // A large input goes to the program straight from its file.
    TestSupport::WriteBytes(TestsFolder() + QStringLiteral("3.in"), "4 5\n" + std::string(40 << 20, ' '));
    // The input written above is "4 5" and then 40 << 20 = 41943040 spaces, 40 MiB. The program
    // takes its two numbers, prints 9 and ends without reading the rest. This test is put straight
    // into the folder, so the check must also find files the panel did not make.
    TestSupport::WriteBytes(TestsFolder() + QStringLiteral("3.out"), "9\n");
    SetText(kRight);
    Check();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Тест не прочитан"));
    EXPECT_TRUE(Cell(0, 3).contains(QStringLiteral("1.in"))) << Cell(0, 3).toStdString();
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Тест не прочитан"));
    EXPECT_TRUE(Cell(1, 3).contains(QStringLiteral("2.out"))) << Cell(1, 3).toStdString();
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Верно"));
    // Tests that could not be read still count in the total, so one right answer gives 1 of 3.
    EXPECT_EQ(Summary(), QStringLiteral("Пройдено 1 из 3"));
}

// An unnamed program whose Save As the pupil cancels: the panel says why
// nothing was checked.
TEST_F(LinuxTaskTestsWindowTest, CancelledSaveOfANewProgramSaysWhyNothingRuns)
{
    Form1->State().FilePath.clear();
    SetText(kRight);
    // The answer is arranged before the click, because the click does not return until the dialog
    // is closed.
    TestSupport::WhenDialogShown([](QDialog* dialog) { dialog->reject(); });
    Form1->TestsCheckClick();
    EXPECT_TRUE(Form1->State().FilePath.empty());
    EXPECT_EQ(Panel()->FolderLabel->text(), QStringLiteral("Сохраните программу: её тесты хранятся в папке рядом с ней."));
}

TEST_F(LinuxTaskTestsWindowTest, NoTestsNoCompileAndNoFolder)
{
    SetText(kRight);
    Form1->TestsCheckClick();
    EXPECT_TRUE(Panel()->FolderLabel->text().startsWith(QStringLiteral("Тестов пока нет.")));
    // Having no tests is noticed before the compile: there is no program beside the source, and no
    // empty tests folder either.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("задача 1.exe")));
    EXPECT_FALSE(QDir(TestsFolder()).exists());
    std::vector<QString> opened;
    bool opens = true;
    // Takes the place of the system's file manager: it notes the path it is given and answers with
    // opens. That variable is captured by reference, so changing it later makes the next call
    // fail.
    Tests()->SetFolderOpener([&opened, &opens](const QString& path) {
        opened.push_back(path);
        return opens;
    });
    Form1->TestsFolderClick();
    // With no folder to show, the opener is not called at all and the panel explains why.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Panel()->FolderLabel->text().startsWith(QStringLiteral("Папки тестов ещё нет")));
    AddTest(QStringLiteral("1"), QStringLiteral("1"));
    Form1->TestsFolderClick();
    ASSERT_EQ(opened.size(), 1u);
    // The path is handed over without a final slash, which TestsFolder() has, so one is added for
    // the comparison.
    EXPECT_EQ(opened[0] + QStringLiteral("/"), TestsFolder());
    // A system with no file manager: the pupil is told where the folder is.
    opens = false;
    Form1->TestsFolderClick();
    // The opener was asked again and said no; the message then repeats the very path it was given.
    ASSERT_EQ(opened.size(), 2u);
    const QString text = Panel()->FolderLabel->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось открыть папку тестов «") + opened[1] + QStringLiteral("»")))
        << text.toStdString();
}

} // namespace
