#pragma once
// Building blocks of the about and author windows: panels that fill their
// parent, disabled multi-line text boxes, and their text as lines.

#include <QStringList>

class QFrame;
class QPlainTextEdit;
class QWidget;

namespace Ui {

// Lays child out to fill parent, without margins.
void FillWith(QWidget* parent, QWidget* child);

// A flat panel named name that fills parent.
QFrame* FillingPanel(QWidget* parent, const char* name);

// A disabled text box named name that fills parent: greyed text, no focus,
// no input.
QPlainTextEdit* DisabledMemo(QWidget* parent, const char* name);

// The text box's lines; an empty text box has none.
QStringList MemoLines(const QPlainTextEdit* memo);
void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines);

} // namespace Ui
