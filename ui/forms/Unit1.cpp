#include "ui/forms/Unit1.h"

#include "base/Errors.h"
#include "core/document/Recovery.h"
#include "core/settings/ConfigFolder.h"
#include "core/settings/GccIni.h"
#include "core/settings/KeywordFile.h"
#include "core/PathRules.h"
#include "platform/FileSystem.h"
#include "platform/PlatformConstants.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/CrashLocator.h"
#include "ui/widgets/ProgramEndWatch.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/PanelGrip.h"
#include "ui/editor/CaretJump.h"
#include "ui/editor/EditorSetup.h"
#include "ui/widgets/ErrorGuard.h"
#include "ui/editor/HtmlExporter.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/PerUserFolder.h"
#include "ui/editor/SynCompletion.h"
#include "ui/editor/TrailingBlanks.h"
#include "ui/widgets/TextConversion.h"
#include "ui/forms/TaskTestsControl.h"
#include "ui/forms/Unit1Export.h"
#include "ui/forms/Unit2.h"
#include "ui/forms/Unit4.h"
#include "ui/forms/Unit5.h"
#include "ui/forms/Unit6.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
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
    setWindowIcon(Ui::ZevraIcon(QStringLiteral("zevra"), Ui::IconDecoding::AllAhead));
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
    ProgramEndWatcher = new Ui::ProgramEndWatch(*ProcessUTF8_1, this);
    ProgramEndWatcher->setObjectName(QStringLiteral("ProgramEndWatcher"));
    LineFinder = new Ui::CrashLocator([this](const std::vector<Routines::BuildMessage>& rows) {
        if (!rows.empty())
            BuildMessages->ShowMessages(rows);
    }, this);
    LineFinder->setObjectName(QStringLiteral("LineFinder"));
    SynExporterHTML1 = Ui::NewSynExporterHTML1(SynCppSyn1, this);
    TaskTestsRun = new TaskTestsControl(*this);
    ConnectHandlers();
    ConnectSessionEnd();
}

TForm1::~TForm1() = default;

void TForm1::PlaceVersionLabel()
{
    // Docked to the panel's right edge, as wide as its text (at least 34 px).
    // The designed layout leaves a margin below it: 45 pixels high in the
    // 51-pixel panel, growing with the panel.
    constexpr int kMarginBelow = 4;
    // A hidden panel has no size yet: it is placed when the panel is shown
    // (measuring the text earlier would load its font before the window
    // appears).
    if (!Panel1->isVisible())
        return;
    const QRect inside = Panel1->contentsRect();
    const int width = std::max(34, Label1->sizeHint().width());
    Label1->setGeometry(inside.right() + 1 - width, inside.top(), width, std::max(0, inside.height() - kMarginBelow));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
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
    // A widget of its own, so that the status bar's text stays the build's.
    EncodingLabel = new QLabel(StatusBar1);
    EncodingLabel->setObjectName(QStringLiteral("EncodingLabel"));
    EncodingLabel->setToolTip(QStringLiteral("Кодировка файла"));
    EncodingLabel->setContentsMargins(8, 0, 8, 0);
    StatusBar1->addPermanentWidget(EncodingLabel);

    // Between the editor and the status bar: the list of build messages,
    // hidden until a build or run does not work.
    BuildMessages = new Ui::BuildMessagesList(Panel2);
    BuildMessagesGrip = new Ui::PanelGrip(BuildMessages, Panel2);
    BuildMessagesGrip->setObjectName(QStringLiteral("BuildMessagesGrip"));
    connect(BuildMessagesGrip, &Ui::PanelGrip::HeightDragged, BuildMessages, &Ui::BuildMessagesList::KeepHeight);
    connect(BuildMessages, &Ui::BuildMessagesList::JumpRequested, this,
            [this](int line, int column) { Ui::PutCaretAtCompilerPosition(SynEdit1, line, column); });
    connect(BuildMessages, &Ui::BuildMessagesList::FindLineRequested, this, [this] { FindCrashLine(); });

    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(SynEdit1, 1);
    layout->addWidget(BuildMessagesGrip, 0);
    layout->addWidget(BuildMessages, 0);
    layout->addWidget(StatusBar1, 0);
}

void TForm1::BuildDialogs()
{
    // The system's dialogs where it offers them (the window tests ask for Qt's own).
    auto dialog = [this](const char* name, QFileDialog::AcceptMode mode) {
        auto* fileDialog = new QFileDialog(this);
        fileDialog->setObjectName(QString::fromLatin1(name));
        fileDialog->setAcceptMode(mode);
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

    // The settings' folder comes first: its gcc.ini says how the
    // command-line document is read.
    state_.ExePath = Ui::ToUtf8(exePath_);
    state_.ExeDir = Routines::ExtractFileDir(state_.ExePath) + state_.PathDelim;
    UseConfigFolder();

    // The command-line document: any failure here is dropped without a
    // message, and the values already set keep their new values.
    try {
        // Made full at once: OpenFile enters the document's folder, after
        // which a relative name would name another file.
        state_.FilePath = arguments_.isEmpty() ? std::string() : Platform::AbsolutePath(Ui::ToUtf8(arguments_.first()));
        state_.FileExt = Routines::ExtractFileExt(state_.FilePath);
        state_.FileDir = Routines::ExtractFileDir(state_.FilePath) + state_.PathDelim;
        Routines::ReadOpenEncoding(state_); // decides how the document is read
        OpenFile();
    } catch (...) {
    }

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
    ShowEncoding();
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
    // A save written into the file itself keeps the old text here until it
    // is whole; the next start offers what a kill left.
    Platform::SetInPlaceKeeper(Routines::OldTextKeeper(state_.ConfigDir));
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
    Ui::UndoStep(SynEdit1);
}

void TForm1::MenuItem2Click()
{
    Ui::RedoStep(SynEdit1);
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
