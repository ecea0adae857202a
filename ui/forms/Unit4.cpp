/*
 * Edits the keyword file as rows of a list box. Activation reads the file into storedLines_ and
 * the rows; adding, deleting and sorting then touch the rows alone, and saving writes them back
 * and makes them the new storedLines_. Comparing the two tells whether leaving needs a question.
 * Button and text handlers and the close box run through RunHandler, which reports errors and
 * keeps the activation that follows an error box from reading the file over the rows.
 */
#include "ui/forms/Unit4.h"

#include "base/Errors.h"
#include "core/settings/KeywordFile.h"
#include "core/document/Questions.h"
#include "platform/FileSystem.h"
#include "ui/widgets/ErrorGuard.h"
#include "ui/widgets/FontFamilies.h"
#include "ui/widgets/Placing.h"
#include "ui/widgets/QuestionBox.h"
#include "ui/widgets/TextConversion.h"
#include "ui/editor/SynCompletion.h"
#include "ui/forms/Unit1.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>

#include <algorithm>
#include <utility>

namespace {

constexpr int kClientWidth = 681;
constexpr int kClientHeight = 564;
constexpr int kPanel1Width = 467;
constexpr int kSplitterWidth = 5;
constexpr int kPanelMinimumWidth = 30;

// Shared by the full sort and by SortedRow, so that a single inserted line lands where sorting
// would accept it.
bool LessIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

QFont WindowFont()
{
    // Tahoma where it is installed; otherwise a sans face that has Cyrillic.
    QFont font;
    font.setFamilies(Ui::InstalledFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                            QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")}));
    font.setPixelSize(15);
    return font;
}

QFrame* MakePanel(QWidget* parent, const char* name)
{
    auto* panel = Ui::Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(1);
    // The splitter does not collapse its children, so this width is where dragging the handle
    // stops for either panel.
    panel->setMinimumWidth(kPanelMinimumWidth);
    return panel;
}

} // namespace

TForm4::TForm4(Routines::ProgramState& state, QWidget* parent)
    : Ui::ActivatingDialog(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Список ключевых слов"));
    MakeFixedFrame(kClientWidth, kClientHeight);
    move(377, 168); // the layout's place, not centred on the main window
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colours.setColor(role, Qt::black);
    setPalette(colours);
    // The controls must exist before ConnectHandlers, which connects to their pointers.
    BuildLayout();
    ConnectHandlers();
}

void TForm4::BuildLayout()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Form4Panels"));
    splitter->setGeometry(0, 0, kClientWidth, kClientHeight);
    splitter->setHandleWidth(kSplitterWidth);
    splitter->setChildrenCollapsible(false);

    Panel1 = MakePanel(splitter, "Panel1");
    ListBox1 = Ui::Named(new QListWidget(Panel1), "ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true); // lays out long lists without measuring every line
    auto* panel1Layout = new QHBoxLayout(Panel1); // inside the panel's 1-pixel frame
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1Layout->addWidget(ListBox1);

    Panel2 = MakePanel(splitter, "Panel2");
    Edit1 = Ui::Place(new QLineEdit(Panel2), "Edit1", 8, 8, 192, 26);
    Button3 = AddButton("Button3", QStringLiteral("Добавить"), 40, 33);
    Button6 = AddButton("Button6", QStringLiteral("Поиск"), 80, 32);
    Button4 = AddButton("Button4", QStringLiteral("Удалить"), 120, 32);
    Button1 = AddButton("Button1", QStringLiteral("Сортировка"), 160, 33);
    Button2 = AddButton("Button2", QStringLiteral("Сохранить"), 200, 32);
    Button5 = AddButton("Button5", QStringLiteral("Выход"), 240, 33);

    splitter->addWidget(Panel1);
    splitter->addWidget(Panel2);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Panel2 gets what the handle leaves: 681 - 467 - 5 = 209 pixels.
    splitter->setSizes({kPanel1Width, kClientWidth - kPanel1Width - kSplitterWidth});
    // Handle 0 stands before the first widget and stays hidden; handle 1 is the one between Panel1
    // and Panel2.
    Splitter1 = splitter->handle(1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
}

QPushButton* TForm4::AddButton(const char* name, const QString& caption, int top, int height)
{
    // The right edge is 96 + 104 = 200, in line with that of Edit1 at 8 + 192.
    auto* button = Ui::Place(new QPushButton(caption, Panel2), name, 96, top, 104, height);
    // Enter in Edit1 must not press a button.
    button->setAutoDefault(false);
    return button;
}

void TForm4::ConnectHandlers()
{
    const std::pair<QPushButton*, void (TForm4::*)()> clicks[] = {
        {Button3, &TForm4::Button3Click}, {Button6, &TForm4::Button6Click}, {Button4, &TForm4::Button4Click},
        {Button1, &TForm4::Button1Click}, {Button2, &TForm4::Button2Click}, {Button5, &TForm4::Button5Click},
    };
    // The init capture copies the member pointer into the lambda, which therefore outlives this
    // local table.
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { RunHandler(handler); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { RunHandler(&TForm4::Edit1Change); });
}

void TForm4::RunHandler(void (TForm4::*handler)())
{
    Ui::RunGuarded(this, [this, handler] {
        try {
            (this->*handler)();
        } catch (...) {
            // Raised before the rethrow, so it is already set when the guard shows its error box
            // and the window later gets its activation back.
            skipActivationAfterReport_ = true;
            throw;
        }
    });
}

void TForm4::hideEvent(QHideEvent* event)
{
    // The next showing reads the file again, whatever was reported before.
    skipActivationAfterReport_ = false;
    Ui::ActivatingDialog::hideEvent(event);
}

// The window's font is given when it is first shown: its controls would
// otherwise load it at start-up to measure themselves.
void TForm4::showEvent(QShowEvent* event)
{
    // setFont sets WA_SetFont itself, so later showings skip this.
    if (!testAttribute(Qt::WA_SetFont))
        setFont(WindowFont());
    Ui::ActivatingDialog::showEvent(event);
}

void TForm4::FormActivate()
{
    // A real window manager gives the window its activation back when an
    // error box over it closes; reading again then would repeat the report
    // or throw away the lines that a failed save kept.
    if (std::exchange(skipActivationAfterReport_, false))
        return;
    // The exchange above has just cleared the flag. Raising it before the first step that can
    // throw means a missing or unreadable file is reported once, not again on each return from the
    // error box.
    skipActivationAfterReport_ = true; // until the read has succeeded
    const std::string path = Routines::KeywordFilePath(state_);
    // Only a path where nothing exists gets this message; a directory of that name goes on to the
    // read.
    if (!Platform::FileExists(path) && !Platform::DirectoryExists(path))
        throw Routines::IoError("Файл списка ключевых слов \"" + path +
                                "\" не найден. Добавьте слова и нажмите «Сохранить», чтобы создать его.");
    // If the read throws, neither storedLines_ nor the rows have been touched, so the old pair
    // still belongs together.
    storedLines_ = ReadStoredLines();
    ShowLines(storedLines_);
    skipActivationAfterReport_ = false;
}

bool TForm4::HasUnsavedChanges() const
{
    QStringList stored = storedLines_;
    // The stored copy is sorted as the rows were. With "b", "A" in the file and "A", "b" on show,
    // the two match and no question is asked. The stable sort keeps lines that differ only in case
    // in their file order on both sides.
    if (sorted_)
        std::stable_sort(stored.begin(), stored.end(), LessIgnoringCase);
    return Lines() != stored;
}

bool TForm4::MayLeave()
{
    if (!HasUnsavedChanges())
        return true;
    switch (Ui::AskYesNoCancel(this, Ui::ToQString(Routines::kSaveKeywordListQuestion))) {
    // A failed save throws out of here before the return, so the caller does not go on to close
    // the window.
    case Ui::Answer::Yes: Button2Click(); return true;
    case Ui::Answer::No: return true;
    case Ui::Answer::Cancel: break;
    }
    return false;
}

// QDialog brings both Escape and the close box here. The guard is needed because saving from the
// question may throw.
void TForm4::reject()
{
    RunHandler(&TForm4::LeaveByCloseBox);
}

void TForm4::LeaveByCloseBox()
{
    if (MayLeave())
        Ui::ActivatingDialog::reject();
}

QStringList TForm4::ReadStoredLines() const
{
    const std::vector<std::string> lines = Routines::ReadKeywordFile(Routines::KeywordFilePath(state_));
    QStringList result;
    result.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        result << Ui::ToQString(line);
    return result;
}

QStringList TForm4::Lines() const
{
    QStringList lines;
    lines.reserve(ListBox1->count());
    for (int row = 0; row < ListBox1->count(); ++row)
        lines << ListBox1->item(row)->text();
    return lines;
}

// Takes its own copy, so sorting does not disturb the caller's list, such as storedLines_.
void TForm4::ShowLines(QStringList lines)
{
    if (sorted_)
        std::stable_sort(lines.begin(), lines.end(), LessIgnoringCase);
    ListBox1->clear();
    ListBox1->addItems(lines);
}

// Binary search, valid only while the rows are sorted by LessIgnoringCase. For "for" among "do",
// "For", "int": the middle row 1 is equal, so low becomes 2; row 2 sorts after it, so high becomes
// 2, and the result is 2, just below "For".
int TForm4::SortedRow(const QString& line) const
{
    // After the lines that sort before it or equal to it.
    int low = 0;
    int high = ListBox1->count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (LessIgnoringCase(line, ListBox1->item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void TForm4::Button3Click()
{
    const QString line = Edit1->text();
    // Unsorted rows take the line at the end, because SortedRow would give no meaningful place
    // among them.
    ListBox1->insertItem(sorted_ ? SortedRow(line) : ListBox1->count(), line);
}

// Compares whole lines, not beginnings, and stops at the first match. Without a match the
// selection is cleared, so a delete that follows a failed search finds nothing selected and does
// nothing.
void TForm4::Button6Click()
{
    const QString wanted = Edit1->text();
    for (int row = 0; row < ListBox1->count(); ++row) {
        QListWidgetItem* item = ListBox1->item(row);
        if (QString::compare(item->text(), wanted, Qt::CaseInsensitive) == 0) {
            ListBox1->setCurrentItem(item);
            ListBox1->scrollToItem(item);
            return;
        }
    }
    ListBox1->clearSelection();
    ListBox1->setCurrentItem(nullptr);
}

void TForm4::Edit1Change()
{
    Button6Click();
}

void TForm4::Button4Click()
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem hands ownership of the item to the caller, hence the delete.
    delete ListBox1->takeItem(ListBox1->row(selected.first()));
    // The list would select the next line by itself, and a second click
    // would then delete a line the pupil never chose.
    ListBox1->setCurrentItem(nullptr);
    ListBox1->clearSelection();
}

void TForm4::Button1Click()
{
    // Set before ShowLines, which sorts only when it is true. Nothing resets it, so later
    // activations and additions keep the order too.
    sorted_ = true;
    ShowLines(Lines());
}

void TForm4::Button2Click()
{
    const QStringList lines = Lines();
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines)
        bytes.push_back(Ui::ToUtf8(line));
    Routines::WriteKeywordFile(Routines::KeywordFilePath(state_), bytes);
    // Reached only after the write has returned; if it throws, the rows still count as unsaved.
    storedLines_ = lines;
}

void TForm4::Button5Click()
{
    if (!MayLeave())
        return;
    // Read from the file rather than from the rows: after the answer "No" the completion list gets
    // the stored words, not the abandoned edits. If the read throws, accept() is not reached and
    // the window stays open.
    const QStringList stored = ReadStoredLines();
    if (Form1 != nullptr)
        Form1->SynCompletion1->SetItemList(stored);
    // Unlike reject(), this closes without passing through MayLeave a second time.
    accept();
}
