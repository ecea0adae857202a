#pragma once
// The rows the messages panel shows once a program started by Run has
// ended: how it ended when that was not normal, and a hint when its window
// closed before the pupil could read it.

#include "core/build/BuildReport.h"
#include "core/build/ProgramExit.h"

#include <optional>
#include <string>
#include <vector>

namespace Routines {

// A program's window that closed within this many seconds was not read.
inline constexpr double kQuickCloseSeconds = 1.0;

struct ProgramRunEnd {
    std::optional<int> status;     // the console's status, when it reported one
    std::optional<double> seconds; // how long the program ran, when known
    bool closedBeforeReport = false; // its console was closed while it ran
    bool windows = false;            // Windows exit codes
    std::string toolchainFolder;     // for the DLL rows
    bool canFindLine = false;        // a debugger is there to find a crash's line
};

// «Программа завершилась за 0,05 с (код 0), и окно сразу закрылось.» and how
// to keep the window open.
std::string QuickCloseHintText(double seconds, int code);

// The text the crash row adds when it offers «Найти строку».
std::string FindLineOfferText();

// Empty for a program that ended normally after the pupil could read its
// window. A crash row offers FindLine when canFindLine.
std::vector<BuildMessage> ProgramRunEndRows(const ProgramRunEnd& end);

} // namespace Routines
