#pragma once
// Font requests that name only fonts the system has. Qt searches the
// system's substitutes for a missing family anew for every size, weight and
// script asked of it, which made the windows' missing "Segoe UI", "Tahoma"
// and "Courier New" cost a noticeable part of the start-up on Linux. The
// fonts shown are the same: the first installed family of the list, or,
// when none is installed, the font the system shows for the first, or for a
// typewriter font the system's fixed-pitch font.

#include <QFont>
#include <QStringList>

namespace Ui {

// wanted with the families the system lacks left out; when it lacks them
// all, the one family it shows for wanted's first, or with the hint
// TypeWriter its fixed-pitch font whenever it has one (looked up once).
QStringList InstalledFamilies(const QStringList& wanted, QFont::StyleHint hint = QFont::AnyStyle);

} // namespace Ui
