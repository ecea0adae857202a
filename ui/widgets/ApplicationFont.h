#pragma once

namespace Ui {

// The windows' font: the layouts are designed for Segoe UI 9 pt; where it is
// missing (Linux), Liberation Sans, which has about its width and Cyrillic
// letters, keeps the captions inside their designed sizes.
void ApplyApplicationFont();

} // namespace Ui
