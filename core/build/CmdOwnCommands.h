#pragma once
// The names cmd.exe keeps for its own commands. A batch row that begins with
// one of them is that command, not a program of the current folder: the row
// "echo.exe" prints "exe", "rem.exe" does nothing, "cd.exe" changes nothing,
// "path.exe" sets PATH, "exit.exe" closes the console.

#include <string_view>

namespace Routines {

// Whether cmd.exe takes a batch row that starts with programName for one of
// its own commands: after any blanks it begins with, the part of the name
// before the first character that ends a command word there
// (". + [ ] = , ; ( ) / \ :", a blank or a tab) is one of those names, in any
// case. The names are those of Windows' cmd.exe and of Wine's, which keeps a
// few more (help, label, more, choice, ctty).
bool CmdTakesForItsOwnCommand(std::string_view programName);

} // namespace Routines
