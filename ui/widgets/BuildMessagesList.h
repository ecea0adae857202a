#pragma once
// BuildMessages: the list under the editor that shows why the last build or
// run did not work, one row per compiler message or one Russian row of our
// own. A double click or Enter on a row that points into the document asks
// for the caret to go there; Up and Down move between the rows, and Ctrl+C
// or «Копировать» in the context menu copies the selected rows as plain
// text. A row that offers «Найти строку» asks for that search; nothing
// else in the list runs or opens anything.
//
// It opens tall enough for three messages with their explanations, never
// more than half the window; a height the pupil set with the grip stays.

#include "core/build/BuildReport.h"

#include <QListWidget>

#include <vector>

namespace Ui {

class BuildMessagesList : public QListWidget {
    Q_OBJECT
public:
    explicit BuildMessagesList(QWidget* parent);

    // Shows the rows and the list; keepRows puts them above those it shows.
    void ShowMessages(const std::vector<Routines::BuildMessage>& messages, bool keepRows = false);
    // One row of our own.
    void ShowProblem(const std::string& text, bool keepRows = false);
    // Empties and hides the list.
    void Dismiss();

    // The message behind a row (row from 0), or null.
    const Routines::BuildMessage* Message(int row) const;

    // The selected rows as plain text, in the order they are shown, one
    // after the other (a row's explanation on the line below it).
    QString SelectedText() const;
    // Puts SelectedText() on the clipboard.
    void CopySelected() const;

    // The pupil set the height with the grip: it stays from now on.
    void KeepHeight() { heightSetByHand_ = true; }

signals:
    // line from 1, displayColumn from 1 (0: none), as the compiler counts.
    void JumpRequested(int line, int displayColumn);
    // A row that offers «Найти строку» was activated.
    void FindLineRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Activate(QListWidgetItem* item);
    int OpeningHeight() const;

    std::vector<Routines::BuildMessage> messages_;
    bool heightSetByHand_ = false;
};

} // namespace Ui
