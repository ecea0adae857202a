/*
 * Names and titles the about window; the program state is held by reference and must outlive it.
 */
#include "ui/Unit5.h"

TForm5::TForm5(Routines::ProgramState& state, QWidget* parent)
    : Ui::ActivatingDialog(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("О проекте Norvik"));
    MakeFixedFrame(467, 315);
}

void TForm5::FormActivate() {}
