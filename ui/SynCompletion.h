#pragma once
// The editor's completion list: Ctrl+Space opens a popup of the items; the
// items are the lines of the keyword file.

#include <QObject>
#include <QStringList>

class QsciScintilla;

namespace Ui {

class TSynCompletion : public QObject {
    Q_OBJECT
public:
    TSynCompletion(QsciScintilla* editor, QObject* parent);

    QStringList ItemList() const { return items_; }
    void SetItemList(const QStringList& items);

    // Ctrl+Space: opens the popup, or inserts the only item at once.
    void Execute();

private:
    QsciScintilla* editor_;
    QStringList items_{QString()}; // a single empty item until a file is loaded
};

} // namespace Ui
