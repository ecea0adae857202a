/*
 * Names and titles the settings window; the program state is held by reference and must outlive
 * the window.
 */
#include "ui/Unit2.h"

TForm2::TForm2(Routines::ProgramState& state, QWidget* parent)
    : Ui::ActivatingDialog(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Настройки"));
    MakeFixedFrame(442, 313);
}

void TForm2::FormCreate() {}

void TForm2::FormActivate() {}
