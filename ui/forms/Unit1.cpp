#include "ui/forms/Unit1.h"

#include "base/Errors.h"
#include "core/ConfigFolder.h"
#include "core/GccIni.h"
#include "core/KeywordFile.h"
#include "core/PathRules.h"
#include "platform/FileSystem.h"
#include "platform/PlatformConstants.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/editor/EditorSetup.h"
#include "ui/widgets/ErrorGuard.h"
#include "ui/editor/HtmlExporter.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/MenuIconStyle.h"
#include "ui/widgets/PerUserFolder.h"
#include "ui/widgets/Placing.h"
#include "ui/editor/SynCompletion.h"
#include "ui/widgets/TextConversion.h"
#include "ui/forms/Unit1Export.h"
#include "ui/forms/Unit2.h"
#include "ui/forms/Unit4.h"
#include "ui/forms/Unit5.h"
#include "ui/forms/Unit6.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm4* Form4 = nullptr;

namespace {

constexpr int kToolbarHeight = 51;
constexpr int kSplitterWidth = 5;
constexpr int kStatusBarHeight = 23;
constexpr int kToolbarIconSize = 25;
constexpr int kMenuIconSize = 20;

} // namespace

TForm1::TForm1(Routines::ProgramState& state, const QString& exePath, const QStringList& arguments)
    : QMainWindow(nullptr)
    , state_(state)
    , exePath_(exePath)
    , arguments_(arguments)
    , editorFontPoints_(Ui::kEditorStartPoints)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Talvenor"));
    setWindowIcon(Ui::ZevraIcon(QStringLiteral("zevra")));
    resize(1380, 530 + 25); // the designed client area plus the menu bar

    BuildToolbar();
    BuildEditorPanel();

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(kSplitterWidth);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kToolbarHeight, 530 - kToolbarHeight - kSplitterWidth});
    Splitter1->handle(1)->setCursor(Qt::SizeVerCursor);
    setCentralWidget(Splitter1);

    BuildMainMenu();
    BuildPopupMenu();
    BuildDialogs();
    ProcessUTF8_1 = new Ui::ConsoleProcessComponent(state_, this);
    SynExporterHTML1 = Ui::NewSynExporterHTML1(SynCppSyn1, this);
    ConnectHandlers();
    ConnectSessionEnd();
}

TForm1::~TForm1() = default;

void TForm1::BuildToolbar()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setMinimumHeight(1);
    Panel1->installEventFilter(this);

    auto iconButton = [this](const char* name, int left, int top, const QString& hint, const QString& icon) {
        auto* button = Ui::Place(new QToolButton(Panel1), name, left, top, 30, 30, hint);
        button->setAutoRaise(true);
        button->setIcon(Ui::ZevraIcon(icon));
        button->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
        return button;
    };
    SpeedButton10 = iconButton("SpeedButton10", 0, 5, QStringLiteral("Шаблон программы"), QStringLiteral("sample"));
    SpeedButton5 = iconButton("SpeedButton5", 32, 5, QStringLiteral("Шаблон программы"), QStringLiteral("new"));
    SpeedButton6 = iconButton("SpeedButton6", 64, 5, QStringLiteral("Открыть"), QStringLiteral("open"));
    SpeedButton4 = iconButton("SpeedButton4", 96, 4, QStringLiteral("Сохранить файл"), QStringLiteral("save"));
    SpeedButton3 = iconButton("SpeedButton3", 128, 4, QStringLiteral("Сохранить как"), QStringLiteral("saveas"));
    SpeedButton9 = iconButton("SpeedButton9", 168, 4, QStringLiteral("Настройка"), QStringLiteral("settings"));
    SpeedButton1 = iconButton("SpeedButton1", 208, 3, QStringLiteral("Компилировать"), QStringLiteral("compile"));
    SpeedButton8 = iconButton("SpeedButton8", 240, 5, QStringLiteral("Компилировать с помощью bat-файла"), QStringLiteral("compile_bat"));
    SpeedButton2 = iconButton("SpeedButton2", 280, 5, QStringLiteral("Запустить"), QStringLiteral("run"));
    SpeedButton11 = iconButton("SpeedButton11", 312, 4, QStringLiteral("Запустить"), QStringLiteral("run_bat"));

    RadioButton1 = Ui::Place(new QRadioButton(QStringLiteral("С"), Panel1), "RadioButton1", 352, 3, 28, 19, QStringLiteral("Файл СИ"));
    RadioButton2 = Ui::Place(new QRadioButton(QStringLiteral("С++"), Panel1), "RadioButton2", 352, 20, 44, 19, QStringLiteral("Файл С++"));
    RadioButton3 = Ui::Place(new QRadioButton(QStringLiteral(".h"), Panel1), "RadioButton3", 400, 3, 30, 19, QStringLiteral("Заголовочный файл"));
    RadioButton2->setChecked(true);

    CheckBox1 = Ui::Place(new QCheckBox(QStringLiteral("Очистить"), Panel1), "CheckBox1", 440, 3, 72, 19, QStringLiteral("Очистить от отладочной информации"));
    CheckBox1->setChecked(true);
    CheckBox2 = Ui::Place(new QCheckBox(QStringLiteral("Сжать"), Panel1), "CheckBox2", 440, 20, 54, 19, QStringLiteral("Сжать программу архиватором upx"));

    Button2 = Ui::Place(new QPushButton(QStringLiteral("F+"), Panel1), "Button2", 528, 4, 30, 30, QStringLiteral("Увеличить шрифт"));
    Button3 = Ui::Place(new QPushButton(QStringLiteral("F-"), Panel1), "Button3", 560, 4, 30, 30, QStringLiteral("Уменьшить шрифр"));
    Button4 = Ui::Place(new QPushButton(QStringLiteral("Из CP866 в UTF8"), Panel1), "Button4", 632, 5, 136, 32, QStringLiteral("Из кодировки CP866 в кодировку UTF8"));
    Button1 = Ui::Place(new QPushButton(QStringLiteral("Из CP1251 в UTF8"), Panel1), "Button1", 776, 5, 128, 33, QStringLiteral("Из кодировки CP1251 в кодировку UTF8"));
    SpeedButton7 = iconButton("SpeedButton7", 912, 8, QStringLiteral("Компилировать и запустить"), QStringLiteral("compile_run"));
    for (QWidget* hidden : {static_cast<QWidget*>(Button4), static_cast<QWidget*>(Button1), static_cast<QWidget*>(SpeedButton7)})
        hidden->setVisible(false);
    for (QWidget* control : Panel1->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus); // the toolbar never takes the focus from the editor

    Label1 = new QLabel(QStringLiteral("Label1"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    PlaceVersionLabel();
}

void TForm1::PlaceVersionLabel()
{
    // Docked to the panel's right edge, as wide as its text (at least 34 px).
    const QRect inside = Panel1->contentsRect();
    const int width = std::max(34, Label1->sizeHint().width());
    Label1->setGeometry(inside.right() + 1 - width, inside.top(), width, inside.height());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        PlaceVersionLabel();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::BuildEditorPanel()
{
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setFrameShadow(QFrame::Plain);
    Panel2->setLineWidth(1);

    SynEdit1 = new QsciScintilla(Panel2);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynCppSyn1 = new QsciLexerCPP(SynEdit1);
    SynCppSyn1->setObjectName(QStringLiteral("SynCppSyn1"));
    Ui::ConfigureEditor(SynEdit1, SynCppSyn1);
    SynCompletion1 = new Ui::TSynCompletion(SynEdit1, this);

    StatusBar1 = new QStatusBar(Panel2);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(SynEdit1, 1);
    layout->addWidget(StatusBar1, 0);
}

QAction* TForm1::AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& icon)
{
    auto* action = new QAction(Ui::ZevraIcon(icon), caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setIconVisibleInMenu(true);
    Ui::SetMenuIconSize(menu, kMenuIconSize);
    menu->addAction(action);
    menuItems_[action->objectName()] = action;
    return action;
}

QAction* TForm1::MenuItem(const QString& name) const
{
    const auto found = menuItems_.find(name);
    return found == menuItems_.end() ? nullptr : found->second;
}

void TForm1::BuildMainMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
    AddMenuItem(file, "MenuItem25", QStringLiteral("first.cpp"), QStringLiteral("sample"));
    file->addSeparator();
    AddMenuItem(file, "MenuItem19", QStringLiteral("Создать"), QStringLiteral("new"));
    AddMenuItem(file, "MenuItem20", QStringLiteral("Открыть"), QStringLiteral("open"));
    AddMenuItem(file, "MenuItem21", QStringLiteral("Сохранить"), QStringLiteral("save"));
    AddMenuItem(file, "MenuItem22", QStringLiteral("Сохранить Как"), QStringLiteral("saveas"));
    file->addSeparator();
    AddMenuItem(file, "MenuItem23", QStringLiteral("Выход"), QStringLiteral("exit"));

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("Правка"));
    AddMenuItem(edit, "MenuItem32", QStringLiteral("Отменить"), QStringLiteral("undo"));
    AddMenuItem(edit, "MenuItem33", QStringLiteral("Повторить"), QStringLiteral("redo"));
    edit->addSeparator();
    AddMenuItem(edit, "MenuItem34", QStringLiteral("Вырезать"), QStringLiteral("cut"));
    AddMenuItem(edit, "MenuItem35", QStringLiteral("Копировать"), QStringLiteral("copy"));
    AddMenuItem(edit, "MenuItem36", QStringLiteral("Вставить"), QStringLiteral("paste"));
    AddMenuItem(edit, "MenuItem38", QStringLiteral("Удалить"), QStringLiteral("delete"));
    edit->addSeparator();
    AddMenuItem(edit, "MenuItem37", QStringLiteral("Выделить Все"), QStringLiteral("selectall"));

    QMenu* insert = MainMenu1->addMenu(QStringLiteral("Вставить"));
    const QString snippet = QStringLiteral("snippet");
    AddMenuItem(insert, "MenuItem44", QStringLiteral("#include <iostream>"), snippet);
    AddMenuItem(insert, "MenuItem47", QStringLiteral("#include <stdio.h>"), snippet);
    insert->addSeparator();
    AddMenuItem(insert, "MenuItem45", QStringLiteral("using namespace std;"), snippet);
    insert->addSeparator();
    AddMenuItem(insert, "MenuItem46", QStringLiteral("Main()"), snippet);
    insert->addSeparator();
    AddMenuItem(insert, "MenuItem48", QStringLiteral("IF"), snippet);
    AddMenuItem(insert, "MenuItem49", QStringLiteral("IF ELSE"), snippet);
    insert->addSeparator();
    AddMenuItem(insert, "MenuItem50", QStringLiteral("FOR"), snippet);
    AddMenuItem(insert, "MenuItem51", QStringLiteral("WHILE"), snippet);
    AddMenuItem(insert, "MenuItem52", QStringLiteral("DO WHILE"), snippet);
    insert->addSeparator();
    AddMenuItem(insert, "MenuItem53", QStringLiteral("Одномерный массив"), snippet);

    QMenu* run = MainMenu1->addMenu(QStringLiteral("Запуск"));
    AddMenuItem(run, "MenuItem39", QStringLiteral("Компилировать"), QStringLiteral("compile"));
    AddMenuItem(run, "MenuItem40", QStringLiteral("Компилировать с помощью bat-файла"), QStringLiteral("compile_bat"));
    run->addSeparator();
    AddMenuItem(run, "MenuItem41", QStringLiteral("Запустить"), QStringLiteral("run"));
    AddMenuItem(run, "MenuItem57", QStringLiteral("Запустить с помощью bat-файла"), QStringLiteral("run_bat"));

    QMenu* service = MainMenu1->addMenu(QStringLiteral("Сервис"));
    AddMenuItem(service, "MenuItem24", QStringLiteral("Настройки"), QStringLiteral("settings"));
    AddMenuItem(service, "MenuItem54", QStringLiteral("Список ключевый слов"), QStringLiteral("keywords"));
    service->addSeparator();
    AddMenuItem(service, "MenuItem26", QStringLiteral("Увеличить шрифт"), QStringLiteral("font_bigger"))
        ->setShortcut(QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus));
    AddMenuItem(service, "MenuItem27", QStringLiteral("Уменьшить шрифт"), QStringLiteral("font_smaller"))
        ->setShortcut(QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus));
    service->addSeparator();
    AddMenuItem(service, "MenuItem31", QStringLiteral("Экспорт в HTML"), QStringLiteral("export_html"));
    service->addSeparator();
    AddMenuItem(service, "MenuItem42", QStringLiteral("Изменить кодировку из CP866 в UTF8"), QStringLiteral("codepage"));
    AddMenuItem(service, "MenuItem43", QStringLiteral("Изменить кодировку из CP1251 в UTF8 "), QStringLiteral("codepage"));

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Справка"));
    AddMenuItem(help, "MenuItem29", QStringLiteral("О программе Zevra"), QStringLiteral("about"));
    AddMenuItem(help, "MenuItem30", QStringLiteral("Автор"), QStringLiteral("author"));
}

void TForm1::BuildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddMenuItem(PopupMenu1, "MenuItem3", QStringLiteral("Вырезать"), QStringLiteral("cut"));
    AddMenuItem(PopupMenu1, "MenuItem4", QStringLiteral("Копировать"), QStringLiteral("copy"));
    AddMenuItem(PopupMenu1, "MenuItem5", QStringLiteral("Вставить"), QStringLiteral("paste"));
    AddMenuItem(PopupMenu1, "MenuItem28", QStringLiteral("Удалить"), QStringLiteral("delete"));
    PopupMenu1->addSeparator();
    AddMenuItem(PopupMenu1, "MenuItem6", QStringLiteral("Выделить Всё"), QStringLiteral("selectall"));
    PopupMenu1->addSeparator();
    AddMenuItem(PopupMenu1, "MenuItem55", QStringLiteral("Компилировать"), QStringLiteral("compile"));
    AddMenuItem(PopupMenu1, "MenuItem9", QStringLiteral("Компилировать с помощью bat-файла"), QStringLiteral("compile_bat"));
    PopupMenu1->addSeparator();
    AddMenuItem(PopupMenu1, "MenuItem11", QStringLiteral("Запустить"), QStringLiteral("run"));
    AddMenuItem(PopupMenu1, "MenuItem56", QStringLiteral("Запустить с помощью bat-файла"), QStringLiteral("run_bat"));
    PopupMenu1->addSeparator();
    AddMenuItem(PopupMenu1, "MenuItem1", QStringLiteral("Отменить"), QStringLiteral("undo"));
    AddMenuItem(PopupMenu1, "MenuItem2", QStringLiteral("Повторить"), QStringLiteral("redo"));
    PopupMenu1->addSeparator();
    AddMenuItem(PopupMenu1, "MenuItem12", QStringLiteral("Остановить программу при закрытии"), QStringLiteral("stop_close"));

    SynEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(SynEdit1->mapToGlobal(at)); });
}

void TForm1::BuildDialogs()
{
    // Qt's own dialogs, so that tests can answer them through their objects.
    auto dialog = [this](const char* name, QFileDialog::AcceptMode mode) {
        auto* fileDialog = new QFileDialog(this);
        fileDialog->setObjectName(QString::fromLatin1(name));
        fileDialog->setAcceptMode(mode);
        fileDialog->setOption(QFileDialog::DontUseNativeDialog, true);
        return fileDialog;
    };
    OpenDialog1 = Ui::OnFirstUse<QFileDialog>([dialog] {
        QFileDialog* open = dialog("OpenDialog1", QFileDialog::AcceptOpen);
        open->setFileMode(QFileDialog::AnyFile); // the typed file need not exist
        return open;
    });
    SaveDialog1 = Ui::OnFirstUse<QFileDialog>([dialog] {
        QFileDialog* save = dialog("SaveDialog1", QFileDialog::AcceptSave);
        save->setOption(QFileDialog::DontConfirmOverwrite, true);
        return save;
    });
    SaveDialog_html = Ui::OnFirstUse<QFileDialog>([this, dialog] {
        QFileDialog* html = dialog("SaveDialog_html", QFileDialog::AcceptSave);
        Ui::ConfigureHtmlSaveDialog(html, SynExporterHTML1->DefaultFilter);
        return html;
    });
}

const std::vector<TForm1::CommandRoute>& TForm1::CommandRoutes()
{
    static const std::vector<CommandRoute> routes = {
        // Toolbar
        {"SpeedButton10", &TForm1::SpeedButton10Click},
        {"SpeedButton5", &TForm1::SpeedButton5Click},
        {"SpeedButton6", &TForm1::SpeedButton6Click},
        {"SpeedButton4", &TForm1::SpeedButton4Click},
        {"SpeedButton3", &TForm1::SpeedButton3Click},
        {"SpeedButton9", &TForm1::SpeedButton9Click},
        {"SpeedButton1", &TForm1::SpeedButton1Click},
        {"SpeedButton8", &TForm1::SpeedButton8Click},
        {"SpeedButton2", &TForm1::SpeedButton2Click},
        {"SpeedButton11", &TForm1::SpeedButton11Click},
        {"SpeedButton7", &TForm1::SpeedButton7Click},
        {"Button2", &TForm1::Button2Click},
        {"Button3", &TForm1::Button3Click},
        {"Button4", &TForm1::Button4Click},
        {"Button1", &TForm1::Button1Click},
        // Файл
        {"MenuItem25", &TForm1::SpeedButton10Click},
        {"MenuItem19", &TForm1::SpeedButton5Click},
        {"MenuItem20", &TForm1::SpeedButton6Click},
        {"MenuItem21", &TForm1::SpeedButton4Click},
        {"MenuItem22", &TForm1::SpeedButton3Click},
        {"MenuItem23", &TForm1::MenuItem23Click},
        // Правка
        {"MenuItem32", &TForm1::MenuItem1Click},
        {"MenuItem33", &TForm1::MenuItem2Click},
        {"MenuItem34", &TForm1::MenuItem3Click},
        {"MenuItem35", &TForm1::MenuItem4Click},
        {"MenuItem36", &TForm1::MenuItem5Click},
        {"MenuItem38", &TForm1::MenuItem28Click},
        {"MenuItem37", &TForm1::MenuItem6Click},
        // Вставить
        {"MenuItem44", &TForm1::MenuItem44Click},
        {"MenuItem47", &TForm1::MenuItem47Click},
        {"MenuItem45", &TForm1::MenuItem45Click},
        {"MenuItem46", &TForm1::MenuItem46Click},
        {"MenuItem48", &TForm1::MenuItem48Click},
        {"MenuItem49", &TForm1::MenuItem49Click},
        {"MenuItem50", &TForm1::MenuItem50Click},
        {"MenuItem51", &TForm1::MenuItem51Click},
        {"MenuItem52", &TForm1::MenuItem52Click},
        {"MenuItem53", &TForm1::MenuItem53Click},
        // Запуск
        {"MenuItem39", &TForm1::SpeedButton1Click},
        {"MenuItem40", &TForm1::SpeedButton8Click},
        {"MenuItem41", &TForm1::SpeedButton2Click},
        {"MenuItem57", &TForm1::SpeedButton11Click},
        // Сервис
        {"MenuItem24", &TForm1::SpeedButton9Click},
        {"MenuItem54", &TForm1::MenuItem54Click},
        {"MenuItem26", &TForm1::Button2Click},
        {"MenuItem27", &TForm1::Button3Click},
        {"MenuItem31", &TForm1::MenuItem31Click},
        {"MenuItem42", &TForm1::Button4Click},
        {"MenuItem43", &TForm1::Button1Click},
        // Справка
        {"MenuItem29", &TForm1::MenuItem29Click},
        {"MenuItem30", &TForm1::MenuItem30Click},
        // The editor's context menu
        {"MenuItem3", &TForm1::MenuItem3Click},
        {"MenuItem4", &TForm1::MenuItem4Click},
        {"MenuItem5", &TForm1::MenuItem5Click},
        {"MenuItem28", &TForm1::MenuItem28Click},
        {"MenuItem6", &TForm1::MenuItem6Click},
        {"MenuItem55", &TForm1::SpeedButton1Click},
        {"MenuItem9", &TForm1::SpeedButton8Click},
        {"MenuItem11", &TForm1::SpeedButton2Click},
        {"MenuItem56", &TForm1::SpeedButton11Click},
        {"MenuItem1", &TForm1::MenuItem1Click},
        {"MenuItem2", &TForm1::MenuItem2Click},
        {"MenuItem12", &TForm1::MenuItem12Click},
    };
    return routes;
}

void TForm1::ConnectHandlers()
{
    for (const CommandRoute& route : CommandRoutes()) {
        const auto handler = route.handler;
        const auto run = [this, handler] { (this->*handler)(); };
        const QString name = QString::fromLatin1(route.control);
        if (QAction* action = MenuItem(name))
            Ui::ConnectGuarded(action, &QAction::triggered, this, run);
        else
            Ui::ConnectGuarded(Panel1->findChild<QAbstractButton*>(name), &QAbstractButton::clicked, this, run);
    }
}

// ---------------------------------------------------------------------------
// Start-up

void TForm1::FormCreate()
{
    const Platform::Constants& constants = Platform::SystemConstants();
    state_.OsTag = constants.OsTag;
    state_.PathDelim = constants.PathDelim;
    state_.BinSubdir = constants.BinSubdir;
    if (Routines::IsBuildPlatform(state_)) {
        state_.CompileRunBatName = constants.CompileRunBatName;
        state_.RunBatName = constants.RunBatName;
    }

    // The command-line document: any failure here is dropped without a
    // message, and the values already set keep their new values.
    try {
        state_.ExePath = Ui::ToUtf8(exePath_);
        state_.FilePath = arguments_.isEmpty() ? std::string() : Ui::ToUtf8(arguments_.first());
        state_.FileExt = Routines::ExtractFileExt(state_.FilePath);
        state_.ExeDir = Routines::ExtractFileDir(state_.ExePath) + state_.PathDelim;
        state_.FileDir = Routines::ExtractFileDir(state_.FilePath) + state_.PathDelim;
        OpenFile();
    } catch (...) {
    }

    UseConfigFolder();
    const std::string keywordPath = Routines::KeywordFilePath(state_);
    if (Platform::FileExists(keywordPath)) {
        QStringList items;
        for (const std::string& line : Routines::ReadKeywordFile(keywordPath))
            items << Ui::ToQString(line);
        SynCompletion1->SetItemList(items);
    }

    state_.VersionText = Routines::kVersionText;
    Label1->setText(Ui::ToQString(state_.VersionText));
    PlaceVersionLabel();

    Routines::ReadGccIni(state_);
}

// gcc.ini, key_ccpp.ini and first.cpp stay beside the program while its
// folder can be written; otherwise they go to the per-user folder, and the
// pupil is told once, in the status bar, where they are.
void TForm1::UseConfigFolder()
{
    state_.ConfigDir = state_.ExeDir;
    try {
        const Routines::ConfigFolderChoice choice =
            Routines::ChooseConfigFolder(state_.ExeDir, Ui::ToUtf8(Ui::PerUserFolderPath()));
        state_.ConfigDir = choice.folder;
        if (choice.created)
            StatusBar1->showMessage(Ui::ToQString(Routines::PerUserFolderNote(choice.folder)));
        if (choice.perUser)
            Routines::SeedConfigFolder(choice.folder, Routines::DefaultsFolders(state_));
    } catch (const Routines::ZevraError& failure) {
        const bool noFolder = state_.ConfigDir == state_.ExeDir;
        StatusBar1->showMessage(Ui::ToQString(noFolder ? Routines::NoConfigFolderNote(failure.what()) : failure.what()));
    }
}

Routines::DocumentKind TForm1::CurrentKind() const
{
    if (RadioButton1->isChecked())
        return Routines::DocumentKind::C;
    if (RadioButton3->isChecked())
        return Routines::DocumentKind::Header;
    return Routines::DocumentKind::Cpp;
}

void TForm1::SelectKind(Routines::DocumentKind kind)
{
    switch (kind) {
    case Routines::DocumentKind::C: RadioButton1->setChecked(true); break;
    case Routines::DocumentKind::Cpp: RadioButton2->setChecked(true); break;
    case Routines::DocumentKind::Header: RadioButton3->setChecked(true); break;
    }
}

// ---------------------------------------------------------------------------
// Edit and window commands

void TForm1::MenuItem1Click()
{
    SynEdit1->undo();
}

void TForm1::MenuItem2Click()
{
    SynEdit1->redo();
}

void TForm1::MenuItem3Click()
{
    if (SynEdit1->hasSelectedText())
        SynEdit1->cut();
}

void TForm1::MenuItem4Click()
{
    if (SynEdit1->hasSelectedText())
        SynEdit1->copy();
}

void TForm1::MenuItem5Click()
{
    // Inserts the clipboard's plain text, never as a rectangular block.
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QByteArray utf8 = Ui::Utf8Bytes(text);
    SynEdit1->SendScintilla(QsciScintilla::SCI_REPLACESEL, static_cast<std::uintptr_t>(0), utf8.constData());
}

void TForm1::MenuItem28Click()
{
    if (SynEdit1->hasSelectedText())
        SynEdit1->removeSelectedText();
}

void TForm1::MenuItem6Click()
{
    SynEdit1->selectAll(true);
}

void TForm1::MenuItem23Click()
{
    close();
}

void TForm1::Button2Click()
{
    ++editorFontPoints_;
    Ui::ApplyEditorFontSize(SynEdit1, SynCppSyn1, editorFontPoints_);
}

void TForm1::Button3Click()
{
    --editorFontPoints_;
    Ui::ApplyEditorFontSize(SynEdit1, SynCppSyn1, editorFontPoints_);
}

void TForm1::SpeedButton9Click()
{
    Form2->exec();
}

void TForm1::MenuItem54Click()
{
    Form4->exec();
}

void TForm1::MenuItem29Click()
{
    Form5->exec();
}

void TForm1::MenuItem30Click()
{
    Form6->exec();
}

// ---------------------------------------------------------------------------
// The windows of the program

void CreateApplicationWindows(Routines::ProgramState& state, const QString& exePath, const QStringList& arguments)
{
    Form1 = new TForm1(state, exePath, arguments);
    Ui::RunGuarded(Form1, [] { Form1->FormCreate(); });
    Form2 = new TForm2(state, Form1);
    Ui::RunGuarded(Form1, [] { Form2->FormCreate(); });
    Form5 = new TForm5(state, Form1);
    Form6 = new TForm6(Form1);
    Form4 = new TForm4(state, Form1);
}

void DestroyApplicationWindows()
{
    delete Form1; // the other windows are its children
    Form1 = nullptr;
    Form2 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    Form4 = nullptr;
}
