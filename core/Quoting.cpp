/*
 * Quotes a name by the rules of a Windows command line, a cmd batch file or a POSIX shell, and
 * reads the first word back from a shell line. QuoteFor picks the form by syntax, and each form
 * returns a name unchanged when nothing in it calls for quotes. The batch form builds on the
 * Windows one, while FirstShellWord undoes shell quoting as it copies.
 */
#include "core/Quoting.h"

namespace Routines {
namespace {

bool NeedsWindowsQuotes(std::string_view name)
{
    // Without quotes an empty name would vanish from the command line instead of being an empty
    // argument.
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
            // One backslash before a quote becomes three: two stand for the backslash itself, the
            // third escapes the quote.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

bool IsShellPlain(unsigned char c)
{
    // Bytes of UTF-8 characters beyond ASCII need no quotes.
    if (c >= 0x80)
        return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '_': case '.': case '/': case '+': case '-': case ':': return true;
    default: return false;
    }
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
    // A batch file reads "%%" as one percent sign: 50%.txt becomes "50%%.txt". The percent sign
    // also counts as a reason for quotes, so such names always get here.
    std::string doubled;
    for (const char c : name) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    return WindowsQuoted(doubled);
}

std::string QuoteForSh(std::string_view name)
{
    bool plain = !name.empty();
    for (const char c : name)
        plain = plain && IsShellPlain(static_cast<unsigned char>(c));
    if (plain)
        return std::string(name);
    std::string quoted = "'";
    for (const char c : name) {
        // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
        // added and the quoting reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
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

ShellWord FirstShellWord(std::string_view line)
{
    ShellWord word;
    std::string::size_type i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    // Quoted and bare pieces that touch form one word: a'b c'd gives "ab cd". Only a blank outside
    // quotes ends it.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        const char c = line[i];
        if (c == '\'') {
            word.quoted = true;
            const auto close = line.find('\'', i + 1);
            // An unclosed quote takes the rest of the line.
            const auto stop = close == std::string_view::npos ? line.size() : close;
            word.text.append(line.substr(i + 1, stop - i - 1));
            i = stop == line.size() ? stop : stop + 1;
        } else if (c == '"') {
            word.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // Between double quotes a backslash is dropped only before these four characters;
                // elsewhere it stays in the text.
                if (line[i] == '\\' && i + 1 < line.size() && std::string_view("$`\"\\").find(line[i + 1]) != std::string_view::npos)
                    ++i;
                word.text += line[i++];
            }
            if (i < line.size())
                ++i;
        } else if (c == '\\' && i + 1 < line.size()) {
            word.quoted = true;
            word.text += line[i + 1];
            i += 2;
        } else {
            word.text += c;
            ++i;
        }
    }
    // Index just past the word, still before any blanks that follow; for a blank line it is the
    // line's length.
    word.end = i;
    return word;
}

} // namespace Routines
