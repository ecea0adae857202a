#pragma once
// TForm2, the settings window "Настройки": where the MinGW toolchain lives.
//
// | name     | what it is | what it does |
// |----------|------------|--------------|
// (filled by the settings window's own code)

#include "core/ProgramState.h"
#include "ui/ActivatingDialog.h"

class TForm2 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    TForm2(Routines::ProgramState& state, QWidget* parent);

    void FormCreate();
    void FormActivate() override;

private:
    Routines::ProgramState& state_;
};
