// The main window's commands: the toolbar, the main menu and the editor's
// context menu, each described once in a table below. The controls are built
// from the tables, and the same tables say which handler each control runs.
#include "ui/forms/Unit1.h"

#include "ui/widgets/ErrorGuard.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/MenuIconStyle.h"
#include "ui/widgets/Placing.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QKeyCombination>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <span>
#include <type_traits>
#include <variant>

namespace {

using Handler = TForm1::Handler;

// The icon buttons in kToolbar are 30 by 30, so a 25-pixel picture leaves 5 pixels in each
// direction for the button's edge.
constexpr int kToolbarIconSize = 25;
constexpr int kMenuIconSize = 20;

// ---------------------------------------------------------------------------
// The toolbar, in the order the controls are created. An icon button shows
// its picture and has no caption; the kind radios and the check boxes run no
// command.

using ToolbarMember = std::variant<QToolButton* TForm1::*, QPushButton* TForm1::*, QRadioButton* TForm1::*,
                                   QCheckBox* TForm1::*>;

// One row of the toolbar table. BuildToolbar turns it into a widget, and CommandRoutes later pairs
// its name with its handler, so a new button needs just a TForm1 field and a row here.
struct ToolbarControl {
    // The TForm1 field that receives the widget. The pointer's type also decides which class
    // BuildToolbar creates, so no separate type column is needed.
    ToolbarMember member;
    const char* name;
    // Pixels within Panel1, the parent of the controls. For example, SpeedButton10 covers 0 to 30
    // and SpeedButton5 starts at 32, which leaves a gap of 2.
    int left, top, width, height;
    const char* caption; // nullptr: an icon button
    const char* picture; // nullptr: no picture
    const char* hint;
    Handler handler;     // nullptr: no command
    // A control with false here is still created, stored in its field and connected to its
    // handler; it is just not shown.
    bool visible;
};

// ConnectHandlers finds a button again by the name given here, after looking for a menu action of
// that name. A name must therefore be unique among the toolbar rows and must not match a menu
// entry's name.
const ToolbarControl kToolbar[] = {
    {&TForm1::SpeedButton10, "SpeedButton10", 0, 5, 30, 30, nullptr, "sample", "Шаблон программы", &TForm1::SpeedButton10Click, true},
    {&TForm1::SpeedButton5, "SpeedButton5", 32, 5, 30, 30, nullptr, "new", "Шаблон программы", &TForm1::SpeedButton5Click, true},
    {&TForm1::SpeedButton6, "SpeedButton6", 64, 5, 30, 30, nullptr, "open", "Открыть", &TForm1::SpeedButton6Click, true},
    {&TForm1::SpeedButton4, "SpeedButton4", 96, 4, 30, 30, nullptr, "save", "Сохранить файл", &TForm1::SpeedButton4Click, true},
    {&TForm1::SpeedButton3, "SpeedButton3", 128, 4, 30, 30, nullptr, "saveas", "Сохранить как", &TForm1::SpeedButton3Click, true},
    {&TForm1::SpeedButton9, "SpeedButton9", 168, 4, 30, 30, nullptr, "settings", "Настройка", &TForm1::SpeedButton9Click, true},
    {&TForm1::SpeedButton1, "SpeedButton1", 208, 3, 30, 30, nullptr, "compile", "Компилировать", &TForm1::SpeedButton1Click, true},
    {&TForm1::SpeedButton8, "SpeedButton8", 240, 5, 30, 30, nullptr, "compile_bat", "Компилировать с помощью bat-файла", &TForm1::SpeedButton8Click, true},
    {&TForm1::SpeedButton2, "SpeedButton2", 280, 5, 30, 30, nullptr, "run", "Запустить", &TForm1::SpeedButton2Click, true},
    {&TForm1::SpeedButton11, "SpeedButton11", 312, 4, 30, 30, nullptr, "run_bat", "Запустить", &TForm1::SpeedButton11Click, true},
    {&TForm1::RadioButton1, "RadioButton1", 352, 3, 28, 19, "С", nullptr, "Файл СИ", nullptr, true},
    {&TForm1::RadioButton2, "RadioButton2", 352, 20, 44, 19, "С++", nullptr, "Файл С++", nullptr, true},
    {&TForm1::RadioButton3, "RadioButton3", 400, 3, 30, 19, ".h", nullptr, "Заголовочный файл", nullptr, true},
    {&TForm1::CheckBox1, "CheckBox1", 440, 3, 72, 19, "Очистить", nullptr, "Очистить от отладочной информации", nullptr, true},
    {&TForm1::CheckBox2, "CheckBox2", 440, 20, 54, 19, "Сжать", nullptr, "Сжать программу архиватором upx", nullptr, true},
    {&TForm1::Button2, "Button2", 528, 4, 30, 30, "F+", nullptr, "Увеличить шрифт", &TForm1::Button2Click, true},
    {&TForm1::Button3, "Button3", 560, 4, 30, 30, "F-", nullptr, "Уменьшить шрифр", &TForm1::Button3Click, true},
    {&TForm1::Button4, "Button4", 632, 5, 136, 32, "Из CP866 в UTF8", nullptr, "Из кодировки CP866 в кодировку UTF8", &TForm1::Button4Click, false},
    {&TForm1::Button1, "Button1", 776, 5, 128, 33, "Из CP1251 в UTF8", nullptr, "Из кодировки CP1251 в кодировку UTF8", &TForm1::Button1Click, false},
    {&TForm1::SpeedButton7, "SpeedButton7", 912, 8, 30, 30, nullptr, "compile_run", "Компилировать и запустить", &TForm1::SpeedButton7Click, false},
};

// ---------------------------------------------------------------------------
// The menus. An entry without a name is a separator.

struct MenuEntry {
    // Key of the action in menuItems_, so it must be unique across all the menu tables, even where
    // two menus offer the same command.
    const char* name;
    const char* caption;
    const char* picture;
    Handler handler;
    // The default means no shortcut. BuildMainMenu alone reads this field; a shortcut set in
    // kContextMenu would have no effect.
    QKeyCombination shortcut = QKeyCombination();
};

// FillMenu and CommandRoutes recognise a separator by its null name, so the one never passes it to
// AddMenuItem and the other gives it no route.
constexpr MenuEntry kSeparator{nullptr, nullptr, nullptr, nullptr};

// These entries share their handlers with the toolbar buttons, except for MenuItem23, which has no
// button.
const MenuEntry kFileMenu[] = {
    {"MenuItem25", "first.cpp", "sample", &TForm1::SpeedButton10Click},
    kSeparator,
    {"MenuItem19", "Создать", "new", &TForm1::SpeedButton5Click},
    {"MenuItem20", "Открыть", "open", &TForm1::SpeedButton6Click},
    {"MenuItem21", "Сохранить", "save", &TForm1::SpeedButton4Click},
    {"MenuItem22", "Сохранить Как", "saveas", &TForm1::SpeedButton3Click},
    kSeparator,
    {"MenuItem23", "Выход", "exit", &TForm1::MenuItem23Click},
};

// The handlers are named after the context menu's items, not after these: MenuItem32 runs
// MenuItem1Click, MenuItem38 runs MenuItem28Click. Take the handler from the table rather than
// deriving it from the item's number.
const MenuEntry kEditMenu[] = {
    {"MenuItem32", "Отменить", "undo", &TForm1::MenuItem1Click},
    {"MenuItem33", "Повторить", "redo", &TForm1::MenuItem2Click},
    kSeparator,
    {"MenuItem34", "Вырезать", "cut", &TForm1::MenuItem3Click},
    {"MenuItem35", "Копировать", "copy", &TForm1::MenuItem4Click},
    {"MenuItem36", "Вставить", "paste", &TForm1::MenuItem5Click},
    {"MenuItem38", "Удалить", "delete", &TForm1::MenuItem28Click},
    kSeparator,
    {"MenuItem37", "Выделить Все", "selectall", &TForm1::MenuItem6Click},
};

const MenuEntry kInsertMenu[] = {
    {"MenuItem44", "#include <iostream>", "snippet", &TForm1::MenuItem44Click},
    {"MenuItem47", "#include <stdio.h>", "snippet", &TForm1::MenuItem47Click},
    kSeparator,
    {"MenuItem45", "using namespace std;", "snippet", &TForm1::MenuItem45Click},
    kSeparator,
    {"MenuItem46", "Main()", "snippet", &TForm1::MenuItem46Click},
    kSeparator,
    {"MenuItem48", "IF", "snippet", &TForm1::MenuItem48Click},
    {"MenuItem49", "IF ELSE", "snippet", &TForm1::MenuItem49Click},
    kSeparator,
    {"MenuItem50", "FOR", "snippet", &TForm1::MenuItem50Click},
    {"MenuItem51", "WHILE", "snippet", &TForm1::MenuItem51Click},
    {"MenuItem52", "DO WHILE", "snippet", &TForm1::MenuItem52Click},
    kSeparator,
    {"MenuItem53", "Одномерный массив", "snippet", &TForm1::MenuItem53Click},
};

const MenuEntry kRunMenu[] = {
    {"MenuItem39", "Компилировать", "compile", &TForm1::SpeedButton1Click},
    {"MenuItem40", "Компилировать с помощью bat-файла", "compile_bat", &TForm1::SpeedButton8Click},
    kSeparator,
    {"MenuItem41", "Запустить", "run", &TForm1::SpeedButton2Click},
    {"MenuItem57", "Запустить с помощью bat-файла", "run_bat", &TForm1::SpeedButton11Click},
};

// The two font shortcuts include KeypadModifier, so they stand for Ctrl with the plus and minus
// keys of the numeric keypad.
const MenuEntry kServiceMenu[] = {
    {"MenuItem24", "Настройки", "settings", &TForm1::SpeedButton9Click},
    {"MenuItem54", "Список ключевый слов", "keywords", &TForm1::MenuItem54Click},
    kSeparator,
    {"MenuItem26", "Увеличить шрифт", "font_bigger", &TForm1::Button2Click,
     Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus},
    {"MenuItem27", "Уменьшить шрифт", "font_smaller", &TForm1::Button3Click,
     Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus},
    kSeparator,
    {"MenuItem31", "Экспорт в HTML", "export_html", &TForm1::MenuItem31Click},
    kSeparator,
    {"MenuItem42", "Изменить кодировку из CP866 в UTF8", "codepage", &TForm1::Button4Click},
    {"MenuItem43", "Изменить кодировку из CP1251 в UTF8 ", "codepage", &TForm1::Button1Click},
};

const MenuEntry kHelpMenu[] = {
    {"MenuItem29", "О программе Zevra", "about", &TForm1::MenuItem29Click},
    {"MenuItem30", "Автор", "author", &TForm1::MenuItem30Click},
};

// The task tests' own menu, after all the others.
const MenuEntry kTestsMenu[] = {
    {"TestsShowItem", "Показать тесты", "keywords", &TForm1::TestsShowClick},
    {"TestsCheckItem", "Проверить на тестах", "compile_run", &TForm1::TestsCheckClick, Qt::Key_F8},
    {"TestsAddItem", "Добавить тест", "new", &TForm1::TestsAddClick},
    kSeparator,
    {"TestsFolderItem", "Открыть папку тестов", "open", &TForm1::TestsFolderClick},
};

struct Menu {
    const char* caption;
    // A view of one of the tables above, not a copy; it stays valid because those arrays live as
    // long as the program.
    std::span<const MenuEntry> entries;
};

// The order here is the order of the titles in the menu bar and of the menus' routes in
// CommandRoutes.
const Menu kMainMenu[] = {
    {"Файл", kFileMenu},   {"Правка", kEditMenu}, {"Вставить", kInsertMenu},
    {"Запуск", kRunMenu}, {"Сервис", kServiceMenu}, {"Справка", kHelpMenu},
    {"Тесты", kTestsMenu},
};

// Kept out of kMainMenu because it has no title in the menu bar; BuildPopupMenu and CommandRoutes
// each name it separately. Commands repeated from the main menu carry names of their own: Compile
// is MenuItem39 there and MenuItem55 here.
const MenuEntry kContextMenu[] = {
    {"MenuItem3", "Вырезать", "cut", &TForm1::MenuItem3Click},
    {"MenuItem4", "Копировать", "copy", &TForm1::MenuItem4Click},
    {"MenuItem5", "Вставить", "paste", &TForm1::MenuItem5Click},
    {"MenuItem28", "Удалить", "delete", &TForm1::MenuItem28Click},
    kSeparator,
    {"MenuItem6", "Выделить Всё", "selectall", &TForm1::MenuItem6Click},
    kSeparator,
    {"MenuItem55", "Компилировать", "compile", &TForm1::SpeedButton1Click},
    {"MenuItem9", "Компилировать с помощью bat-файла", "compile_bat", &TForm1::SpeedButton8Click},
    kSeparator,
    {"MenuItem11", "Запустить", "run", &TForm1::SpeedButton2Click},
    {"MenuItem56", "Запустить с помощью bat-файла", "run_bat", &TForm1::SpeedButton11Click},
    kSeparator,
    {"MenuItem1", "Отменить", "undo", &TForm1::MenuItem1Click},
    {"MenuItem2", "Повторить", "redo", &TForm1::MenuItem2Click},
    kSeparator,
    {"MenuItem12", "Остановить программу при закрытии", "stop_close", &TForm1::MenuItem12Click},
};

} // namespace

// ---------------------------------------------------------------------------
// Building

void TForm1::BuildToolbar()
{
    Panel1 = Ui::Named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setMinimumHeight(1);
    // From here on Panel1's events pass through TForm1::eventFilter first. Adding the controls
    // below already causes such events while Label1 is still null, so the filter must cope with
    // that.
    Panel1->installEventFilter(this);

    for (const ToolbarControl& c : kToolbar) {
        // The lambda is compiled once for each pointer type in the variant. For SpeedButton10 the
        // expression this->*member is a QToolButton*&; stripping the reference and then the
        // pointer gives QToolButton, the class to create.
        std::visit(
            [this, &c](auto TForm1::*member) {
                using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                auto* control = Ui::Place(new Control(Panel1), c.name, c.left, c.top, c.width, c.height,
                                          Ui::ToQString(c.hint));
                if (c.caption != nullptr)
                    control->setText(Ui::ToQString(c.caption));
                if (c.picture != nullptr) {
                    control->setIcon(Ui::ZevraIcon(Ui::ToQString(c.picture)));
                    control->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
                }
                // Has to be if constexpr: QPushButton, QRadioButton and QCheckBox have no
                // setAutoRaise, so an ordinary if would not compile for them.
                if constexpr (std::is_same_v<Control, QToolButton>)
                    control->setAutoRaise(true);
                // Just the hidden case needs a call: children appear together with their parent,
                // but one that was hidden explicitly stays hidden.
                if (!c.visible)
                    control->setVisible(false);
                // Fills the field the row names. The lines after the loop, and other methods,
                // reach the controls through these fields, which are null until now.
                this->*member = control;
            },
            c.member);
    }
    // The start-up kind is C++. Radio buttons with the same parent exclude each other, so checking
    // this one is enough to keep the other two off.
    RadioButton2->setChecked(true);
    // Stripping starts switched on, while CheckBox2, compression, keeps Qt's unchecked default.
    CheckBox1->setChecked(true);
    // Has to follow the loop, since findChildren sees just the widgets that exist at this moment;
    // a control added later would need its own setFocusPolicy.
    for (QWidget* control : Panel1->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus); // the toolbar never takes the focus from the editor

    // The text is a placeholder. The label must exist before PlaceVersionLabel is called below.
    Label1 = Ui::Named(new QLabel(QStringLiteral("Label1"), Panel1), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    PlaceVersionLabel();
}

namespace {

// The entries of one menu table, in order, into menu.
template <class AddItem>
void FillMenu(QMenu* menu, std::span<const MenuEntry> entries, AddItem addItem)
{
    Ui::SetMenuIconSize(menu, kMenuIconSize);
    // Both menu builders share this loop and differ in addItem: the main menu's version also sets
    // shortcuts, the context menu's does not.
    for (const MenuEntry& entry : entries) {
        if (entry.name == nullptr)
            menu->addSeparator();
        else
            addItem(entry);
    }
}

} // namespace

// Creates the action, appends it to menu and records it under its name for MenuItem. The window is
// the action's parent, so the window owns it and the menu merely shows it. With a repeated name
// the later action would replace the earlier one in the map and receive the routes of both,
// leaving the earlier one without a handler.
QAction* TForm1::AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& icon)
{
    auto* action = Ui::Named(new QAction(Ui::ZevraIcon(icon), caption, this), name);
    // Set on the action itself, this overrides an application or platform default that hides icons
    // in menus.
    action->setIconVisibleInMenu(true);
    menu->addAction(action);
    menuItems_[action->objectName()] = action;
    return action;
}

// Builds the menu bar from kMainMenu. The actions do nothing yet: ConnectHandlers attaches the
// commands and must run later.
void TForm1::BuildMainMenu()
{
    // QMainWindow creates its menu bar on the first call of menuBar() and owns it.
    MainMenu1 = Ui::Named(menuBar(), "MainMenu1");
    for (const Menu& table : kMainMenu) {
        QMenu* menu = MainMenu1->addMenu(Ui::ToQString(table.caption));
        FillMenu(menu, table.entries, [this, menu](const MenuEntry& entry) {
            QAction* action = AddMenuItem(menu, entry.name, Ui::ToQString(entry.caption), Ui::ToQString(entry.picture));
            if (entry.shortcut != QKeyCombination())
                action->setShortcut(QKeySequence(entry.shortcut));
        });
    }
}

// Needs SynEdit1 to exist already, because the last two statements attach the menu to it.
void TForm1::BuildPopupMenu()
{
    PopupMenu1 = Ui::Named(new QMenu(this), "PopupMenu1");
    FillMenu(PopupMenu1, kContextMenu, [this](const MenuEntry& entry) {
        AddMenuItem(PopupMenu1, entry.name, Ui::ToQString(entry.caption), Ui::ToQString(entry.picture));
    });

    // With this policy Qt emits customContextMenuRequested instead of letting the editor open a
    // context menu of its own.
    SynEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a local point, while popup expects screen coordinates. Unlike exec, popup
    // returns at once, and the chosen action arrives through its triggered signal.
    connect(SynEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(SynEdit1->mapToGlobal(at)); });
}

// Uses find rather than operator[], which would insert a null entry for an unknown name.
// ConnectHandlers relies on the null result to tell toolbar buttons from menu actions.
QAction* TForm1::MenuItem(const QString& name) const
{
    const auto found = menuItems_.find(name);
    return found == menuItems_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------
// Routes

const std::vector<TForm1::CommandRoute>& TForm1::CommandRoutes()
{
    // Built on the first call and kept for the program's lifetime, so the returned reference stays
    // valid. The order is toolbar, main menu, context menu.
    static const std::vector<CommandRoute> routes = [] {
        std::vector<CommandRoute> all;
        // Rows without a handler are left out: of the 20 toolbar rows, the three kind radios and
        // two check boxes drop out and 15 routes remain.
        for (const ToolbarControl& c : kToolbar)
            if (c.handler != nullptr)
                all.push_back({c.name, c.handler});
        auto addMenu = [&all](std::span<const MenuEntry> entries) {
            for (const MenuEntry& entry : entries)
                if (entry.name != nullptr)
                    all.push_back({entry.name, entry.handler});
        };
        for (const Menu& menu : kMainMenu)
            addMenu(menu.entries);
        addMenu(kContextMenu);
        return all;
    }();
    return routes;
}

// Must run once, after the toolbar and both menus are built, since it looks the controls up by
// name; a second run would make each click run its command twice. Several controls may lead to one
// handler: SpeedButton1, MenuItem39 and MenuItem55 all run SpeedButton1Click.
void TForm1::ConnectHandlers()
{
    for (const CommandRoute& route : CommandRoutes()) {
        const Handler handler = route.handler;
        // Goes through RunCommand instead of calling the handler directly, so the runner is looked
        // up at each click and SetCommandRunner works on controls that are already connected.
        const auto run = [this, handler] { RunCommand(handler); };
        const QString name = QString::fromLatin1(route.control);
        // A name missing from menuItems_ is taken to be a toolbar button, searched for among
        // Panel1's children. Shortcuts need no route of their own, because they fire the same
        // triggered signal as a click on the item.
        if (QAction* action = MenuItem(name))
            Ui::ConnectGuarded(action, &QAction::triggered, this, run);
        else
            Ui::ConnectGuarded(Panel1->findChild<QAbstractButton*>(name), &QAbstractButton::clicked, this, run);
    }
}

void TForm1::RunCommand(Handler handler)
{
    // An empty std::function tests as false, so without a runner the handler is called on this
    // window.
    if (commandRunner_)
        commandRunner_(handler);
    else
        (this->*handler)();
}

void TForm1::SetCommandRunner(std::function<void(Handler)> runner)
{
    commandRunner_ = std::move(runner);
}
