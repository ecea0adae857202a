#pragma once
// TForm6, the author window "Автор".
//
// | name   | what it is               | what it does                                          |
// |--------|--------------------------|-------------------------------------------------------|
// | Panel1 | panel filling the window | holds Memo1                                           |
// | Memo1  | disabled text box        | a copy of Form5's Memo3, line by line, at activation  |

#include "ui/widgets/ActivatingDialog.h"

class QFrame;
class QPlainTextEdit;

class TForm6 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent);

    // Memo1 becomes a copy of the lines of Form5's Memo3, blanks included.
    void FormActivate() override;

    QFrame* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};
