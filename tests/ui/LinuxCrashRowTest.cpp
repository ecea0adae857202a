// A pupil's crash from end to end with the real tools: Compile with the real
// g++, Run (without a window here), the Russian row, «Найти строку» on it
// with the real gdb, the row with the line and the values, and the double
// click that puts the caret on that line.
#include "support/UiTestSupport.h"

#include "platform/DebugSupport.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/CrashLocator.h"
#include "ui/widgets/ProgramEndWatch.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

namespace {

using Routines::DocumentKind;

// The document sits in a folder whose name has Cyrillic letters and a space, so that the compiler,
// the running program and gdb all have to cope with such a path. Rows and DoubleClick stand in for
// the pupil's eyes and mouse on the message list.
class CrashRowTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // A skip here, in SetUp, also keeps the test body from running, so a machine without the
        // tools reports a skip and not a failure.
        if (::access("/usr/bin/g++", X_OK) != 0 || Platform::FindDebugger("").empty())
            GTEST_SKIP() << "g++ or gdb is not installed";
        ASSERT_TRUE(QDir(documentFolder.path()).mkdir(QStringLiteral("Мои программы")));
        folder = documentFolder.path() + QStringLiteral("/Мои программы/");
        Start();
        Form1->CheckBox1->setChecked(false);
        Form1->State().FilePath = (folder + QStringLiteral("задача.cpp")).toStdString();
        Form1->SelectKind(DocumentKind::Cpp);
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Form1->BuildMessages->count(); ++i)
            rows << Form1->BuildMessages->item(i)->text();
        return rows;
    }
    void DoubleClick(int row)
    {
        QListWidget* list = Form1->BuildMessages;
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        QApplication::processEvents();
        // The item's rectangle is in viewport coordinates and changes with scrolling, so it is
        // asked for only after the scroll has been processed.
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    QString folder;
};

TEST_F(CrashRowTest, ACrashIsExplainedAndItsLineFound)
{
    Form1->show();
    Ui::SetWholeText(Form1->SynEdit1, "#include <iostream>\n"
                                      "using namespace std;\n"
                                      "int main()\n"
                                      "{\n"
                                      "    int n = 10;\n"
                                      "    int a[10];\n"
                                      "    for (int i = 0; i <= n * 100000; i++)\n"
                                      "        a[i] = i;\n"
                                      "    cout << a[0];\n"
                                      "}\n");
    Form1->SpeedButton7->click(); // compile and run
    // A hidden list means the compile had nothing to report; if it did, its rows are printed with
    // the failure.
    ASSERT_TRUE(Form1->BuildMessages->isHidden()) << Rows().join('\n').toStdString();
    ASSERT_TRUE(Form1->ProgramEndWatcher->Watching());
    Form1->ProcessUTF8_1->WaitForEnd();
    // The end is checked by a direct call once the process is over, so the test does not depend on
    // when the window would look by itself.
    Form1->CheckProgramEnd();
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("Программа аварийно завершилась: обращение к чужой памяти (сигнал SIGSEGV).")))
        << Rows()[0].toStdString();
    EXPECT_TRUE(Rows()[0].contains(QStringLiteral("«Найти строку»")));

    // Listed after the compile and the run, so the files they left are counted in and only what
    // the search adds could make a difference.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    DoubleClick(0);
    ASSERT_TRUE(Form1->LineFinder->Running());
    while (Form1->LineFinder->Running()) {
        QApplication::processEvents();
        Form1->LineFinder->Check();
    }
    // More rows may follow the first one, so only a minimum is asked for. Its i = 10 is the first
    // index past the array.
    ASSERT_GE(Rows().size(), 1);
    EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("задача.cpp, строка 8: Программа остановилась в строке 8, функция "
                                                     "main: i = 10, n = 10, a — массив из 10 чисел")))
        << Rows()[0].toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before); // nothing written beside the pupil's files

    DoubleClick(0);
    int line = 0, index = 0;
    Form1->SynEdit1->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 7);
    EXPECT_TRUE(errors->messages.isEmpty());
}

} // namespace
