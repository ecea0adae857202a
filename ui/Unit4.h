#pragma once
// TForm4, the keyword-list window "Список ключевых слов".
//
// | name     | what it is | what it does |
// |----------|------------|--------------|
// (filled by the keyword window's own code)

#include "core/ProgramState.h"
#include "ui/ActivatingDialog.h"

class TForm4 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    TForm4(Routines::ProgramState& state, QWidget* parent);

    void FormActivate() override;

private:
    Routines::ProgramState& state_;
};
