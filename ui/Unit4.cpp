/*
 * Names, titles and places the keyword-list window; the program state is held by reference and
 * must outlive it.
 */
#include "ui/Unit4.h"

TForm4::TForm4(Routines::ProgramState& state, QWidget* parent)
    : Ui::ActivatingDialog(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Список ключевых слов"));
    MakeFixedFrame(681, 564);
    move(377, 168);
}

void TForm4::FormActivate() {}
