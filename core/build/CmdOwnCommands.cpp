/*
 * Decides whether cmd.exe would take a batch row for one of its own commands by cutting the first
 * word out of the name and looking it up, without regard to case, in a fixed list.
 */
#include "core/build/CmdOwnCommands.h"

#include <algorithm>
#include <array>

namespace Routines {
namespace {

// The array size must equal the number of names: a spare slot would hold an empty view, which the
// empty word of a name such as ".exe" would match.
constexpr std::array<std::string_view, 50> kOwnCommands = {
    "assoc", "break",  "call",  "cd",     "chdir",  "choice",   "cls",   "color",  "copy",   "ctty",
    "date",  "del",    "dir",   "dpath",  "echo",   "endlocal", "erase", "exit",   "for",    "ftype",
    "goto",  "help",   "if",    "keys",   "label",  "md",       "mkdir", "mklink", "more",   "move",
    "path",  "pause",  "popd",  "prompt", "pushd",  "rd",       "rem",   "ren",    "rename", "rmdir",
    "set",   "setlocal", "shift", "start", "time",  "title",    "type",  "ver",    "verify", "vol",
};

constexpr std::string_view kWordEnds = ".+[]=,;()/\\: \t";

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

} // namespace

bool CmdTakesForItsOwnCommand(std::string_view programName)
{
    // cmd skips the blanks a row begins with before it reads the command word.
    const std::size_t start = std::min(programName.find_first_not_of(" \t"), programName.size());
    const std::string_view rest = programName.substr(start);
    // "cd.exe" gives "cd", but "cd1.exe" gives "cd1", which matches nothing. A blank name gives an
    // empty word, equal to no entry.
    const std::string_view word = rest.substr(0, rest.find_first_of(kWordEnds));
    return std::any_of(kOwnCommands.begin(), kOwnCommands.end(),
                       [word](std::string_view command) { return SameIgnoringCase(word, command); });
}

} // namespace Routines
