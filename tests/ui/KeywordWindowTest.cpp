// The keyword-list window Form4 through its real buttons: layout, finding,
// adding, sorting, deleting, storing, leaving with "Выход" or the close box,
// and the failures of reading and writing key_ccpp.ini.

#include "support/UiTestSupport.h"

#include "ui/editor/SynCompletion.h"
#include "ui/forms/Unit4.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitterHandle>
#include <QTest>

#include <functional>

namespace {

using TestSupport::WindowsFixture;

// A test usually writes key_ccpp.ini, calls Start(), works in the window and then compares three
// separate things: the lines in the window, the bytes in the file and the editor's completion
// list. Error boxes and questions are recorded by the fixture in errors and questions, and the
// answers to questions are queued beforehand.
class KeywordWindowTest : public WindowsFixture {
protected:
    QString KeywordPath() const { return ExeDir() + QStringLiteral("key_ccpp.ini"); }
    void WriteKeywords(const std::string& bytes) { TestSupport::WriteBytes(KeywordPath(), bytes); }
    std::string StoredKeywords() const { return TestSupport::ReadBytes(KeywordPath()); }

    // Shows Form4 modally from the main window's menu command, runs steps in
    // it, then closes it with the close box unless the steps closed it.
    void WithKeywordWindow(const std::function<void(TForm4*)>& steps)
    {
        // Guards against a test that passes because the window never appeared: the steps hold most
        // checks and would then simply not run.
        bool ran = false;
        // The steps have to be registered before the menu command, because that command shows the
        // window modally and does not return until it is closed.
        TestSupport::WhenDialogShown([&](QDialog* dialog) {
            ran = true;
            ASSERT_EQ(dialog, Form4);
            QApplication::processEvents(); // deliver the window's activation
            steps(Form4);
            // Closing with unsaved changes raises a question, so steps that leave such changes
            // behind must queue an answer in questions->answers for this call.
            if (Form4->isVisible())
                Form4->close();
        });
        Form1->MenuItem54Click();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(Form4->isVisible());
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Replaces the field's text through key events, as a user would, so whatever the window does
    // on a change runs after each letter. An empty text just leaves the field cleared.
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            // The letter travels as the event's text with key code 0, so Cyrillic needs no key
            // code of its own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    static QString SelectedLine(const TForm4* form)
    {
        const auto selected = form->ListBox1->selectedItems();
        return selected.isEmpty() ? QStringLiteral("<none>") : selected.first()->text();
    }
    // This list belongs to the editor in Form1 and can differ from the lines shown in Form4.
    QStringList CompletionItems() const { return Form1->SynCompletion1->ItemList(); }
};

TEST_F(KeywordWindowTest, LayoutMatchesTheDesign)
{
    Start();
    WithKeywordWindow([](TForm4* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Список ключевых слов"));
        EXPECT_EQ(form->size(), QSize(681, 564));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
        EXPECT_EQ(form->pos(), QPoint(377, 168));
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QFont designed;
        designed.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("Arial")});
        designed.setPixelSize(15);
        // Tahoma may not be installed, so the families that the system really resolves are
        // compared. The requested name itself is checked only where Tahoma exists.
        EXPECT_EQ(QFontInfo(form->font()).family(), QFontInfo(designed).family());
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            EXPECT_EQ(form->font().families().value(0), QStringLiteral("Tahoma"));
        EXPECT_EQ(form->font().pixelSize(), 15);
        EXPECT_EQ(form->palette().color(QPalette::WindowText), QColor(Qt::black));

        // Geometry is relative to the widget's parent. A null caption marks a widget that is not a
        // button, for which the cast to QPushButton below must be skipped.
        struct Place {
            const char* name;
            QRect geometry;
            const char* caption;
        };
        // The numbers fit together: 467 + 5 + 209 gives the window's width of 681, and the edit's
        // right edge, 8 + 192 = 200, is also that of the buttons, 96 + 104. Changing one width
        // means changing its neighbours.
        const Place places[] = {
            {"Panel1", {0, 0, 467, 564}, nullptr},    {"ListBox1", {1, 1, 465, 562}, nullptr},
            {"Splitter1", {467, 0, 5, 564}, nullptr}, {"Panel2", {472, 0, 209, 564}, nullptr},
            {"Edit1", {8, 8, 192, 26}, nullptr},      {"Button3", {96, 40, 104, 33}, "Добавить"},
            {"Button6", {96, 80, 104, 32}, "Поиск"},  {"Button4", {96, 120, 104, 32}, "Удалить"},
            {"Button1", {96, 160, 104, 33}, "Сортировка"}, {"Button2", {96, 200, 104, 32}, "Сохранить"},
            {"Button5", {96, 240, 104, 33}, "Выход"},
        };
        for (const Place& place : places) {
            auto* widget = form->findChild<QWidget*>(QString::fromLatin1(place.name));
            ASSERT_NE(widget, nullptr) << place.name;
            EXPECT_EQ(widget->geometry(), place.geometry) << place.name;
            if (place.caption != nullptr)
                EXPECT_EQ(qobject_cast<QPushButton*>(widget)->text(), QString::fromUtf8(place.caption)) << place.name;
        }
        EXPECT_EQ(form->ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    });
}

TEST_F(KeywordWindowTest, FindSelectsTheWholeLineIgnoringCase)
{
    // The last line is «число» in UTF-8, written as bytes so that the file's content does not
    // depend on the encoding of this source.
    WriteKeywords("iostream\r\ninclude\r\nint\r\n\xD1\x87\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE\r\n");
    Start();
    WithKeywordWindow([this](TForm4* form) {
        EXPECT_EQ(form->Lines(), (QStringList{"iostream", "include", "int", QString::fromUtf8("число")}));
        // The order matters, as each case starts with the selection the previous one left. "in"
        // begins both "include" and "int" but equals neither, so it must also drop the "int"
        // selected just before; the empty text likewise drops "include".
        const struct {
            const char* typed;
            const char* selected;
        } cases[] = {{"INT", "int"}, {"in", "<none>"}, {"ЧИСЛО", "число"}, {"Include", "include"}, {"", "<none>"}};
        for (const auto& c : cases) {
            TypeInto(form->Edit1, QString::fromUtf8(c.typed));
            EXPECT_EQ(SelectedLine(form), QString::fromUtf8(c.selected)) << "typing " << c.typed;
        }
        // With signals blocked the search while typing stays silent. Nothing is selected after the
        // last case, so the selection found below can come only from the click on Button6.
        form->Edit1->blockSignals(true);
        form->Edit1->setText(QStringLiteral("IOSTREAM"));
        form->Edit1->blockSignals(false);
        Click(form->Button6);
        EXPECT_EQ(SelectedLine(form), QStringLiteral("iostream"));
    });
}

TEST_F(KeywordWindowTest, EmptyAdditionIsStoredAndReachesTheCompletionListOnExit)
{
    WriteKeywords("int\r\n");
    Start();
    WithKeywordWindow([this](TForm4* form) {
        TypeInto(form->Edit1, QString());
        Click(form->Button3);
        EXPECT_EQ(form->Lines(), (QStringList{"int", ""}));
        Click(form->Button2);
        EXPECT_TRUE(form->isVisible());
        // Each line is stored with its own CR LF, so the empty word appears as a second, bare line
        // end.
        EXPECT_EQ(StoredKeywords(), "int\r\n\r\n");
        // The list was just saved, so leaving asks nothing, and the completion list takes over the
        // empty word too.
        Click(form->Button5);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(CompletionItems(), (QStringList{"int", ""}));
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(KeywordWindowTest, SortedModeKeepsAdditionsAndLaterLoadsInOrder)
{
    WriteKeywords("while\r\nInt\r\nauto\r\nchar\r\n");
    Start();
    WithKeywordWindow([this](TForm4* form) {
        EXPECT_FALSE(form->IsSorted());
        TypeInto(form->Edit1, QStringLiteral("Bool"));
        Click(form->Button3);
        EXPECT_EQ(form->Lines().last(), QStringLiteral("Bool")); // unsorted: at the end
        Click(form->Button1);
        // Sorting ignores case: "Bool" stands between "auto" and "char". By plain character codes,
        // "Bool" and "Int" would come before the small letters.
        EXPECT_EQ(form->Lines(), (QStringList{"auto", "Bool", "char", "Int", "while"}));
        TypeInto(form->Edit1, QStringLiteral("double"));
        Click(form->Button3);
        // In sorted mode an addition goes to its place at once, here between "char" and "Int",
        // without another click on Button1.
        EXPECT_EQ(form->Lines(), (QStringList{"auto", "Bool", "char", "double", "Int", "while"}));
        Click(form->Button2);
        EXPECT_EQ(StoredKeywords(), "auto\r\nBool\r\nchar\r\ndouble\r\nInt\r\nwhile\r\n");
    });
    // The mode and the field's text survive; the next showing loads sorted.
    WriteKeywords("zeta\r\nalpha\r\n");
    WithKeywordWindow([](TForm4* form) {
        EXPECT_TRUE(form->IsSorted());
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("double"));
        EXPECT_EQ(form->Lines(), (QStringList{"alpha", "zeta"}));
    });
}

TEST_F(KeywordWindowTest, SaveThenCloseBoxKeepsTheOldCompletionList)
{
    WriteKeywords("int\r\nchar\r\n");
    Start();
    WithKeywordWindow([this](TForm4* form) {
        TypeInto(form->Edit1, QStringLiteral("float"));
        Click(form->Button3);
        Click(form->Button2);
        // Unlike the exit button, the close box does not refresh the completion list. The file
        // therefore gains "float" while the editor keeps the two words loaded at the start.
        form->close(); // the title bar's close box
    });
    EXPECT_EQ(StoredKeywords(), "int\r\nchar\r\nfloat\r\n");
    EXPECT_EQ(CompletionItems(), (QStringList{"int", "char"}));
}

#ifndef _WIN32
// A key_ccpp.ini planted as a link in the settings folder: «Сохранить»
// replaces the link by a file of its own and leaves what it named alone.
TEST_F(KeywordWindowTest, SaveReplacesAPlantedLinkInsteadOfWritingThroughIt)
{
    const QString elsewhere = documentFolder.path() + QStringLiteral("/чужой файл.txt");
    TestSupport::WriteBytes(elsewhere, "int\r\nchar\r\n");
    ASSERT_TRUE(QFile::link(elsewhere, KeywordPath()));
    Start();
    WithKeywordWindow([this](TForm4* form) {
        TypeInto(form->Edit1, QStringLiteral("float"));
        Click(form->Button3);
        Click(form->Button2);
        form->close();
    });
    // Reading through a link would give the same bytes as reading a real file, so the contents
    // alone prove nothing. The link test and the unchanged other file together show that a new
    // file took the link's place.
    EXPECT_FALSE(QFileInfo(KeywordPath()).isSymLink());
    EXPECT_EQ(StoredKeywords(), "int\r\nchar\r\nfloat\r\n");
    EXPECT_EQ(TestSupport::ReadBytes(elsewhere), "int\r\nchar\r\n");
}
#endif

TEST_F(KeywordWindowTest, UnsavedAdditionsAreAskedAboutOnExitAndLostOnNo)
{
    WriteKeywords("int\r\nchar\r\n");
    Start();
    WithKeywordWindow([this](TForm4* form) {
        TypeInto(form->Edit1, QStringLiteral("float"));
        Click(form->Button3);
        EXPECT_EQ(form->Lines().size(), 3);
        // The answer must be queued before the click, because the question is asked and answered
        // inside it.
        questions->answers = {Ui::Answer::No};
        Click(form->Button5);
    });
    EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Сохранить изменения в списке ключевых слов?")});
    EXPECT_EQ(StoredKeywords(), "int\r\nchar\r\n");
    EXPECT_EQ(CompletionItems(), (QStringList{"int", "char"}));
    // The second showing reads the file again, so the word given up does not come back. Nothing
    // has changed there, and the window closes without a question.
    WithKeywordWindow([](TForm4* form) { EXPECT_EQ(form->Lines(), (QStringList{"int", "char"})); });
}

TEST_F(KeywordWindowTest, DeleteRemovesTheSelectedLineOnly)
{
    WriteKeywords("int\r\nchar\r\nlong\r\n");
    Start();
    WithKeywordWindow([this](TForm4* form) {
        // No line equals "nothing", so typing it leaves the list without a selection and the
        // delete button has nothing to act on.
        TypeInto(form->Edit1, QStringLiteral("nothing"));
        Click(form->Button4); // no line selected
        EXPECT_EQ(form->Lines(), (QStringList{"int", "char", "long"}));
        // Typing the whole word selects its line, and that selection is what the next click
        // deletes.
        TypeInto(form->Edit1, QStringLiteral("char"));
        Click(form->Button4);
        EXPECT_EQ(form->Lines(), (QStringList{"int", "long"}));
        questions->answers = {Ui::Answer::No}; // the close box asks about the deletion
    });
}

TEST_F(KeywordWindowTest, AfterADeleteNothingIsSelectedSoASecondClickDeletesNothing)
{
    WriteKeywords("int\r\nchar\r\nlong\r\nshort\r\n");
    Start();
    WithKeywordWindow([](TForm4* form) {
        // Selects the line directly in the list, leaving the search field out of it.
        form->ListBox1->setCurrentRow(1); // the pupil clicks "char"
        Click(form->Button4);
        EXPECT_EQ(form->Lines(), (QStringList{"int", "long", "short"}));
        // When a row is removed, a Qt list view moves the current item to a neighbour. If that
        // neighbour stayed selected, a second click would delete a word nobody chose.
        EXPECT_TRUE(form->ListBox1->selectedItems().isEmpty());
        Click(form->Button4);
        EXPECT_EQ(form->Lines(), (QStringList{"int", "long", "short"}));

        form->ListBox1->setCurrentRow(2); // the last line: nothing before it is chosen either
        Click(form->Button4);
        EXPECT_EQ(form->Lines(), (QStringList{"int", "long"}));
        EXPECT_TRUE(form->ListBox1->selectedItems().isEmpty());
        // Saving here means that closing the window raises no question, and it lets the file show
        // the result of both deletions.
        Click(form->Button2);
    });
    EXPECT_EQ(StoredKeywords(), "int\r\nlong\r\n");
}

TEST_F(KeywordWindowTest, MissingFileIsReportedOnceAndTheWindowCreatesIt)
{
    Start();
    // The missing file is not reported at the start of the program. The report comes when the
    // keyword window opens.
    ASSERT_TRUE(errors->messages.isEmpty());
    WithKeywordWindow([this](TForm4* form) {
        ASSERT_EQ(errors->messages.size(), 1);
        const QString report = errors->messages.first();
        EXPECT_TRUE(report.contains(QStringLiteral("key_ccpp.ini")) && report.contains(QStringLiteral("«Сохранить»")))
            << report.toStdString();
        // The activation that the closing error box gives back reads nothing.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(form, &activation);
        EXPECT_EQ(errors->messages.size(), 1);

        TypeInto(form->Edit1, QStringLiteral("printf"));
        Click(form->Button3);
        Click(form->Button2);
        EXPECT_EQ(StoredKeywords(), "printf\r\n");
        // The same event now does read the file, which exists by this time, so the count of
        // messages stays at one.
        QApplication::sendEvent(form, &activation); // a later return reads the file again
        EXPECT_EQ(form->Lines(), QStringList{"printf"});
        Click(form->Button5);
    });
    EXPECT_EQ(errors->messages.size(), 1);
    EXPECT_EQ(CompletionItems(), QStringList{"printf"});

    // The new word completes at once in the editor.
    Form1->show();
    Form1->SynEdit1->setText(QStringLiteral("pr"));
    // Position 2 is just behind "pr". The caret has to be there for the completion to see these
    // letters as the beginning of the word.
    Form1->SynEdit1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 2UL);
    QTest::keyClick(Form1->SynEdit1, Qt::Key_Space, Qt::ControlModifier);
    // "printf" is the single entry of the list, so it is inserted straight away, without a choice
    // to confirm.
    EXPECT_EQ(Form1->SynEdit1->text(), QStringLiteral("printf"));
}

TEST_F(KeywordWindowTest, UnreadableOrUnwritableFileChangesNothing)
{
    WriteKeywords("int\r\n");
    Start();
    // The good file is loaded first, so that the completion list holds a word which the failures
    // below could wrongly wipe out.
    ASSERT_EQ(CompletionItems(), QStringList{"int"});
    // A folder in the file's place: it can be neither read nor replaced.
    QFile::remove(KeywordPath());
    ASSERT_TRUE(QDir().mkdir(KeywordPath()));

    WithKeywordWindow([this](TForm4* form) {
        // The first message comes from the failed reading when the window is shown. The list is
        // then empty, which is why "char" stands alone further down.
        ASSERT_EQ(errors->messages.size(), 1);
        TypeInto(form->Edit1, QStringLiteral("char"));
        Click(form->Button3);

        Click(form->Button2);
        // A failed save adds the second message but keeps the window open and the word in the
        // list, so the user's work is not lost.
        EXPECT_EQ(errors->messages.size(), 2);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Lines(), QStringList{"char"});
        // As after the reading error, the activation that follows the box must not read again.
        // Otherwise a third message would appear here and the unsaved "char" would be at risk.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(form, &activation); // given back after the box
        EXPECT_EQ(errors->messages.size(), 2);
        EXPECT_EQ(form->Lines(), QStringList{"char"});

        // Two answers are needed because the exit fails: the window stays open with its change
        // still unsaved, and the helper's closing call then asks once more.
        questions->answers = {Ui::Answer::No, Ui::Answer::No}; // «Выход», then the close box
        Click(form->Button5);
        // Answering No writes nothing, yet leaving by the button still meets the unreadable file,
        // reports it as the third message and does not close.
        EXPECT_EQ(errors->messages.size(), 3);
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_EQ(CompletionItems(), QStringList{"int"});
    EXPECT_TRUE(QFileInfo(KeywordPath()).isDir());
}

TEST_F(KeywordWindowTest, LeavingWithUnsavedChangesAsksAndFollowsTheAnswer)
{
    using Ui::Answer;
    const QString question = QStringLiteral("Сохранить изменения в списке ключевых слов?");
    // Each way out, answered: the file, the completion list and whether the
    // window stayed open.
    const struct {
        const char* name;
        bool exitButton; // «Выход», else the close box
        Answer answer;
        const char* stored;
        QStringList completion;
        bool staysOpen;
    } cases[] = {
        {"Выход, Да", true, Answer::Yes, "int\r\nfloat\r\n", {"int", "float"}, false},
        {"Выход, Нет", true, Answer::No, "int\r\n", {"int"}, false},
        {"Выход, Отмена", true, Answer::Cancel, "int\r\n", {"int"}, true},
        {"close box, Да", false, Answer::Yes, "int\r\nfloat\r\n", {"int"}, false},
        {"close box, Нет", false, Answer::No, "int\r\n", {"int"}, false},
        {"close box, Отмена", false, Answer::Cancel, "int\r\n", {"int"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteKeywords("int\r\n");
        // Each round starts fresh windows on a rewritten file and destroys them at its end. A
        // word, a field text or a completion list from one case would otherwise carry over into
        // the next.
        Start();
        bool stayedOpen = false;
        WithKeywordWindow([&](TForm4* form) {
            TypeInto(form->Edit1, QStringLiteral("float"));
            Click(form->Button3);
            // Drops what earlier rounds recorded, so that the comparison below proves the question
            // was asked exactly once in this one.
            questions->questions.clear();
            questions->answers = {c.answer};
            if (c.exitButton)
                Click(form->Button5);
            else
                form->close();
            EXPECT_EQ(questions->questions, QStringList{question});
            stayedOpen = form->isVisible();
            if (stayedOpen) { // the pupil then gives the additions up
                // Without this answer the helper's closing call would meet the question with
                // nothing queued for it.
                questions->answers = {Answer::No};
                form->close();
            }
        });
        EXPECT_EQ(stayedOpen, c.staysOpen);
        EXPECT_EQ(StoredKeywords(), c.stored);
        EXPECT_EQ(CompletionItems(), c.completion);
        DestroyApplicationWindows();
    }
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(KeywordWindowTest, WithoutChangesOrAfterSortingAloneNothingIsAsked)
{
    WriteKeywords("while\r\nauto\r\n");
    Start();
    WithKeywordWindow([](TForm4* form) { Click(form->Button5); });
    WithKeywordWindow([](TForm4* form) {
        // Sorting alters only the order, so it does not count as an unsaved change and the file
        // keeps "while" before "auto".
        Click(form->Button1); // the order sorting gives: the file still has every line
        EXPECT_FALSE(form->HasUnsavedChanges());
        form->close();
    });
    // The sorted mode is still on from the previous showing: the list loads as "auto", "while",
    // and "char" goes between them before it is saved.
    WithKeywordWindow([](TForm4* form) {
        TypeInto(form->Edit1, QStringLiteral("char"));
        Click(form->Button3);
        Click(form->Button2);
        EXPECT_FALSE(form->HasUnsavedChanges());
        Click(form->Button5);
    });
    EXPECT_TRUE(questions->questions.isEmpty());
    EXPECT_EQ(CompletionItems(), (QStringList{"auto", "char", "while"})); // stored in the sorted order
}

} // namespace
