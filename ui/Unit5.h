#pragma once
// TForm5, the about window "О проекте Norvik".
//
// | name     | what it is | what it does |
// |----------|------------|--------------|
// (filled by the about window's own code)

#include "core/ProgramState.h"
#include "ui/ActivatingDialog.h"

class TForm5 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    TForm5(Routines::ProgramState& state, QWidget* parent);

    void FormActivate() override;

private:
    Routines::ProgramState& state_;
};
