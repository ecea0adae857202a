#pragma once

#include <QIcon>
#include <QString>

namespace Ui {

enum class IconDecoding {
    // Each rendering is decoded when it is first drawn.
    WhenDrawn,
    // Every rendering is decoded at once on a thread of its own. For the
    // window icon: the system is handed all of its sizes, 256 px among them,
    // as the window is first shown, and decoding them there would delay it.
    AllAhead,
};

// The bundled icon named name, from the PNG renderings ":/icons/<name>-<px>.png"
// (25 and 50 px for the toolbar, 20 and 40 px for menus, 256 for the program).
// Only the first request for a name chooses how its renderings are decoded.
QIcon ZevraIcon(const QString& name, IconDecoding decoding = IconDecoding::WhenDrawn);

} // namespace Ui
