#pragma once

#include <QRadioButton>

namespace Ui {

// Marks a radio button from code the way a click would: when it was not
// marked, its toggled (change) handlers run and then its clicked handlers;
// the buttons it unmarks run only their toggled handlers; marking a marked
// button runs nothing. Click handlers must be connected to clicked().
void MarkRadioButton(QRadioButton* button);

} // namespace Ui
