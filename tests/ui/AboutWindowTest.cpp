// The about window Form5 and the author window Form6, opened through the
// main window's menu "Справка" several times.

#include "support/UiTestSupport.h"

#include "ui/forms/InfoWindowParts.h"
#include "ui/forms/Unit5.h"
#include "ui/forms/Unit6.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// The 29 leading blanks belong to the expected text. The lists are compared exactly, so a trimmed
// or re-aligned row fails the tests.
const QString kTeamLine = QString(29, QLatin1Char(' ')) + QStringLiteral("команда проекта Zevra");
// Six rows, the last three equal: QStringList compares count and order as well, so a dropped
// repeat is noticed. kTeamLine has to stay above this list, because constants of one source file
// are initialized in the order they are written.
const QStringList kParticipants{
    QStringLiteral("Координатор проекта - команда проекта Zevra"),
    QStringLiteral("Программирование - команда проекта Zevra"),
    QStringLiteral("Тестирование - команда проекта Zevra"),
    kTeamLine,
    kTeamLine,
    kTeamLine,
};

// Works on the started program's own windows: the helpers open a window through its menu item,
// look at it while it is shown and close it again, so a test can string several showings together
// and check what survives between them.
class AboutWindowTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
    }

    // Opens the window through its menu item; while it is shown, records
    // the tab in front, runs during(), then closes it.
    QWidget* ShowAbout(const std::function<void()>& during = {})
    {
        // Stays null if the callback does not run, so a comparison with a tab fails instead of
        // passing by accident.
        QWidget* inFront = nullptr;
        // Armed before the menu item is triggered: inFront is read as soon as trigger() returns,
        // so the callback must have run by then. It captures locals by reference, which is valid
        // only while this call lasts.
        TestSupport::WhenDialogShown([&](QDialog* shown) {
            EXPECT_EQ(shown, Form5);
            // Taken before during() runs, so a tab that during() selects shows up in the result of
            // the next ShowAbout(), not of this one.
            inFront = Form5->PageControl1->currentWidget();
            if (during)
                during();
            shown->close();
        });
        Form1->MenuItem(QStringLiteral("MenuItem29"))->trigger();
        return inFront;
    }

    void ShowAuthor()
    {
        TestSupport::WhenDialogShown([](QDialog* shown) {
            EXPECT_EQ(shown, Form6);
            shown->close();
        });
        Form1->MenuItem(QStringLiteral("MenuItem30"))->trigger();
    }

    static void Activate(QWidget* window)
    {
        // sendEvent() delivers the event before it returns and does not take ownership, so it can
        // live on the stack. The test thus needs no real activation by the window system.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activation);
    }
};

TEST_F(AboutWindowTest, LayoutTextsAndFrames)
{
    EXPECT_EQ(Form5->windowTitle(), QStringLiteral("О проекте Norvik"));
    // Equal minimum and maximum sizes fix the window at 467 by 315; Form6 below is checked for the
    // opposite.
    EXPECT_EQ(Form5->minimumSize(), QSize(467, 315));
    EXPECT_EQ(Form5->maximumSize(), QSize(467, 315));
    EXPECT_EQ(Form5->Panel1->parentWidget(), Form5);
    EXPECT_EQ(Form5->PageControl1->parentWidget(), Form5->Panel1);

    // Ties each tab to its caption, panel and memo, so one loop checks both the order of the tabs
    // and the nesting memo in panel in tab.
    const struct {
        QWidget* tab;
        const char* caption;
        QFrame* panel;
        QPlainTextEdit* memo;
    } tabs[] = {
        {Form5->TabSheet1, "Версия", Form5->Panel2, Form5->Memo1},
        {Form5->TabSheet2, "О проекте", Form5->Panel3, Form5->Memo2},
        {Form5->TabSheet3, "Участники", Form5->Panel4, Form5->Memo3},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Form5->PageControl1->widget(i), tabs[i].tab);
        EXPECT_EQ(Form5->PageControl1->tabText(i), QString::fromUtf8(tabs[i].caption));
        EXPECT_EQ(tabs[i].panel->parentWidget(), tabs[i].tab);
        EXPECT_EQ(tabs[i].memo->parentWidget(), tabs[i].panel);
    }
    // The inner parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(Ui::MemoLines(Form5->Memo2),
              (QStringList{QStringLiteral("Проект Zevra"),
                           QStringLiteral("Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later)"),
                           QStringLiteral("Zevra - простой школьный редактор C/C++ файлов"),
                           QStringLiteral("Программа имеет версии для  ОС Windows, OC Linux")}));
    // The first "ОС" is Cyrillic, the second "OC" Latin.
    EXPECT_TRUE(Ui::MemoLines(Form5->Memo2)[3].endsWith(QStringLiteral("\u041E\u0421 Windows, OC Linux")));
    EXPECT_EQ(Ui::MemoLines(Form5->Memo3), kParticipants);

    EXPECT_EQ(Form6->windowTitle(), QStringLiteral("Автор"));
    EXPECT_EQ(Form6->size(), QSize(458, 300));
    EXPECT_NE(Form6->minimumSize(), Form6->maximumSize()); // resizable
    EXPECT_EQ(Form6->Memo1->parentWidget(), Form6->Panel1);
    for (QWidget* window : {static_cast<QWidget*>(Form5), static_cast<QWidget*>(Form6)}) {
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    }
    // No text box takes the focus or input.
    for (QPlainTextEdit* memo : {Form5->Memo1, Form5->Memo2, Form5->Memo3, Form6->Memo1}) {
        EXPECT_FALSE(memo->isEnabled()) << memo->objectName().toStdString();
        EXPECT_EQ(memo->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(AboutWindowTest, VersionIsTheOnlyLineAndTheUsersTabIsKeptOverShowings)
{
    // Four showings in a row: the first finds TabSheet2 in front; the second still does, and then
    // TabSheet3 is selected in it; the third and fourth find TabSheet3.
    EXPECT_EQ(ShowAbout(), Form5->TabSheet2);
    EXPECT_EQ(Ui::MemoLines(Form5->Memo1), QStringList{QStringLiteral("  [Версия 0.28.1]  ")});
    EXPECT_EQ(ShowAbout([] { Form5->PageControl1->setCurrentWidget(Form5->TabSheet3); }), Form5->TabSheet2);
    // The tab is recorded before this extra activation, so it is the next showing that proves the
    // activation did not switch the tab back.
    EXPECT_EQ(ShowAbout([] { Activate(Form5); }), Form5->TabSheet3);
    EXPECT_EQ(ShowAbout(), Form5->TabSheet3);
    // One more activation after the showings: a version line that was appended instead of replaced
    // would now make the memo longer than one line.
    Activate(Form5);
    EXPECT_EQ(Ui::MemoLines(Form5->Memo1), QStringList{QStringLiteral("  [Версия 0.28.1]  ")});
    EXPECT_EQ(Ui::MemoLines(Form5->Memo3), kParticipants);
}

TEST_F(AboutWindowTest, AuthorWindowCopiesTheParticipantsLineByLineAtEveryActivation)
{
    ShowAuthor();
    EXPECT_EQ(Ui::MemoLines(Form6->Memo1), kParticipants);
    // A second showing and an explicit activation: a copy that appended to the memo would give
    // more than the six expected rows.
    ShowAuthor();
    Activate(Form6);
    EXPECT_EQ(Ui::MemoLines(Form6->Memo1), kParticipants);

    // The copy follows what the about window's list holds at that moment.
    Ui::SetMemoLines(Form5->Memo3, {QStringLiteral("  a  "), QString(), QStringLiteral("b")});
    Activate(Form6);
    EXPECT_EQ(Ui::MemoLines(Form6->Memo1), (QStringList{QStringLiteral("  a  "), QString(), QStringLiteral("b")}));
}

} // namespace
