/*
 * Shows a task's tests as table rows, takes the settings of a check and passes the user's wishes
 * on as signals; it runs and saves nothing itself. A test is known by its row index, so ShowTests
 * comes first and later calls use the order of its list. For a run the methods fit together as
 * SetRunning(true), then ShowTestStarted and ShowOutcome for a test, and ShowSummary at the end.
 * The summary is one more row after the tests, told apart by a flag in its data, and TestCount
 * leaves it out.
 */
#include "ui/widgets/TaskTestsPanel.h"

#include "ui/widgets/Placing.h"
#include "ui/widgets/TextConversion.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <functional>

namespace Ui {
namespace {

enum Column { kTestColumn, kVerdictColumn, kTimeColumn, kDetailColumn };

// The order of the entries in CheckerBox: ShowSettings and Settings turn a kind into a position
// here and back. Numbers must stay at position 3, which ShowToleranceForChecker compares with.
constexpr Routines::CheckerKind kCheckers[] = {Routines::CheckerKind::Lines, Routines::CheckerKind::Exact,
                                               Routines::CheckerKind::Tokens, Routines::CheckerKind::Numbers};

// Anything not named here is red, so a new kind of verdict looks like a failure until it gets a
// case of its own.
QColor VerdictColour(Routines::Verdict verdict)
{
    switch (verdict) {
    case Routines::Verdict::Passed: return QColor(0, 128, 0);
    case Routines::Verdict::Waiting:
    case Routines::Verdict::Running:
    case Routines::Verdict::Stopped: return QColor(96, 96, 96);
    default: return QColor(192, 0, 0);
    }
}

// Enter on a row opens it, as a double click does.
class TestsTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // May be empty: the keys then go to the base class, as they do when no row is current.
    std::function<void(QTreeWidgetItem*)> onActivate;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() && onActivate) {
            onActivate(currentItem());
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

QPlainTextEdit* TestTextEdit(QWidget* parent, const char* name, const QString& placeholder)
{
    auto* edit = Named(new QPlainTextEdit(parent), name);
    edit->setPlaceholderText(placeholder);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    edit->setFont(font);
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

TaskTestsPanel::TaskTestsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskTests"));

    CheckButton = Named(new QPushButton(QStringLiteral("Проверить на тестах"), this), "CheckButton");
    StopButton = Named(new QPushButton(QStringLiteral("Остановить"), this), "StopButton");
    StopButton->setEnabled(false);
    AddButton = Named(new QPushButton(QStringLiteral("Добавить тест"), this), "AddButton");
    TimeLimitBox = Named(new QDoubleSpinBox(this), "TimeLimitBox");
    // The limits are constants in milliseconds, shown in seconds; with one decimal the box holds
    // tenths, so Settings yields multiples of 100 ms.
    TimeLimitBox->setRange(Routines::kShortestTimeLimitMs / 1000.0, Routines::kLongestTimeLimitMs / 1000.0);
    TimeLimitBox->setDecimals(1);
    TimeLimitBox->setSingleStep(0.5);
    TimeLimitBox->setSuffix(QStringLiteral(" с"));
    TimeLimitBox->setToolTip(QStringLiteral("Сколько времени даётся программе на каждый тест"));
    CheckerBox = Named(new QComboBox(this), "CheckerBox");
    for (Routines::CheckerKind kind : kCheckers) {
        Routines::Checker checker{kind, 1e-6};
        CheckerBox->addItem(ToQString(kind == Routines::CheckerKind::Numbers ? "Числа с точностью"
                                                                              : Routines::CheckerCaption(checker)));
    }
    CheckerBox->setToolTip(QStringLiteral("Как сравнивать вывод программы с ответом теста"));
    ToleranceEdit = Named(new QLineEdit(this), "ToleranceEdit");
    ToleranceEdit->setMaximumWidth(80);
    ToleranceEdit->setToolTip(QStringLiteral("Допустимая разница чисел, например 1e-6"));
    Progress = Named(new QProgressBar(this), "Progress");
    Progress->setMaximumWidth(160);
    Progress->setFormat(QStringLiteral("%v из %m"));
    Progress->hide();

    auto* commands = new QHBoxLayout;
    commands->setContentsMargins(4, 2, 4, 2);
    commands->addWidget(CheckButton);
    commands->addWidget(StopButton);
    commands->addWidget(AddButton);
    commands->addSpacing(12);
    commands->addWidget(new QLabel(QStringLiteral("Время на тест:"), this));
    commands->addWidget(TimeLimitBox);
    commands->addSpacing(12);
    commands->addWidget(new QLabel(QStringLiteral("Проверка:"), this));
    commands->addWidget(CheckerBox);
    commands->addWidget(ToleranceEdit);
    commands->addSpacing(12);
    commands->addWidget(Progress);
    commands->addStretch(1);

    FolderLabel = Named(new QLabel(this), "FolderLabel");
    FolderLabel->setContentsMargins(6, 0, 6, 0);
    FolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* tree = new TestsTree(this);
    TestsTable = Named(static_cast<QTreeWidget*>(tree), "TestsTable");
    TestsTable->setColumnCount(4);
    TestsTable->setHeaderLabels({QStringLiteral("Тест"), QStringLiteral("Результат"), QStringLiteral("Время"),
                                 QStringLiteral("Подробности")});
    TestsTable->setRootIsDecorated(false);
    TestsTable->setUniformRowHeights(false);
    TestsTable->setWordWrap(true);
    TestsTable->header()->setStretchLastSection(true);
    TestsTable->setColumnWidth(kTestColumn, 110);
    TestsTable->setColumnWidth(kVerdictColumn, 170);
    TestsTable->setColumnWidth(kTimeColumn, 70);
    // The summary row is not opened: with 4 tests it has index 4, which is not below TestCount().
    // An item that is no top-level row gives -1. The callback is set before the double click is
    // connected, since that calls it without a check.
    tree->onActivate = [this](QTreeWidgetItem* item) {
        const int index = TestsTable->indexOfTopLevelItem(item);
        if (index >= 0 && index < TestCount())
            emit TestOpened(index);
    };
    connect(TestsTable, &QTreeWidget::itemDoubleClicked, this, [tree](QTreeWidgetItem* item) { tree->onActivate(item); });

    AddTestArea = Named(new QWidget(this), "AddTestArea");
    NewInputEdit = TestTextEdit(AddTestArea, "NewInputEdit", QStringLiteral("Входные данные теста: наберите или вставьте"));
    NewAnswerEdit = TestTextEdit(AddTestArea, "NewAnswerEdit", QStringLiteral("Правильный ответ: что программа должна вывести"));
    SaveTestButton = Named(new QPushButton(QStringLiteral("Сохранить тест"), AddTestArea), "SaveTestButton");
    CancelTestButton = Named(new QPushButton(QStringLiteral("Отмена"), AddTestArea), "CancelTestButton");
    auto* inputColumn = new QVBoxLayout;
    inputColumn->addWidget(new QLabel(QStringLiteral("Входные данные"), AddTestArea));
    inputColumn->addWidget(NewInputEdit);
    auto* answerColumn = new QVBoxLayout;
    answerColumn->addWidget(new QLabel(QStringLiteral("Ожидаемый вывод"), AddTestArea));
    answerColumn->addWidget(NewAnswerEdit);
    auto* texts = new QHBoxLayout;
    texts->addLayout(inputColumn, 1);
    texts->addLayout(answerColumn, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveTestButton);
    buttons->addWidget(CancelTestButton);
    buttons->addStretch(1);
    auto* area = new QVBoxLayout(AddTestArea);
    area->setContentsMargins(4, 0, 4, 2);
    area->addLayout(texts, 1);
    area->addLayout(buttons, 0);
    AddTestArea->hide();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(TestsTable, 3);
    body->addWidget(AddTestArea, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(commands);
    layout->addWidget(FolderLabel);
    layout->addLayout(body, 1);

    connect(CheckButton, &QPushButton::clicked, this, &TaskTestsPanel::CheckRequested);
    connect(StopButton, &QPushButton::clicked, this, &TaskTestsPanel::StopRequested);
    connect(AddButton, &QPushButton::clicked, this, &TaskTestsPanel::OpenAddArea);
    connect(CancelTestButton, &QPushButton::clicked, this, &TaskTestsPanel::CloseAddArea);
    // Nothing is cleared or closed here: the texts stay until CloseAddArea is called, so a
    // receiver that cannot save them need not lose them.
    connect(SaveTestButton, &QPushButton::clicked, this,
            [this] { emit SaveTestRequested(NewInputEdit->toPlainText(), NewAnswerEdit->toPlainText()); });
    // One handler for the three settings. The tolerance field reports only when Enter is pressed
    // or the focus leaves it, not at each key. The two boxes also signal when ShowSettings changes
    // them; the flag keeps that from passing for the user's edit.
    const auto edited = [this] {
        ShowToleranceForChecker();
        if (!showingSettings_)
            emit SettingsEdited();
    };
    connect(TimeLimitBox, &QDoubleSpinBox::valueChanged, this, edited);
    connect(CheckerBox, &QComboBox::currentIndexChanged, this, edited);
    connect(ToleranceEdit, &QLineEdit::editingFinished, this, edited);

    // Starts from the default settings, which also decide whether the tolerance field is seen at
    // first.
    ShowSettings({});
}

void TaskTestsPanel::ShowFolderText(const QString& text)
{
    FolderLabel->setText(text);
}

// Clearing also drops the old summary row, which the next ShowSummary makes anew. Row i is
// tests[i] for the calls that take an index.
void TaskTestsPanel::ShowTests(const std::vector<Routines::TaskTest>& tests)
{
    TestsTable->clear();
    for (const Routines::TaskTest& test : tests) {
        auto* item = new QTreeWidgetItem(TestsTable);
        item->setText(kTestColumn, ToQString(test.name));
        item->setToolTip(kTestColumn, ToQString(test.inputPath));
    }
    Progress->hide();
}

void TaskTestsPanel::ShowSettings(const Routines::TestSettings& settings)
{
    showingSettings_ = true;
    TimeLimitBox->setValue(settings.timeLimitMs / 1000.0);
    for (int i = 0; i < static_cast<int>(std::size(kCheckers)); ++i) {
        if (kCheckers[i] == settings.checker.kind)
            CheckerBox->setCurrentIndex(i);
    }
    // to_chars writes the shortest text that reads back as the same number, with a point whatever
    // the locale: 1e-6 becomes «1e-06». It adds no terminating zero, so the length comes from the
    // returned end.
    char tolerance[64];
    const auto written = std::to_chars(tolerance, tolerance + sizeof tolerance, settings.checker.tolerance);
    ToleranceEdit->setText(QString::fromLatin1(tolerance, static_cast<int>(written.ptr - tolerance)));
    ShowToleranceForChecker();
    showingSettings_ = false;
}

Routines::TestSettings TaskTestsPanel::Settings() const
{
    Routines::TestSettings settings;
    // Rounded, not cut: seconds times 1000 may come out a hair below the whole number. 1.5 gives
    // 1500.
    settings.timeLimitMs = static_cast<int>(std::lround(TimeLimitBox->value() * 1000));
    const int index = CheckerBox->currentIndex();
    if (index >= 0 && index < static_cast<int>(std::size(kCheckers)))
        settings.checker.kind = kCheckers[index];
    // The settings file's own reading: anything not understood keeps the default.
    const Routines::TestSettings read = Routines::ParseTestSettings("tolerance=" + ToUtf8(ToleranceEdit->text().trimmed()));
    // Only the tolerance is taken from this reading; its other fields know nothing of the boxes.
    settings.checker.tolerance = read.checker.tolerance;
    return settings;
}

void TaskTestsPanel::ShowToleranceForChecker()
{
    ToleranceEdit->setVisible(CheckerBox->currentIndex() == 3);
}

// The settings cannot be edited during a run. Calling with false leaves the bar as it is;
// ShowSummary or ShowTests hides it.
void TaskTestsPanel::SetRunning(bool running)
{
    CheckButton->setEnabled(!running);
    StopButton->setEnabled(running);
    AddButton->setEnabled(!running);
    TimeLimitBox->setEnabled(!running);
    CheckerBox->setEnabled(!running);
    ToleranceEdit->setEnabled(!running);
    if (running) {
        // A summary row left by an earlier run is not counted: 5 rows with it make a maximum of 4.
        Progress->setRange(0, TestCount());
        Progress->setValue(0);
        Progress->show();
    }
}

// The summary, when there is one, is the last row, so looking at that row is enough. 5 rows with a
// flagged last one give 4, without the flag 5; an empty table gives 0.
int TaskTestsPanel::TestCount() const
{
    const int rows = TestsTable->topLevelItemCount();
    const QTreeWidgetItem* last = rows > 0 ? TestsTable->topLevelItem(rows - 1) : nullptr;
    return last && last->data(kTestColumn, Qt::UserRole).toBool() ? rows - 1 : rows;
}

// Finds the summary row by its flag or appends it, so that repeated calls keep a single one. Made
// with the table as parent, the new row goes to the end, where TestCount looks for it; the tests
// therefore have to be in the table first.
QTreeWidgetItem* TaskTestsPanel::SummaryRow()
{
    const int rows = TestsTable->topLevelItemCount();
    QTreeWidgetItem* last = rows > 0 ? TestsTable->topLevelItem(rows - 1) : nullptr;
    if (last && last->data(kTestColumn, Qt::UserRole).toBool())
        return last;
    auto* row = new QTreeWidgetItem(TestsTable);
    // The flag, not the caption «Итого», marks the row, so a test of that name is still counted.
    row->setData(kTestColumn, Qt::UserRole, true);
    row->setText(kTestColumn, QStringLiteral("Итого"));
    QFont bold = row->font(kTestColumn);
    bold.setBold(true);
    for (int column = 0; column < 4; ++column)
        row->setFont(column, bold);
    return row;
}

void TaskTestsPanel::ShowTestStarted(int index)
{
    if (QTreeWidgetItem* item = TestsTable->topLevelItem(index)) {
        item->setText(kVerdictColumn, QString::fromUtf8(Routines::VerdictText(Routines::Verdict::Running)));
        item->setForeground(kVerdictColumn, VerdictColour(Routines::Verdict::Running));
        TestsTable->scrollToItem(item);
    }
}

void TaskTestsPanel::ShowOutcome(int index, const Routines::TestOutcome& outcome, const QString& richDetail)
{
    QTreeWidgetItem* item = TestsTable->topLevelItem(index);
    if (item == nullptr)
        return;
    item->setText(kVerdictColumn, QString::fromUtf8(Routines::VerdictText(outcome.verdict)));
    item->setForeground(kVerdictColumn, VerdictColour(outcome.verdict));
    item->setText(kTimeColumn, ToQString(Routines::TimeText(outcome.elapsedMs)));
    item->setToolTip(kDetailColumn, ToQString(outcome.detail));
    if (richDetail.isEmpty()) {
        item->setText(kDetailColumn, ToQString(outcome.detail));
    } else {
        // The plain words stay the item's text (for reading and copying);
        // a label over the cell shows them with the colours.
        item->setText(kDetailColumn, QString());
        // The plain words are kept under UserRole, as the cell has no text; the summary's flag
        // uses the same role but in the test column, so the two do not collide.
        item->setData(kDetailColumn, Qt::UserRole, ToQString(outcome.detail));
        auto* label = new QLabel(richDetail, TestsTable);
        label->setObjectName(QStringLiteral("DifferenceLabel"));
        label->setTextFormat(Qt::RichText);
        label->setContentsMargins(3, 0, 3, 0);
        TestsTable->setItemWidget(item, kDetailColumn, label);
    }
    // Assumes outcomes in row order: index 0 of 5 puts the bar at 1, index 4 fills it.
    Progress->setValue(index + 1);
}

// Stops before the summary row. The time is emptied, so that none remains from an earlier run.
void TaskTestsPanel::ShowVerdictForAll(Routines::Verdict verdict, const QString& detail)
{
    for (int i = 0; i < TestCount(); ++i) {
        QTreeWidgetItem* item = TestsTable->topLevelItem(i);
        item->setText(kVerdictColumn, QString::fromUtf8(Routines::VerdictText(verdict)));
        item->setForeground(kVerdictColumn, VerdictColour(verdict));
        item->setText(kTimeColumn, QString());
        item->setText(kDetailColumn, detail);
    }
}

void TaskTestsPanel::ShowSummary(const QString& text, bool good)
{
    QTreeWidgetItem* row = SummaryRow();
    row->setText(kVerdictColumn, text);
    row->setForeground(kVerdictColumn, good ? QColor(0, 128, 0) : QColor(192, 0, 0));
    Progress->hide();
}

void TaskTestsPanel::OpenAddArea()
{
    AddTestArea->show();
    NewInputEdit->setFocus();
}

// Both texts are lost here, so a save has to have taken them before.
void TaskTestsPanel::CloseAddArea()
{
    NewInputEdit->clear();
    NewAnswerEdit->clear();
    AddTestArea->hide();
}

} // namespace Ui
