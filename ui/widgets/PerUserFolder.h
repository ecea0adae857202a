#pragma once
// The per-user folder that holds gcc.ini, key_ccpp.ini and first.cpp when
// the program's own folder cannot be written: "Zevra" in the home folder on
// Linux, in the Documents folder on Windows.

#include <QString>

namespace Ui {

// With native separators and a trailing one.
QString PerUserFolderPath();

} // namespace Ui
