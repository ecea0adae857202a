#pragma once
// A tolerant INI document: section and key names match without regard to
// letter case, blanks around "=" are allowed, lines starting with ";" or "#"
// are comments, one pair of matching quotes around a value is stripped, and
// CR LF, LF and CR all end a line. A UTF-8 byte-order mark is skipped.

#include <optional>
#include <string>
#include <vector>

namespace Routines {

class IniFile {
public:
    struct Entry {
        std::string key;   // as written in the file
        std::string value; // as written, quotes stripped
    };
    struct Section {
        std::string name;  // as written in the file
        std::vector<Entry> entries;
    };

    static IniFile Parse(const std::string& text);

    // The first value of key in the first section named section.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;

    const std::vector<Section>& Sections() const { return sections_; }

private:
    std::vector<Section> sections_;
};

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

// Decimal digits with an optional leading minus; nothing when the text is not
// such a number or does not fit into 64 bits.
std::optional<long long> ParseInt64(const std::string& text);

} // namespace Routines
