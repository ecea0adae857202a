#pragma once
// How each receiver reads a command line, written apart from the code that
// builds the lines: the fuzz targets parse what the core wrote and compare
// the words with the names that went in. Each reader refuses (gives nothing)
// as soon as the line holds something its receiver would interpret rather
// than pass on as text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ReceiverRules {

using Words = std::vector<std::string>;

// /bin/sh: words split at blanks; '...' literal; "..." literal but for
// backslash before $ ` " \ and newline; a backslash outside quotes takes the
// next character literally. Refused: any unquoted character outside letters,
// digits, bytes >= 0x80 and _ . / + - : (and "=" outside the first word,
// where it cannot make an assignment), an unquoted line break, and $ or `
// inside double quotes.
inline std::optional<Words> ShWords(std::string_view line)
{
    Words words;
    std::size_t i = 0;
    const auto plain = [](unsigned char c, bool firstWord) {
        if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return true;
        return c == '_' || c == '.' || c == '/' || c == '+' || c == '-' || c == ':' || (c == '=' && !firstWord);
    };
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            return words;
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            const char c = line[i];
            if (c == '\'') {
                const std::size_t close = line.find('\'', i + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                word.append(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (c == '"') {
                ++i;
                for (;;) {
                    if (i == line.size())
                        return std::nullopt;
                    const char d = line[i];
                    if (d == '"') {
                        ++i;
                        break;
                    }
                    if (d == '$' || d == '`')
                        return std::nullopt;
                    if (d == '\\' && i + 1 < line.size() && std::string_view("$`\"\\\n").find(line[i + 1]) != std::string_view::npos)
                        ++i;
                    word += line[i++];
                }
            } else if (c == '\\') {
                if (i + 1 == line.size() || line[i + 1] == '\n')
                    return std::nullopt;
                word += line[i + 1];
                i += 2;
            } else if (plain(static_cast<unsigned char>(c), words.empty())) {
                word += c;
                ++i;
            } else {
                return std::nullopt;
            }
        }
        words.push_back(std::move(word));
    }
}

// The arguments a Windows program's runtime makes of its command line. The
// first word (the program) ends at the next blank, or runs from a quote to
// the next quote, without any backslash rule; the others follow the rules of
// the C runtime: 2n backslashes and a quote give n backslashes and open or
// close quoting, 2n+1 and a quote give n and a literal quote, backslashes
// before anything else stay as they are, and "" inside quotes is one quote.
inline Words WindowsArguments(std::string_view line)
{
    Words words;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i == line.size())
        return words;
    std::string program;
    if (line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        const std::size_t stop = close == std::string_view::npos ? line.size() : close;
        program.assign(line.substr(i + 1, stop - i - 1));
        i = stop == line.size() ? stop : stop + 1;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        program += line[i++];
    words.push_back(program);
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            return words;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                std::size_t count = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    word.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        word += '"';
                        ++i;
                    }
                } else {
                    word.append(count, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
}

// Whether cmd.exe (Windows' or Wine's) runs a row as one of its own commands:
// the row's first word, quotes left out, up to the first character that ends
// a command word there, is one of their names in any case ("echo.exe" is
// echo, "CLS+1.exe" is cls).
inline bool CmdOwnCommandRow(std::string_view row)
{
    static constexpr std::string_view kOwn[] = {
        "assoc", "break", "call", "cd", "chdir", "choice", "cls", "color", "copy", "ctty", "date", "del",
        "dir", "dpath", "echo", "endlocal", "erase", "exit", "for", "ftype", "goto", "help", "if", "keys",
        "label", "md", "mkdir", "mklink", "more", "move", "path", "pause", "popd", "prompt", "pushd", "rd",
        "rem", "ren", "rename", "rmdir", "set", "setlocal", "shift", "start", "time", "title", "type", "ver",
        "verify", "vol"};
    std::string word;
    for (std::size_t i = row.find_first_not_of(" \t"); i < row.size(); ++i) {
        const char c = row[i];
        if (c == '"')
            continue;
        if (std::string_view(".+[]=,;()/\\: \t").find(c) != std::string_view::npos)
            break;
        word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string_view own : kOwn)
        if (word == own)
            return true;
    return false;
}

// A row of a .bat file as cmd.exe passes it on: %% becomes %, and the row is
// refused when it holds any other %, when one of & | < > ^ ( ) stands
// outside double quotes (cmd toggles quoting at every quote, escaped or not),
// when the program word holds an unquoted ; , or =, when the row begins
// with @ or : (cmd drops the @; : makes a label), or when it is one of cmd's
// own commands. What is left is the program's command line.
inline std::optional<std::string> CmdPassedLine(std::string_view row)
{
    if (CmdOwnCommandRow(row))
        return std::nullopt;
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] != '%') {
            line += row[i];
        } else if (i + 1 < row.size() && row[i + 1] == '%') {
            line += '%';
            ++i;
        } else {
            return std::nullopt;
        }
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && (line[first] == '@' || line[first] == ':'))
        return std::nullopt;
    bool quoted = false;
    bool inProgram = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (std::string_view("&|<>^()").find(c) != std::string_view::npos)
            return std::nullopt;
        if (i > first && (c == ' ' || c == '\t'))
            inProgram = false;
        if (inProgram && (c == ';' || c == ',' || c == '='))
            return std::nullopt;
    }
    return line;
}

} // namespace ReceiverRules
