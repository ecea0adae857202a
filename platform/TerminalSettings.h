#pragma once
// What the Linux console process gives the terminal so that a pupil can read
// Russian in it: a UTF-8 character type when the current locale has none
// (a fresh system sets no locale, and a terminal in Latin-1 shows Cyrillic
// as rubbish), and for xterm a TrueType font with Cyrillic at a readable
// size in a larger window (its built-in bitmap fonts often lack Cyrillic).

#include <string>
#include <vector>

namespace Platform {

// True when the terminal at path is xterm: directly, or behind
// x-terminal-emulator (a chain of links) or the lxterm and uxterm wrappers.
bool IsXterm(const std::string& path);

// The options given to xterm before its "-e".
const std::vector<std::string>& XtermOptions();

// environment ("NAME=value" entries) with a UTF-8 character type: unchanged
// when LC_ALL, else LC_CTYPE, else LANG already names UTF-8; otherwise
// C.UTF-8, which every Debian has, takes the place of the one in force.
std::vector<std::string> WithUtf8CharacterType(const std::vector<std::string>& environment);

} // namespace Platform
