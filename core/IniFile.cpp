/*
 * Turns INI text into a list of sections and looks values up in it. Parse cuts the text into lines
 * and files each key line under the latest section header, so order and duplicates stay as
 * written. Value scans that list from the top, folding only ASCII letters when it compares names,
 * and ReadString supplies the fallback where Value finds nothing. ParseInt64 works on its own, on
 * any text.
 */
#include "core/IniFile.h"

#include <charconv>

namespace Routines {
namespace {

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string StripQuotes(const std::string& value)
{
    // The length matters: a lone quote is both front and back, and it stays as it is.
    if (value.size() >= 2) {
        const char open = value.front();
        if ((open == '"' || open == '\'') && value.back() == open)
            return value.substr(1, value.size() - 2);
    }
    return value;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            // A moved-from string has unspecified content, so it is emptied before the next line
            // is gathered.
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::optional<long long> ParseInt64(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+')
        return std::nullopt;
    long long value = 0;
    const auto result = std::from_chars(begin, end, value, 10);
    // "12x" stops short of the end and a number beyond 64 bits sets an error, so neither gives a
    // partial value.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

IniFile IniFile::Parse(const std::string& text)
{
    IniFile ini;
    std::string body = text;
    if (body.rfind("\xEF\xBB\xBF", 0) == 0)
        body.erase(0, 3);

    Section* current = nullptr;
    for (const std::string& raw : SplitLines(body)) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            const std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            ini.sections_.push_back(Section{name, {}});
            // This points into the vector, which a later push_back may move; it is set anew right
            // after each one, so it never dangles.
            current = &ini.sections_.back();
            continue;
        }
        // The first "=" divides the line: "a = x=y" gives the value "x=y". Quotes come off after
        // the trimming, so blanks inside them survive.
        const auto equals = line.find('=');
        if (equals == std::string::npos || current == nullptr)
            continue; // not a key line, or a key outside any section
        current->entries.push_back(Entry{Trim(line.substr(0, equals)), StripQuotes(Trim(line.substr(equals + 1)))});
    }
    return ini;
}

std::optional<std::string> IniFile::Value(const std::string& section, const std::string& key) const
{
    // A matching section without the key does not end the search: a later section of the same name
    // is tried too.
    for (const Section& s : sections_) {
        if (!EqualsIgnoringAsciiCase(s.name, section))
            continue;
        for (const Entry& e : s.entries) {
            if (EqualsIgnoringAsciiCase(e.key, key))
                return e.value;
        }
    }
    return std::nullopt;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const
{
    return Value(section, key).value_or(fallback);
}

} // namespace Routines
