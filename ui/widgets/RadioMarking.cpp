/*
 * setChecked emits toggled but not clicked, so clicked follows by hand.
 */
#include "ui/widgets/RadioMarking.h"

namespace Ui {

void MarkRadioButton(QRadioButton* button)
{
    if (button->isChecked())
        return;
    button->setChecked(true);
    emit button->clicked(true);
}

} // namespace Ui
