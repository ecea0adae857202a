#pragma once

#include <QIcon>
#include <QString>

namespace Ui {

// The bundled icon named name, from the PNG renderings ":/icons/<name>-<px>.png"
// (25 and 50 px for the toolbar, 20 and 40 px for menus, 256 for the program).
QIcon ZevraIcon(const QString& name);

} // namespace Ui
