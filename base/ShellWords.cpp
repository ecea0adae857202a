/*
 * Turns a name into one sh word and reads the first word of a line back: what QuoteForSh writes,
 * FirstShellWord returns as the original text. Both work byte by byte and keep no state.
 */
#include "base/ShellWords.h"

namespace Routines {
namespace {

bool IsShellPlain(unsigned char c)
{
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

std::string QuoteForSh(std::string_view name)
{
    // An empty name is not plain: it becomes '' and so stays an argument.
    bool plain = !name.empty();
    for (const char c : name)
        plain = plain && IsShellPlain(static_cast<unsigned char>(c));
    if (plain)
        return std::string(name);
    std::string quoted = "'";
    for (const char c : name) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

ShellWord FirstShellWord(std::string_view line)
{
    ShellWord word;
    std::string::size_type i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        const char c = line[i];
        if (c == '\'') {
            word.quoted = true;
            const auto close = line.find('\'', i + 1);
            // An unclosed quote runs to the end of the line.
            const auto stop = close == std::string_view::npos ? line.size() : close;
            word.text.append(line.substr(i + 1, stop - i - 1));
            i = stop == line.size() ? stop : stop + 1;
        } else if (c == '"') {
            word.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // Other backslashes stay: "\n" gives two characters.
                if (line[i] == '\\' && i + 1 < line.size() && std::string_view("$`\"\\").find(line[i + 1]) != std::string_view::npos)
                    ++i;
                word.text += line[i++];
            }
            if (i < line.size())
                ++i;
        } else if (c == '\\' && i + 1 < line.size()) {
            // A lone backslash ending the line is kept literally below.
            word.quoted = true;
            word.text += line[i + 1];
            i += 2;
        } else {
            word.text += c;
            ++i;
        }
    }
    // On a blank line the text is empty and quoted is false; '' sets quoted.
    word.end = i;
    return word;
}

} // namespace Routines
