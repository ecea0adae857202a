#pragma once
// A tolerant INI document that can be changed and written back.
//
// Reading: section and key names match without regard to letter case, blanks
// around "=" are allowed, lines starting with ";" or "#" are comments, one
// pair of matching quotes around a value is stripped, and CR LF, LF and CR all
// end a line. A UTF-8 byte-order mark is skipped. Key lines before the first
// section belong to no section and are never read.
//
// Writing: every line that was not changed is written back as it stood
// (comments and unreadable lines included), each line ends with CR LF, blank
// lines are dropped (but for one before a first line that begins with the
// mark's bytes, which would otherwise read as a mark) and sections are
// separated by one empty line. A changed
// or added key is written as key=value without blanks.

#include <optional>
#include <string>
#include <vector>

namespace Routines {

class IniFile {
public:
    struct Line {
        std::string text;   // as written, without its line break
        bool isKey = false; // a "key=value" line
        std::string key;    // key lines: the name before "=", trimmed
        std::string value;  // key lines: the value after "=", trimmed, quotes stripped
    };
    struct Section {
        bool hasHeader = true; // false only for the lines before the first header
        std::string header;    // the header line as written
        std::string name;      // the name between the brackets, trimmed
        std::vector<Line> lines;
    };

    static IniFile Parse(const std::string& text);

    // The first value of key in the sections named section.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;

    // Gives key the value: the first occurrence in the sections named section
    // is replaced and later ones are removed, so that every reader finds the
    // new value; a missing key is added to the first such section, a missing
    // section is added at the end. Throws ZevraError for a value with a line
    // break, which no INI line can hold.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    // The whole document as file text.
    std::string Text() const;

    const std::vector<Section>& Sections() const { return sections_; }

private:
    bool hasByteOrderMark_ = false;
    std::vector<Section> sections_;
};

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

// A 64-bit integer: an optional sign ("+" or "-"), then decimal digits, or
// hexadecimal digits after "$" or "0x" ("$1F", "0x1F", "-$10"); nothing when
// the text is not such a number (blanks included) or does not fit into 64
// bits.
std::optional<long long> ParseInt64(const std::string& text);

} // namespace Routines
