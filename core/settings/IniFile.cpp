/*
 * Turns INI text into a list of sections and back. Parse keeps each non-blank line twice, raw and
 * split into key and value: lookups use the split form, while Text prints the raw one, which is
 * how untouched lines come back unchanged. WriteString therefore has to replace both forms
 * together. Quoting on writing mirrors the stripping on reading, so that a stored value is read
 * back the same.
 */
#include "core/settings/IniFile.h"

#include "base/Errors.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace Routines {
namespace {

std::string Trim(const std::string& text)
{
    // Text of blanks only has no first character to keep; without the early return substr would
    // get npos as its start and throw.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kLineBreak = "\r\n";

std::string StripQuotes(const std::string& value)
{
    // Two characters at least, or a lone quote would count as both the opening and the closing
    // one. Only the outer pair goes: ""a"" becomes "a" with its quotes.
    if (value.size() >= 2) {
        const char open = value.front();
        if ((open == '"' || open == '\'') && value.back() == open)
            return value.substr(1, value.size() - 2);
    }
    return value;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Quotes a value that the reader would otherwise change: one with blanks at
// either end (trimmed) or one already wrapped in a pair of quotes (stripped).
std::string EncodeValue(const std::string& value)
{
    // front and back need at least one character, and an empty value reads back as empty without
    // quotes.
    if (value.empty())
        return value;
    const bool blankAtEnd = IsBlank(value.front()) || IsBlank(value.back());
    // A changed length means that StripQuotes took a pair off. The value 'a' is therefore written
    // as "'a'", and the reader removes just the added outer pair.
    if (blankAtEnd || StripQuotes(value).size() != value.size())
        return "\"" + value + "\"";
    return value;
}

// A line break ends a line and starts none: "a\r\n\r\nb\r\n" gives "a", "" and "b". CR LF counts
// as one break because the LF after a CR is skipped.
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
    // Only A to Z change; the bytes of Cyrillic letters must match exactly, whatever the locale.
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

// Reads sign, prefix and digits in that order, and the digits must reach the end of the text:
// "-$10" gives -16, while "12a", "$" and "" give nothing.
std::optional<long long> ParseInt64(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    int base = 10;
    if (begin != end && *begin == '$') {
        base = 16;
        ++begin;
    } else if (end - begin >= 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    // from_chars takes digits only: no sign or blank may follow the prefix.
    if (begin == end || !std::isxdigit(static_cast<unsigned char>(*begin)))
        return std::nullopt;
    // Kept unsigned because the lowest 64-bit value has a magnitude one above the highest positive
    // one. For that value, kMax + 1, the minimum is returned directly, since the magnitude does
    // not fit a long long that could be negated.
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(begin, end, magnitude, base);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (negative) {
        if (magnitude > kMax + 1)
            return std::nullopt;
        return magnitude == kMax + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    }
    if (magnitude > kMax)
        return std::nullopt;
    return static_cast<long long>(magnitude);
}

IniFile IniFile::Parse(const std::string& text)
{
    IniFile ini;
    std::string body = text;
    if (body.rfind(kByteOrderMark, 0) == 0) {
        body.erase(0, 3);
        ini.hasByteOrderMark_ = true;
    }

    // Pushed even when the text starts with a header, so that sections_.back() below always has a
    // section to take lines.
    ini.sections_.push_back(Section{false, {}, {}, {}}); // the lines before the first header
    for (const std::string& raw : SplitLines(body)) {
        const std::string line = Trim(raw);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header without "]" takes the rest of the line as its name. For "[System]" close is
            // 7, so 6 characters are taken.
            const std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            ini.sections_.push_back(Section{true, raw, name, {}});
            continue;
        }
        Line entry{raw, false, {}, {}};
        const auto equals = line.find('=');
        // The first "=" divides the line, so a value may hold more of them: "a=b=c" is key "a"
        // with value "b=c". Comments and lines without "=" stay as plain text with isKey false,
        // and are still written back.
        if (line[0] != ';' && line[0] != '#' && equals != std::string::npos) {
            entry.isKey = true;
            entry.key = Trim(line.substr(0, equals));
            entry.value = StripQuotes(Trim(line.substr(equals + 1)));
        }
        ini.sections_.back().lines.push_back(std::move(entry));
    }
    return ini;
}

std::optional<std::string> IniFile::Value(const std::string& section, const std::string& key) const
{
    // Sections of the same name act as one: the search goes on into the next when the key is not
    // in the first.
    for (const Section& s : sections_) {
        if (!s.hasHeader || !EqualsIgnoringAsciiCase(s.name, section))
            continue;
        for (const Line& line : s.lines) {
            if (line.isKey && EqualsIgnoringAsciiCase(line.key, key))
                return line.value;
        }
    }
    return std::nullopt;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const
{
    return Value(section, key).value_or(fallback);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // Checked before anything changes, so a refused value leaves the document as it was.
    if (value.find_first_of("\r\n") != std::string::npos)
        throw ZevraError("Значение \"" + key + "\" нельзя записать в файл настроек: в нём есть перевод строки.");
    // The text gets the quoted form and the value field the plain one, so Value answers the same
    // now as after writing and parsing again.
    const Line written{key + "=" + EncodeValue(value), true, key, value};

    Section* first = nullptr;
    bool replaced = false;
    for (Section& s : sections_) {
        if (!s.hasHeader || !EqualsIgnoringAsciiCase(s.name, section))
            continue;
        if (first == nullptr)
            first = &s;
        // No step in the loop header: erase already returns the line after the removed one, and a
        // further step would skip it.
        for (auto line = s.lines.begin(); line != s.lines.end();) {
            if (!line->isKey || !EqualsIgnoringAsciiCase(line->key, key)) {
                ++line;
            } else if (!replaced) {
                *line = written;
                replaced = true;
                ++line;
            } else {
                line = s.lines.erase(line); // a later duplicate would hide nothing but confuse
            }
        }
    }
    if (replaced)
        return;
    if (first == nullptr) {
        sections_.push_back(Section{true, "[" + section + "]", section, {}});
        // Taken after push_back, which may move the sections in memory. No section is added while
        // the loop above holds its pointer.
        first = &sections_.back();
    }
    first->lines.push_back(written);
}

std::string IniFile::Text() const
{
    std::string text = hasByteOrderMark_ ? kByteOrderMark : "";
    bool firstBlock = true;
    for (const Section& s : sections_) {
        // An empty headerless section must not count as the first block, or the text would open
        // with an empty line before its first header.
        if (!s.hasHeader && s.lines.empty())
            continue;
        if (!firstBlock)
            text += kLineBreak;
        firstBlock = false;
        if (s.hasHeader)
            text += s.header + kLineBreak;
        for (const Line& line : s.lines)
            text += line.text + kLineBreak;
    }
    // A line that begins with the mark's bytes after blank lines, which the
    // reader took as part of the line, would now come first and be read as
    // a mark: one empty line in front keeps it a line.
    if (!hasByteOrderMark_ && text.starts_with(kByteOrderMark))
        text.insert(0, kLineBreak);
    return text;
}

} // namespace Routines
