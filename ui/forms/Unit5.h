#pragma once
// TForm5, the about window "О проекте Norvik".
//
// | name        | what it is                         | what it does                                  |
// |-------------|------------------------------------|-----------------------------------------------|
// | Panel1      | panel filling the window           | holds PageControl1                            |
// | PageControl1| tab control filling Panel1         | the three tabs below                          |
// | TabSheet1   | tab "Версия"                       | holds Panel2 with Memo1                       |
// | TabSheet2   | tab "О проекте", in front at first | holds Panel3 with Memo2                       |
// | TabSheet3   | tab "Участники"                    | holds Panel4 with Memo3                       |
// | Memo1       | disabled text box                  | VersionText, rebuilt at every activation      |
// | Memo2       | disabled text box                  | four fixed lines about the project            |
// | Memo3       | disabled text box                  | six fixed lines: the participants             |

#include "core/ProgramState.h"
#include "ui/widgets/ActivatingDialog.h"

class QFrame;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

class TForm5 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    TForm5(Routines::ProgramState& state, QWidget* parent);

    // Memo1 holds VersionText as its only line.
    void FormActivate() override;

    QFrame* Panel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;

private:
    Routines::ProgramState& state_;
};
