/*
 * Fills one reusable window with the texts of one test at a time. The constructor builds the
 * widgets once; Show overwrites their contents, hides the parts the test has no use for, marks the
 * differing line in both outputs and brings the window forward. Closing only hides it, so the same
 * object can serve the next test.
 */
#include "ui/widgets/TaskTestViewer.h"

#include "ui/widgets/Placing.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace Ui {
namespace {

// Lines stay unwrapped, so that one line of the text is one row on the screen. The style hint asks
// for another fixed-width font where Courier New is not installed.
QPlainTextEdit* View(QWidget* parent, const char* name)
{
    auto* view = Named(new QPlainTextEdit(parent), name);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    view->setFont(font);
    return view;
}

void MarkLine(QPlainTextEdit* view, int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = view->document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 220, 220));
        // Colours the row across the whole view, so that even an empty line shows its mark; the
        // cursor itself selects nothing.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.append(mark);
        view->setTextCursor(QTextCursor(block));
        view->centerCursor();
    }
    view->setExtraSelections(marks);
}

} // namespace

TaskTestViewer::TaskTestViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TaskTestViewer"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    resize(1000, 520);
    VerdictLabel = Named(new QLabel(this), "VerdictLabel");
    VerdictLabel->setWordWrap(true);
    VerdictLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    InputView = View(this, "InputView");
    ExpectedView = View(this, "ExpectedView");
    ReceivedView = View(this, "ReceivedView");
    ErrorsView = View(this, "ErrorsView");
    ErrorsView->setMaximumHeight(110);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Входные данные"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ожидаемый вывод"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Вывод программы"), this), 0, 2);
    grid->addWidget(InputView, 1, 0);
    grid->addWidget(ExpectedView, 1, 1);
    grid->addWidget(ReceivedView, 1, 2);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // Close has the reject role; the button added below has the action role, so pressing it leaves
    // the window open.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::hide);
    FindLineButton = Named(close->addButton(QStringLiteral("Найти строку"), QDialogButtonBox::ActionRole), "FindLineButton");
    FindLineButton->setToolTip(QStringLiteral("Запустить программу под отладчиком и показать строку, где она упала"));
    connect(FindLineButton, &QPushButton::clicked, this, &TaskTestViewer::FindLineRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VerdictLabel);
    layout->addLayout(grid, 1);
    layout->addWidget(ErrorsView);
    layout->addWidget(close);
}

void TaskTestViewer::Show(const TestViewContent& content)
{
    setWindowTitle(content.title);
    VerdictLabel->setText(content.verdict);
    InputView->setPlainText(content.input);
    ExpectedView->setPlainText(content.expected);
    ReceivedView->setPlainText(content.received);
    ErrorsView->setPlainText(content.errors.isEmpty() ? QString() : QStringLiteral("Сообщения программы (stderr):\n") + content.errors);
    ErrorsView->setVisible(!content.errors.isEmpty());
    FindLineButton->setVisible(content.canFindLine);
    // The marks come after the new texts, since they refer to blocks of the current document.
    MarkLine(ExpectedView, content.differingLine);
    MarkLine(ReceivedView, content.differingLine);
    show();
    raise();
    activateWindow();
}

} // namespace Ui
