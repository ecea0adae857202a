// The main window: its toolbar layout, its menus and which handler every
// control runs, and the small edit and font commands.

#include "support/UiTestSupport.h"

#include "ui/forms/Unit2.h"
#include "ui/forms/Unit4.h"
#include "ui/forms/Unit5.h"
#include "ui/forms/Unit6.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::WindowsFixture;

// Drives the main window through its own widgets and compares what they show and do with tables
// written into the tests. SetUp calls Start(), so Form1 and the other forms are there when a test
// body runs. The layout and menu tests read geometry, captions, order and shortcuts. The handler
// test puts a recorder in place of the commands, and the later tests let the commands run and look
// at the editor, the clipboard, the font size and the windows. Controls are mostly found by object
// name, so renaming one in the window means renaming it here too.
class MainWindowTest : public WindowsFixture {
protected:
    // GoogleTest calls only the most derived SetUp, so the base one has to be called by hand, and
    // it comes first so that Start() finds the fixture prepared.
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
    }
};

// One expected row of the toolbar. Position and size are in pixels, with left and top relative to
// the parent widget, as QWidget::geometry() gives them. The texts are UTF-8 and are decoded with
// fromUtf8 before they are compared.
struct ToolbarControl {
    const char* name;
    int left, top, width, height;
    const char* caption; // nullptr for icon buttons
    // The tool tip, compared for rows with and without a caption.
    const char* hint;
    // Whether the control would appear once the window is shown; a hidden control still has to
    // keep its place and its texts.
    bool visible;
};

// The rows run roughly from left to right. Button4, Button1 and SpeedButton7 are expected to be
// hidden. Hints are compared letter by letter, so a change of wording has to be made in the window
// and here together. Hints are not unique (SpeedButton2 and SpeedButton11 share one), which is why
// the object name is the key.
const ToolbarControl kToolbar[] = {
    {"SpeedButton10", 0, 5, 30, 30, nullptr, "Шаблон программы", true},
    {"SpeedButton5", 32, 5, 30, 30, nullptr, "Шаблон программы", true},
    {"SpeedButton6", 64, 5, 30, 30, nullptr, "Открыть", true},
    {"SpeedButton4", 96, 4, 30, 30, nullptr, "Сохранить файл", true},
    {"SpeedButton3", 128, 4, 30, 30, nullptr, "Сохранить как", true},
    {"SpeedButton9", 168, 4, 30, 30, nullptr, "Настройка", true},
    {"SpeedButton1", 208, 3, 30, 30, nullptr, "Компилировать", true},
    {"SpeedButton8", 240, 5, 30, 30, nullptr, "Компилировать с помощью bat-файла", true},
    {"SpeedButton2", 280, 5, 30, 30, nullptr, "Запустить", true},
    {"SpeedButton11", 312, 4, 30, 30, nullptr, "Запустить", true},
    {"RadioButton1", 352, 3, 28, 19, "С", "Файл СИ", true},
    {"RadioButton2", 352, 20, 44, 19, "С++", "Файл С++", true},
    {"RadioButton3", 400, 3, 30, 19, ".h", "Заголовочный файл", true},
    {"CheckBox1", 440, 3, 72, 19, "Очистить", "Очистить от отладочной информации", true},
    {"CheckBox2", 440, 20, 54, 19, "Сжать", "Сжать программу архиватором upx", true},
    {"Button2", 528, 4, 30, 30, "F+", "Увеличить шрифт", true},
    {"Button3", 560, 4, 30, 30, "F-", "Уменьшить шрифр", true},
    {"Button4", 632, 5, 136, 32, "Из CP866 в UTF8", "Из кодировки CP866 в кодировку UTF8", false},
    {"Button1", 776, 5, 128, 33, "Из CP1251 в UTF8", "Из кодировки CP1251 в кодировку UTF8", false},
    {"SpeedButton7", 912, 8, 30, 30, nullptr, "Компилировать и запустить", false},
};

TEST_F(MainWindowTest, ToolbarControlsStandWhereDesigned)
{
    for (const ToolbarControl& c : kToolbar) {
        // The search starts at Panel1, so a control moved out of the panel counts as lost.
        // QAbstractButton is the common base of push, tool, radio and check buttons, so one lookup
        // serves the whole table.
        auto* control = Form1->Panel1->findChild<QAbstractButton*>(QString::fromLatin1(c.name));
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, c.height)) << c.name;
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.hint)) << c.name;
        // isVisibleTo tells whether the control would be visible if Form1 were, so the result does
        // not depend on the window being on the screen; isVisible() would be false for everything
        // in a hidden window.
        EXPECT_EQ(control->isVisibleTo(Form1), c.visible) << c.name;
        // A row with a caption, such as Button2 with "F+", has its text compared; a row with
        // nullptr, such as SpeedButton10, must have an icon instead, or the button would be blank.
        if (c.caption != nullptr)
            EXPECT_EQ(control->text(), QString::fromUtf8(c.caption)) << c.name;
        else
            EXPECT_FALSE(control->icon().isNull()) << c.name << " has no picture";
    }
    // The choices that stand before the user touches anything: the C++ kind, cleaning on and
    // compressing off.
    EXPECT_TRUE(Form1->RadioButton2->isChecked());
    EXPECT_TRUE(Form1->CheckBox1->isChecked());
    EXPECT_FALSE(Form1->CheckBox2->isChecked());
}

TEST_F(MainWindowTest, PanelsSplitterAndVersionLabelFollowTheWindow)
{
    // A fixed size makes the pixel numbers below repeatable.
    Form1->resize(1380, 555);
    Form1->show();
    // Layout work is delivered as events after show(), so the geometry is read only once these
    // have been handled.
    QApplication::processEvents();
    EXPECT_EQ(Form1->Panel1->height(), 51);
    EXPECT_EQ(Form1->Splitter1->handleWidth(), 5);
    EXPECT_EQ(Form1->StatusBar1->height(), 23);
    EXPECT_EQ(Form1->SynEdit1->parentWidget(), Form1->Panel2);
    // The right edge is compared with the panel's own contents instead of a number, so the check
    // holds for whatever width the panel gets.
    EXPECT_EQ(Form1->Label1->geometry().right(), Form1->Panel1->contentsRect().right());
    EXPECT_EQ(Form1->Label1->geometry().top(), 1);
    EXPECT_EQ(Form1->Label1->height(), 45);
    EXPECT_EQ(Form1->Label1->alignment(), Qt::AlignCenter);

    // Moves the splitter as a drag would, from a panel height of 51 to 90. The label must gain the
    // same 39 pixels, from 45 to 84, and stay at the top and the right edge.
    Form1->Splitter1->setSizes({90, 400});
    QApplication::processEvents();
    EXPECT_EQ(Form1->Panel1->height(), 90);
    EXPECT_EQ(Form1->Label1->geometry().right(), Form1->Panel1->contentsRect().right());
    EXPECT_EQ(Form1->Label1->geometry().top(), 1);
    EXPECT_EQ(Form1->Label1->height(), 84); // docked: it grows with the panel
}

// The menus as they must read: "-" is a separator, otherwise
// "objectName=caption".
QStringList MenuEntries(const QList<QAction*>& actions)
{
    QStringList entries;
    // The order of the list is kept, so one comparison of the result covers names, captions,
    // separators and positions. A separator followed by the exit item gives "-" and
    // "MenuItem23=Выход".
    for (QAction* action : actions)
        entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName() + QLatin1Char('=') + action->text());
    return entries;
}

// Checks the titles first, then the entries of each menu, then the shortcuts that are fixed by
// design. An item added to a menu has to be added to its row here at the same position.
TEST_F(MainWindowTest, MainMenuHasItsItemsInOrder)
{
    const QList<QAction*> menus = Form1->MainMenu1->actions();
    QStringList titles;
    for (QAction* menu : menus)
        titles << menu->text();
    // The six menus of the editor, then the task tests' own menu after all of them.
    EXPECT_EQ(titles, QString::fromUtf8("Файл|Правка|Вставить|Запуск|Сервис|Справка|Тесты").split('|'));

    // Row i belongs to the menu at position i in the title list above. The rows are split at "|",
    // so a caption cannot contain that character. The comparison is exact: the blank at the end of
    // the caption of MenuItem43 counts as well.
    const QStringList expected[] = {
        QString::fromUtf8("MenuItem25=first.cpp|-|MenuItem19=Создать|MenuItem20=Открыть|MenuItem21=Сохранить|"
                          "MenuItem22=Сохранить Как|-|MenuItem23=Выход").split('|'),
        QString::fromUtf8("MenuItem32=Отменить|MenuItem33=Повторить|-|MenuItem34=Вырезать|MenuItem35=Копировать|"
                          "MenuItem36=Вставить|MenuItem38=Удалить|-|MenuItem37=Выделить Все").split('|'),
        QString::fromUtf8("MenuItem44=#include <iostream>|MenuItem47=#include <stdio.h>|-|MenuItem45=using namespace std;|-|"
                          "MenuItem46=Main()|-|MenuItem48=IF|MenuItem49=IF ELSE|-|MenuItem50=FOR|MenuItem51=WHILE|"
                          "MenuItem52=DO WHILE|-|MenuItem53=Одномерный массив").split('|'),
        QString::fromUtf8("MenuItem39=Компилировать|MenuItem40=Компилировать с помощью bat-файла|-|"
                          "MenuItem41=Запустить|MenuItem57=Запустить с помощью bat-файла").split('|'),
        QString::fromUtf8("MenuItem24=Настройки|MenuItem54=Список ключевый слов|-|MenuItem26=Увеличить шрифт|"
                          "MenuItem27=Уменьшить шрифт|-|MenuItem31=Экспорт в HTML|-|"
                          "MenuItem42=Изменить кодировку из CP866 в UTF8|"
                          "MenuItem43=Изменить кодировку из CP1251 в UTF8 ").split('|'),
        QString::fromUtf8("MenuItem29=О программе Zevra|MenuItem30=Автор").split('|'),
        QString::fromUtf8("TestsShowItem=Показать тесты|TestsCheckItem=Проверить на тестах|TestsAddItem=Добавить тест|-|"
                          "TestsFolderItem=Открыть папку тестов").split('|'),
    };
    // Fatal, because the loop below indexes both the menus and the expected rows up to 6.
    ASSERT_EQ(menus.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(MenuEntries(menus[i]->menu()->actions()), expected[i]) << titles.value(i).toStdString();

    // The font shortcuts belong to the numeric keypad. KeypadModifier is part of the key sequence,
    // so Ctrl with the plus of the main keyboard would not compare equal.
    EXPECT_EQ(Form1->MenuItem(QStringLiteral("MenuItem26"))->shortcut(),
              QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus));
    EXPECT_EQ(Form1->MenuItem(QStringLiteral("MenuItem27"))->shortcut(),
              QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus));
    // A key the editor's map leaves free.
    EXPECT_EQ(Form1->MenuItem(QStringLiteral("TestsCheckItem"))->shortcut(), QKeySequence(Qt::Key_F8));
}

TEST_F(MainWindowTest, ContextMenuHasItsItemsInOrder)
{
    // The context menu has objects of its own: cutting is MenuItem3 here and MenuItem34 in the
    // main menu, though both carry the same caption.
    EXPECT_EQ(MenuEntries(Form1->PopupMenu1->actions()),
              QString::fromUtf8("MenuItem3=Вырезать|MenuItem4=Копировать|MenuItem5=Вставить|MenuItem28=Удалить|-|"
                                "MenuItem6=Выделить Всё|-|MenuItem55=Компилировать|"
                                "MenuItem9=Компилировать с помощью bat-файла|-|MenuItem11=Запустить|"
                                "MenuItem56=Запустить с помощью bat-файла|-|MenuItem1=Отменить|MenuItem2=Повторить|-|"
                                "MenuItem12=Остановить программу при закрытии")
                  .split('|'));
    // Separators are let through; each real item needs a picture.
    for (QAction* action : Form1->PopupMenu1->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->objectName().toStdString();
}

// Every button of the toolbar and every item of both menus is triggered
// once; the window hands the handler it would run to the test instead.
TEST_F(MainWindowTest, EveryControlRunsTheHandlerOfItsCommand)
{
    using H = TForm1::Handler;
    // Keyed by control, since several controls share one handler: SpeedButton1, MenuItem39 and
    // MenuItem55 all expect SpeedButton1Click. The numbers of an item and its handler need not
    // agree either, as MenuItem32 expects MenuItem1Click. A new command needs a row for each
    // control that offers it.
    const std::map<std::string, H> expected = {
        {"SpeedButton10", &TForm1::SpeedButton10Click}, {"MenuItem25", &TForm1::SpeedButton10Click},
        {"SpeedButton5", &TForm1::SpeedButton5Click},   {"MenuItem19", &TForm1::SpeedButton5Click},
        {"SpeedButton6", &TForm1::SpeedButton6Click},   {"MenuItem20", &TForm1::SpeedButton6Click},
        {"SpeedButton4", &TForm1::SpeedButton4Click},   {"MenuItem21", &TForm1::SpeedButton4Click},
        {"SpeedButton3", &TForm1::SpeedButton3Click},   {"MenuItem22", &TForm1::SpeedButton3Click},
        {"SpeedButton9", &TForm1::SpeedButton9Click},   {"MenuItem24", &TForm1::SpeedButton9Click},
        {"SpeedButton1", &TForm1::SpeedButton1Click},   {"MenuItem39", &TForm1::SpeedButton1Click},
        {"MenuItem55", &TForm1::SpeedButton1Click},     {"SpeedButton8", &TForm1::SpeedButton8Click},
        {"MenuItem40", &TForm1::SpeedButton8Click},     {"MenuItem9", &TForm1::SpeedButton8Click},
        {"SpeedButton2", &TForm1::SpeedButton2Click},   {"MenuItem41", &TForm1::SpeedButton2Click},
        {"MenuItem11", &TForm1::SpeedButton2Click},     {"SpeedButton11", &TForm1::SpeedButton11Click},
        {"MenuItem57", &TForm1::SpeedButton11Click},    {"MenuItem56", &TForm1::SpeedButton11Click},
        {"SpeedButton7", &TForm1::SpeedButton7Click},   {"Button2", &TForm1::Button2Click},
        {"MenuItem26", &TForm1::Button2Click},          {"Button3", &TForm1::Button3Click},
        {"MenuItem27", &TForm1::Button3Click},          {"Button4", &TForm1::Button4Click},
        {"MenuItem42", &TForm1::Button4Click},          {"Button1", &TForm1::Button1Click},
        {"MenuItem43", &TForm1::Button1Click},          {"MenuItem23", &TForm1::MenuItem23Click},
        {"MenuItem32", &TForm1::MenuItem1Click},        {"MenuItem1", &TForm1::MenuItem1Click},
        {"MenuItem33", &TForm1::MenuItem2Click},        {"MenuItem2", &TForm1::MenuItem2Click},
        {"MenuItem34", &TForm1::MenuItem3Click},        {"MenuItem3", &TForm1::MenuItem3Click},
        {"MenuItem35", &TForm1::MenuItem4Click},        {"MenuItem4", &TForm1::MenuItem4Click},
        {"MenuItem36", &TForm1::MenuItem5Click},        {"MenuItem5", &TForm1::MenuItem5Click},
        {"MenuItem38", &TForm1::MenuItem28Click},       {"MenuItem28", &TForm1::MenuItem28Click},
        {"MenuItem37", &TForm1::MenuItem6Click},        {"MenuItem6", &TForm1::MenuItem6Click},
        {"MenuItem44", &TForm1::MenuItem44Click},       {"MenuItem47", &TForm1::MenuItem47Click},
        {"MenuItem45", &TForm1::MenuItem45Click},       {"MenuItem46", &TForm1::MenuItem46Click},
        {"MenuItem48", &TForm1::MenuItem48Click},       {"MenuItem49", &TForm1::MenuItem49Click},
        {"MenuItem50", &TForm1::MenuItem50Click},       {"MenuItem51", &TForm1::MenuItem51Click},
        {"MenuItem52", &TForm1::MenuItem52Click},       {"MenuItem53", &TForm1::MenuItem53Click},
        {"MenuItem54", &TForm1::MenuItem54Click},       {"MenuItem31", &TForm1::MenuItem31Click},
        {"MenuItem29", &TForm1::MenuItem29Click},       {"MenuItem30", &TForm1::MenuItem30Click},
        {"MenuItem12", &TForm1::MenuItem12Click},
        {"TestsShowItem", &TForm1::TestsShowClick},     {"TestsCheckItem", &TForm1::TestsCheckClick},
        {"TestsAddItem", &TForm1::TestsAddClick},       {"TestsFolderItem", &TForm1::TestsFolderClick},
    };

    // The runner writes into this vector by reference. It is cleared before each control is
    // triggered, so what it holds afterwards comes from that control alone.
    std::vector<H> ran;
    Form1->SetCommandRunner([&ran](H handler) { ran.push_back(handler); });

    // Pairs each control's name with the way to trigger it, so that buttons, which are clicked,
    // and menu items, which are triggered, go through the same loop.
    std::vector<std::pair<std::string, std::function<void()>>> controls;
    // The buttons are gathered from the panel and not from the table, so a button added to the
    // toolbar is tested without being listed here. Hidden buttons are included, since click()
    // works on them too.
    for (QAbstractButton* button : Form1->Panel1->findChildren<QAbstractButton*>())
        controls.emplace_back(button->objectName().toStdString(), [button] { button->click(); });
    // The context menu's items come first, then those of each main menu in turn; they all end up
    // in one list.
    QList<QAction*> items = Form1->PopupMenu1->actions();
    for (QAction* menu : Form1->MainMenu1->actions())
        items += menu->menu()->actions();
    for (QAction* item : items)
        if (!item->isSeparator())
            controls.emplace_back(item->objectName().toStdString(), [item] { item->trigger(); });

    std::set<std::string> seen;
    for (const auto& [control, trigger] : controls) {
        // insert() reports false for a name that is already in the set. Two controls with one name
        // could not be told apart in the table of handlers.
        EXPECT_TRUE(seen.insert(control).second) << control << " stands twice";
        ran.clear();
        trigger();
        const auto wanted = expected.find(control);
        // The radio buttons and check boxes of the toolbar have no row in the table. They are
        // clicked all the same, and must not run a command.
        if (wanted == expected.end()) {
            EXPECT_TRUE(ran.empty()) << control << " runs a command it should not";
            continue;
        }
        // Fatal, because front() of an empty vector is undefined. A count of 0 means a control
        // that is disabled or not connected, a count of 2 one that is connected twice.
        ASSERT_EQ(ran.size(), 1u) << control << " runs " << ran.size() << " handlers";
        EXPECT_TRUE(ran.front() == wanted->second) << control << " runs the wrong handler";
    }
    // The opposite direction: the loop above finds controls that do too much or the wrong thing,
    // this one finds rows of the table whose control no longer exists.
    for (const auto& [control, handler] : expected)
        EXPECT_TRUE(seen.count(control)) << control << " is missing";

    // With the runner gone the handlers run again.
    Form1->SetCommandRunner({});
    // Emptied so that the last check can tell whether the removed recorder still receives
    // anything.
    ran.clear();
    // The size is compared with its value just before the click, so the check does not rest on a
    // certain starting size.
    const int points = Form1->EditorFontPoints();
    Form1->Button2->click();
    EXPECT_EQ(Form1->EditorFontPoints(), points + 1);
    EXPECT_TRUE(ran.empty());
}

TEST_F(MainWindowTest, CutCopyAndDeleteWithoutSelectionLeaveTextAndClipboardAlone)
{
    // A known text on the clipboard, so that a command that overwrites or empties it is noticed.
    QApplication::clipboard()->setText(QStringLiteral("на буфере"));
    Form1->SynEdit1->setText(QStringLiteral("int a;"));
    // Cut, copy and delete, first from the main menu and then from the context menu. A delete that
    // took the character at the caret, as the Delete key does, would show up in the text.
    for (const char* item : {"MenuItem34", "MenuItem35", "MenuItem38", "MenuItem3", "MenuItem4", "MenuItem28"}) {
        Form1->MenuItem(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(Form1->SynEdit1->text(), QStringLiteral("int a;")) << item;
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("на буфере")) << item;
    }
}

// One running story: each step works on the text, caret and clipboard that the step before left,
// so the steps cannot be reordered or dropped one by one.
TEST_F(MainWindowTest, EditCommandsWorkOnTheSelection)
{
    QsciScintilla* editor = Form1->SynEdit1;
    editor->setText(QStringLiteral("один два"));
    // The arguments are line and index of the start, then of the end. Indexes count characters and
    // not bytes, so 0 to 4 is "один" although each of its letters takes two bytes in UTF-8.
    editor->setSelection(0, 0, 0, 4);
    Form1->MenuItem(QStringLiteral("MenuItem35"))->trigger(); // copy
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("один"));

    editor->setSelection(0, 5, 0, 8);
    // Replaces the copied word, so that a delete that worked like a cut would be seen: the
    // clipboard would then hold "два".
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    Form1->MenuItem(QStringLiteral("MenuItem38"))->trigger(); // delete
    EXPECT_EQ(editor->text(), QStringLiteral("один "));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));

    // Only "один " is left now, so cutting the first four characters leaves the single blank.
    editor->setSelection(0, 0, 0, 4);
    Form1->MenuItem(QStringLiteral("MenuItem34"))->trigger(); // cut
    EXPECT_EQ(editor->text(), QStringLiteral(" "));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("один"));

    // The cut left the caret at the start of the line, so the word goes in before the blank.
    Form1->MenuItem(QStringLiteral("MenuItem36"))->trigger(); // paste
    EXPECT_EQ(editor->text(), QStringLiteral("один "));
    // Only the paste is taken back. If it shared an undo step with the cut, the text would already
    // read "один " here.
    Form1->MenuItem(QStringLiteral("MenuItem32"))->trigger(); // undo
    EXPECT_EQ(editor->text(), QStringLiteral(" "));
    Form1->MenuItem(QStringLiteral("MenuItem33"))->trigger(); // redo
    EXPECT_EQ(editor->text(), QStringLiteral("один "));

    Form1->MenuItem(QStringLiteral("MenuItem37"))->trigger(); // select all
    EXPECT_EQ(editor->selectedText(), QStringLiteral("один "));
}

TEST_F(MainWindowTest, PasteOfMultipleLinesIsNeverAColumnBlock)
{
    QsciScintilla* editor = Form1->SynEdit1;
    editor->setText(QStringLiteral("ab\ncd"));
    // The caret stands between "a" and "b", where the two ways of pasting differ: as plain text
    // the result is "a1", "2b", "cd", while a column block would give "a1b" and "c2d".
    editor->setCursorPosition(0, 1);
    QApplication::clipboard()->setText(QStringLiteral("1\n2"));
    Form1->MenuItem(QStringLiteral("MenuItem5"))->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("a1\n2b\ncd"));

    // With nothing on the clipboard the paste must leave the text as it is.
    QApplication::clipboard()->clear();
    Form1->MenuItem(QStringLiteral("MenuItem5"))->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("a1\n2b\ncd"));
}

TEST_F(MainWindowTest, FontCommandsCountPointsWithoutLimit)
{
    // The count goes from 12 down to 0 by twelve clicks, then to -1 by the menu. Forty clicks up
    // make 39 and the menu item makes 40. A count that stopped at 0 or 1 would end higher, because
    // the steps below it would be lost.
    EXPECT_EQ(Form1->EditorFontPoints(), 12);
    for (int i = 0; i < 12; ++i)
        Form1->Button3->click();
    EXPECT_EQ(Form1->EditorFontPoints(), 0);
    Form1->MenuItem(QStringLiteral("MenuItem27"))->trigger();
    EXPECT_EQ(Form1->EditorFontPoints(), -1);
    for (int i = 0; i < 40; ++i)
        Form1->Button2->click();
    Form1->MenuItem(QStringLiteral("MenuItem26"))->trigger();
    EXPECT_EQ(Form1->EditorFontPoints(), 40);
}

// The program's file dialogs are the system's own where it offers them;
// only this test binary asks Qt for its own, to answer them.
TEST_F(MainWindowTest, FileDialogsAreTheSystemsOwn)
{
    Start();
    // Plain pointers borrowed from the forms, which keep the ownership.
    const std::vector<QFileDialog*> dialogs{Form1->OpenDialog1.get(), Form1->SaveDialog1.get(), Form1->SaveDialog_html.get(),
                                            Form2->SelectDirectoryDialog1.get()};
    for (QFileDialog* dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // The option belongs to one dialog and would turn the system's dialog off in the program
        // itself, so it must be unset on each of them. The attribute checked below applies to the
        // whole application.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    }
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}

TEST_F(MainWindowTest, ExitAsksAboutUnsavedTextAndClosesAtOnceWithout)
{
    Form1->show();
    // Text put in with setText counts as loaded and not as edited, so leaving must raise no
    // question.
    Form1->SynEdit1->setText(QStringLiteral("загружено"));
    Form1->MenuItem(QStringLiteral("MenuItem23"))->trigger();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(questions->questions.isEmpty());

    // The first exit hid the window, so it has to be shown again before the second half can see
    // whether it stays open.
    Form1->show();
    Form1->SynEdit1->insert(QStringLiteral("не сохранено "));
    // The answers are used in order, one for each exit: Cancel keeps the window open with its
    // text, No closes it. Two exits must therefore have asked exactly two questions.
    questions->answers = {Ui::Answer::Cancel, Ui::Answer::No};
    Form1->MenuItem(QStringLiteral("MenuItem23"))->trigger();
    EXPECT_TRUE(Form1->isVisible());
    Form1->MenuItem(QStringLiteral("MenuItem23"))->trigger();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(questions->questions.size(), 2);
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(MainWindowTest, WindowCommandsShowTheirWindowModally)
{
    // The forms have different types; the casts bring them to one pointer type that can be stored
    // in a table and compared with the dialog that appeared.
    const std::pair<const char*, QWidget*> commands[] = {
        {"MenuItem24", static_cast<QWidget*>(Form2)},
        {"MenuItem54", static_cast<QWidget*>(Form4)},
        {"MenuItem29", static_cast<QWidget*>(Form5)},
        {"MenuItem30", static_cast<QWidget*>(Form6)},
    };
    for (const auto& [item, window] : commands) {
        QWidget* shown = nullptr;
        // Has to be arranged before the trigger: a modal window keeps control until it is closed,
        // so nothing after trigger() could close it.
        TestSupport::WhenDialogShown([&shown](QDialog* dialog) {
            shown = dialog;
            dialog->close();
        });
        Form1->MenuItem(QString::fromLatin1(item))->trigger();
        // If no dialog came up, shown is still null and the comparison fails.
        EXPECT_EQ(shown, window) << item;
        EXPECT_FALSE(window->isVisible()) << item;
    }
}

} // namespace
