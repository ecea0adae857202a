/*
 * Makes a name into one argument for the program that reads the line. QuoteFor picks the
 * receiver's rule; both Windows rules share one test for whether quotes are needed and one routine
 * that adds them, while names for sh go to QuoteForSh.
 */
#include "core/build/Quoting.h"

namespace Routines {
namespace {

bool NeedsWindowsQuotes(std::string_view name)
{
    // Without quotes an empty name would leave no argument at all.
    if (name.empty())
        return true;
    return name.find_first_of(" \t\"&|<>^()%!;,=") != std::string_view::npos;
}

// The argument-parser rule: a run of backslashes is literal unless a quote
// follows it; before a quote each backslash is doubled and the quote escaped.
std::string WindowsQuoted(std::string_view name)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : name) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // For a\"b the run is 1, so 1 * 2 + 1 = 3 backslashes come before the quote: two stand
            // for the one in the name, the third escapes the quote.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows a run at the end, so it is doubled too; otherwise the last
    // backslash would escape that quote.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

} // namespace

std::string QuoteForWindowsCommandLine(std::string_view name)
{
    return NeedsWindowsQuotes(name) ? WindowsQuoted(name) : std::string(name);
}

std::string QuoteForCmdBatch(std::string_view name)
{
    if (!NeedsWindowsQuotes(name))
        return std::string(name);
    // Doubling comes after the test, which a name with "%" has already passed: 50%.cpp becomes
    // "50%%.cpp" in quotes.
    std::string doubled;
    for (const char c : name) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    return WindowsQuoted(doubled);
}

std::string QuoteFor(CommandSyntax syntax, std::string_view name)
{
    switch (syntax) {
    case CommandSyntax::WindowsCommandLine: return QuoteForWindowsCommandLine(name);
    case CommandSyntax::CmdBatch: return QuoteForCmdBatch(name);
    case CommandSyntax::PosixShell: return QuoteForSh(name);
    }
    return std::string(name);
}

} // namespace Routines
