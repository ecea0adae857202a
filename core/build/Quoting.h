#pragma once
// Quoting of the names that go into command lines, one rule per receiver.
// A name that needs no quoting comes back exactly as it was, so the usual
// lines stay as pupils know them ("g++ first.cpp -o first.exe"); any other
// name is quoted so that the receiver sees one argument and never a second
// command.

#include "base/ShellWords.h"

#include <string>
#include <string_view>

namespace Routines {

// Which program reads the line.
enum class CommandSyntax {
    WindowsCommandLine, // CreateProcess: the program's own argument parsing
    CmdBatch,           // a line of a .bat file read by cmd.exe
    PosixShell,         // a line run by /bin/sh (the Linux build)
};

// Double quotes around a name with a blank, a tab, or one of
// & | < > ^ ( ) % ! ; , = (harmless inside quotes for the argument parser,
// and it keeps such names readable the same way as in the batch file).
// Backslashes before a closing quote are doubled, as the parser expects.
std::string QuoteForWindowsCommandLine(std::string_view name);

// As above for cmd.exe, and every "%" doubled, since cmd expands variables
// inside quotes too.
std::string QuoteForCmdBatch(std::string_view name);

// The rule of the given receiver.
std::string QuoteFor(CommandSyntax syntax, std::string_view name);

} // namespace Routines
