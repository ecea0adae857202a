#pragma once
// TForm4, the keyword-list window "Список ключевых слов": the lines of
// key_ccpp.ini to add, find, delete, sort and store; "Выход" reloads the
// editor's completion list from the stored file.
//
// | name      | what it is                              | what it does                                   |
// |-----------|-----------------------------------------|------------------------------------------------|
// | Panel1    | panel docked left, full height          | holds ListBox1                                 |
// | ListBox1  | list box filling Panel1, one selection  | the lines of the keyword file                  |
// | Splitter1 | splitter handle between the panels      | drags the width of Panel1 against Panel2       |
// | Panel2    | panel filling the rest                  | holds Edit1 and the buttons                    |
// | Edit1     | single-line text field                  | the word to add or find; typing finds          |
// | Button3   | push button "Добавить"                  | adds Edit1's text (at its sorted place once sorted) |
// | Button6   | push button "Поиск"                     | selects the first line equal to Edit1, case ignored |
// | Button4   | push button "Удалить"                   | deletes the selected line                      |
// | Button1   | push button "Сортировка"                | sorts the list, case ignored, for the session  |
// | Button2   | push button "Сохранить"                 | writes the list to key_ccpp.ini                |
// | Button5   | push button "Выход"                     | reloads the completion list from the file, closes |

#include "core/ProgramState.h"
#include "ui/widgets/ActivatingDialog.h"

#include <QStringList>

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitterHandle;

class TForm4 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    TForm4(Routines::ProgramState& state, QWidget* parent);

    // Refills ListBox1 from the keyword file at every activation. A failed
    // read keeps the lines and is reported once: the return to this window
    // after one of its own error boxes does not read again.
    void FormActivate() override;

    void Button3Click(); // add
    void Button6Click(); // find
    void Edit1Change();  // find while typing
    void Button4Click(); // delete
    void Button1Click(); // sort
    void Button2Click(); // save
    void Button5Click(); // reload the completion list, close

    bool IsSorted() const { return sorted_; }
    QStringList Lines() const;
    // Whether the list differs from the file as last read or stored (the
    // order that sorting alone gives is no change).
    bool HasUnsavedChanges() const;

    // The close box and Escape: with unsaved changes the pupil is asked
    // first, «Да» stores the list, «Отмена» keeps the window open.
    void reject() override;

    QFrame* Panel1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QSplitterHandle* Splitter1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button5 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildLayout();
    QPushButton* AddButton(const char* name, const QString& caption, int top, int height);
    void ConnectHandlers();
    // Runs a handler through the error guard, remembering that its error box
    // is about to take the activation away from this window.
    void RunHandler(void (TForm4::*handler)());
    void ShowLines(QStringList lines);
    QStringList ReadStoredLines() const;
    int SortedRow(const QString& line) const;
    // «Сохранить изменения в списке ключевых слов?» when the list has
    // unsaved changes: false on «Отмена»; a failed store throws.
    bool MayLeave();
    void LeaveByCloseBox();

    Routines::ProgramState& state_;
    bool sorted_ = false;
    QStringList storedLines_; // the file's lines as last read or stored
    bool skipActivationAfterReport_ = false;
};
