/*
 * The panel and memo builders create a named child and hand it to FillWith, while the two line
 * functions turn a memo's text into a list and back.
 */
#include "ui/forms/InfoWindowParts.h"

#include "ui/widgets/Placing.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace Ui {

void FillWith(QWidget* parent, QWidget* child)
{
    // The layout installs itself on parent, and a widget holds only one, so call this once per
    // parent.
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}

QFrame* FillingPanel(QWidget* parent, const char* name)
{
    auto* panel = Ui::Named(new QFrame(parent), name);
    FillWith(parent, panel);
    return panel;
}

QPlainTextEdit* DisabledMemo(QWidget* parent, const char* name)
{
    auto* memo = Ui::Named(new QPlainTextEdit(parent), name);
    memo->setEnabled(false);
    memo->setFocusPolicy(Qt::NoFocus);
    FillWith(parent, memo);
    return memo;
}

QStringList MemoLines(const QPlainTextEdit* memo)
{
    QStringList lines;
    const QTextDocument* document = memo->document();
    // An empty document still has one block, which would otherwise come back as one empty line.
    if (document->isEmpty())
        return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// A list holding a single empty string therefore reads back through MemoLines as no lines.
void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    // One layout of the whole text, not one per line.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace Ui
