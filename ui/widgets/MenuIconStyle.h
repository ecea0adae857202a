#pragma once

class QMenu;

namespace Ui {

// Menus draw their item pictures at the style's small-icon size, 16 px in the
// usual styles. This gives the menu its own style, a thin layer over the
// application's, that draws them at px pixels (scaled with the screen like
// every other size) and leaves everything else as it was. Calling it again on
// the same menu changes nothing more.
void SetMenuIconSize(QMenu* menu, int px);

} // namespace Ui
