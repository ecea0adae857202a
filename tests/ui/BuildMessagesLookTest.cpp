// The messages panel as a page: each part of a row in its own look, the
// keyboard, copying the rows for the teacher, and the height it opens at.

#include "core/build/BuildReport.h"
#include "ui/widgets/BuildMessageDelegate.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/PanelGrip.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

using Routines::BuildMessage;
using Routines::MessageKind;

// Column 5 and inDocument are the same for each row built here; a test that needs a row without a
// column sets column to 0 afterwards.
BuildMessage Diagnostic(MessageKind kind, int line, const std::string& text, const std::string& explanation = {})
{
    BuildMessage message;
    message.kind = kind;
    message.file = "задача.cpp";
    message.line = line;
    message.column = 5;
    message.text = text;
    message.explanation = explanation;
    message.inDocument = true;
    return message;
}

// Sets no file, line or inDocument, so the list does not take this row as its first current one.
BuildMessage Summary()
{
    BuildMessage message;
    message.kind = MessageKind::Notice;
    message.text = "Компиляция не удалась. Ошибок: 3, предупреждений: 1.";
    return message;
}

// The order matters, because the tests address rows by index: 0 is the summary, 1 and 2 are errors
// with explanations, 3 is a note without one, 4 is a warning.
std::vector<BuildMessage> BrokenProgramRows()
{
    return {Summary(),
            Diagnostic(MessageKind::Error, 7, "expected ';' before 'cout'",
                       "Пропущена точка с запятой «;» в конце объявления — скорее всего, в конце предыдущей строки."),
            Diagnostic(MessageKind::Error, 8, "'b' was not declared in this scope",
                       "Имя «b» нигде не объявлено. Объявите его выше, например: int b;"),
            Diagnostic(MessageKind::Note, 5, "to match this '{'"),
            Diagnostic(MessageKind::Warning, 9, "unused variable 'x'", "Переменная «x» нигде не используется.")};
}

// The panel in a window of its own, laid out as the main window lays it out.
struct Panel {
    // The tests of the opening height and of the grip pass their own window height, since the
    // panel's limit is half of it.
    Panel(int windowHeight = 700)
    {
        window.resize(900, windowHeight);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(1, 1, 1, 1);
        // An empty widget in the editor's place. It has the only stretch factor, 1, so it takes
        // the height that the grip and the list leave and gives it back when the list grows.
        auto* editor = new QWidget(&window);
        list = new Ui::BuildMessagesList(&window);
        grip = new Ui::PanelGrip(list, &window);
        // The grip only reports the drag; the list sets its own height in KeepHeight. Without this
        // connection the drag test would see no change.
        QObject::connect(grip, &Ui::PanelGrip::HeightDragged, list, &Ui::BuildMessagesList::KeepHeight);
        layout->addWidget(editor, 1);
        layout->addWidget(grip, 0);
        layout->addWidget(list, 0);
        window.show();
        // Lets the show and layout events run, so that sizes read by the tests are those of a
        // laid-out window.
        QApplication::processEvents();
    }
    // Owns the widgets below through Qt's parent links: they are deleted with the window, so the
    // raw pointers are valid just as long as the Panel.
    QWidget window;
    Ui::BuildMessagesList* list = nullptr;
    Ui::PanelGrip* grip = nullptr;
};

// Checks SplitRow and RowText against each other's form: place, kind word and text are joined with
// ": ", and an explanation follows on a new line after "→ ". An empty part must take its separator
// with it.
TEST(BuildMessagesLookTest, RowPartsAreSplitAndThePlainTextStaysTheWholeRow)
{
    struct Case {
        BuildMessage message;
        Routines::RowParts parts;
        std::string text;
    };
    // A message with no file or line: place and kind word must both come out empty although its
    // kind is Problem, so the row is the bare text.
    BuildMessage own;
    own.kind = MessageKind::Problem;
    own.text = "Программы «a.exe» ещё нет.";
    BuildMessage noColumn = Diagnostic(MessageKind::Warning, 3, "unused variable 'x'");
    // Column 0 means that the column is unknown, so the place must end after the line number:
    // "задача.cpp, строка 3".
    noColumn.column = 0;
    const Case cases[] = {
        {Diagnostic(MessageKind::Error, 5, "expected ';'", "Пропущена «;»."),
         {"задача.cpp, строка 5, столбец 5", "ошибка", "expected ';'", "Пропущена «;»."},
         "задача.cpp, строка 5, столбец 5: ошибка: expected ';'\n→ Пропущена «;»."},
        {noColumn, {"задача.cpp, строка 3", "предупреждение", "unused variable 'x'", ""},
         "задача.cpp, строка 3: предупреждение: unused variable 'x'"},
        {Diagnostic(MessageKind::Note, 2, "to match this '{'"),
         {"задача.cpp, строка 2, столбец 5", "замечание", "to match this '{'", ""},
         "задача.cpp, строка 2, столбец 5: замечание: to match this '{'"},
        {own, {"", "", "Программы «a.exe» ещё нет.", ""}, "Программы «a.exe» ещё нет."},
    };
    for (const Case& c : cases) {
        const Routines::RowParts parts = Routines::SplitRow(c.message);
        EXPECT_EQ(parts.place, c.parts.place);
        EXPECT_EQ(parts.kind, c.parts.kind);
        EXPECT_EQ(parts.text, c.parts.text);
        EXPECT_EQ(parts.explanation, c.parts.explanation);
        EXPECT_EQ(Routines::RowText(c.message), c.text);
    }
}

TEST(BuildMessagesLookTest, ItemsCarryThePartsAndTheWholeRowAsTheirText)
{
    Panel panel;
    const std::vector<BuildMessage> rows = BrokenProgramRows();
    panel.list->ShowMessages(rows);
    // Stops the test here on a mismatch, because the loop below uses the item index to read rows
    // as well.
    ASSERT_EQ(panel.list->count(), static_cast<int>(rows.size()));
    for (int i = 0; i < panel.list->count(); ++i) {
        const QListWidgetItem* item = panel.list->item(i);
        const std::string whole = Routines::RowText(rows[static_cast<std::size_t>(i)]);
        EXPECT_EQ(item->text().toStdString(), whole);
        // The role holds the enum as a plain int, so both sides are compared as numbers.
        EXPECT_EQ(item->data(Ui::BuildMessageRole::Kind).toInt(), static_cast<int>(rows[static_cast<std::size_t>(i)].kind));
    }
    EXPECT_EQ(panel.list->item(1)->data(Ui::BuildMessageRole::Place).toString(),
              QStringLiteral("задача.cpp, строка 7, столбец 5"));
    EXPECT_EQ(panel.list->item(1)->data(Ui::BuildMessageRole::KindWord).toString(), QStringLiteral("ошибка"));
    // The summary no longer repeats the double-click hint; the panel's tooltip has it.
    EXPECT_FALSE(panel.list->item(0)->text().contains(QStringLiteral("Двойной щелчок")));
    EXPECT_TRUE(panel.list->toolTip().contains(QStringLiteral("Двойной щелчок")));
}

TEST(BuildMessagesLookTest, UpAndDownMoveAndCtrlCCopiesTheSelectedRowsAsPlainText)
{
    Panel panel;
    const std::vector<BuildMessage> rows = BrokenProgramRows();
    panel.list->ShowMessages(rows);
    panel.list->setFocus();
    EXPECT_EQ(panel.list->currentRow(), 1); // the first row in the document
    QTest::keyClick(panel.list, Qt::Key_Down);
    EXPECT_EQ(panel.list->currentRow(), 2);
    QTest::keyClick(panel.list, Qt::Key_Up);
    EXPECT_EQ(panel.list->currentRow(), 1);

    // Emptied first, so that text left from an earlier copy cannot satisfy the check below.
    QApplication::clipboard()->clear();
    QTest::keyClick(panel.list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Routines::RowText(rows[1]));

    // Shift+Down takes the next row too; the copy keeps the order shown.
    QTest::keyClick(panel.list, Qt::Key_Down, Qt::ShiftModifier);
    // Rows 1 and 2 are selected now. Each has an explanation on a second line, so the clipboard
    // must hold four lines, with a single line break between the rows.
    QTest::keyClick(panel.list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              Routines::RowText(rows[1]) + "\n" + Routines::RowText(rows[2]));
}

TEST(BuildMessagesLookTest, TheContextMenuCopiesTheRowUnderTheMouse)
{
    Panel panel;
    const std::vector<BuildMessage> rows = BrokenProgramRows();
    panel.list->ShowMessages(rows);
    QApplication::clipboard()->clear();
    QString offered;
    // The menu runs its own loop: trigger «Копировать» from inside it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Found by object name, not by caption; the caption is kept in offered and checked on its
        // own at the end.
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("BuildMessagesCopy"));
        ASSERT_NE(copy, nullptr);
        offered = copy->text();
        copy->trigger();
        // Ends the menu's loop, which lets sendEvent below return.
        menu->close();
    });
    // Row 2 is deliberately not the current row, which is 1 after ShowMessages; a copy of the
    // current row instead of the one under the mouse would fail. The rectangle is in viewport
    // coordinates, hence the event goes to the viewport.
    const QRect rect = panel.list->visualItemRect(panel.list->item(2));
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), panel.list->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(panel.list->viewport(), &event);
    EXPECT_EQ(offered, QStringLiteral("Копировать"));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Routines::RowText(rows[2]));
}

TEST(BuildMessagesLookTest, OpensTallEnoughForThreeMessagesButNeverMoreThanHalfTheWindow)
{
    {
        Panel panel(900);
        panel.list->ShowMessages(BrokenProgramRows());
        QApplication::processEvents();
        // The summary and three messages are inside the panel.
        const QRect third = panel.list->visualItemRect(panel.list->item(3));
        EXPECT_LE(third.bottom(), panel.list->viewport()->height()) << panel.list->height();
        EXPECT_LE(panel.list->height(), panel.window.height() / 2);
    }
    {
        // In a window 300 px high the limit is 150 px, and it must win over the wish to show three
        // messages.
        Panel panel(300);
        std::vector<BuildMessage> many = BrokenProgramRows();
        many.insert(many.end(), many.begin(), many.end());
        panel.list->ShowMessages(many);
        QApplication::processEvents();
        EXPECT_LE(panel.list->height(), panel.window.height() / 2);
    }
}

TEST(BuildMessagesLookTest, AHeightSetWithTheGripStays)
{
    Panel panel(900);
    panel.list->ShowMessages(BrokenProgramRows());
    QApplication::processEvents();
    // The height fitted to the rows; the drag is measured from it, so the test does not depend on
    // fonts.
    const int opened = panel.list->height();
    // Drag the grip up by 80 px.
    const QPoint start = panel.grip->rect().center();
    QTest::mousePress(panel.grip, Qt::LeftButton, {}, start);
    // Built by hand so that it carries the left button as held during the move. Both positions lie
    // 80 px above the press, the second one in screen coordinates.
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(0, 80)),
                     QPointF(panel.grip->mapToGlobal(start - QPoint(0, 80))), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel.grip, &move);
    QTest::mouseRelease(panel.grip, Qt::LeftButton, {}, start - QPoint(0, 80));
    const int dragged = panel.list->height();
    EXPECT_EQ(dragged, opened + 80);

    // One short row would need less room than five, so an equal height after reopening shows that
    // the dragged height outlives Dismiss and is not fitted again.
    panel.list->Dismiss();
    panel.list->ShowMessages({Summary()});
    QApplication::processEvents();
    EXPECT_EQ(panel.list->height(), dragged);
}

} // namespace
