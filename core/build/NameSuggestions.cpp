/*
 * Finds the word a pupil probably meant when a name is not known. Two constant tables hold the
 * candidates, standard names with their headers and keywords, each with the shape of code expected
 * around it. ClosestPupilWord drops candidates that do not fit the place or the language, then
 * ClosestOf takes the nearest by NameDistance, within the limit that SlipLimit sets for the word's
 * length. Table order matters, because the first of several equally near names wins.
 * LatinLookalike deals with Cyrillic letters typed for Latin ones; the search does not call it, so
 * a caller runs it separately.
 */
#include "core/build/NameSuggestions.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Routines {
namespace {

using S = WordShape;

// In the order pupils use them: a tie in distance goes to the earlier one.
constexpr std::array<StandardName, 52> kStandardNames = {{
    {"cout", "iostream", nullptr, true, S::Output, "ostream"},
    {"cin", "iostream", nullptr, true, S::Input, "istream"},
    {"endl", "iostream", nullptr, true, S::AfterArrows, "ostream"},
    {"main", nullptr, nullptr, false, S::Call, ""},
    {"printf", "cstdio", "stdio.h", false, S::Call, "stdio.h iostream string"},
    {"scanf", "cstdio", "stdio.h", false, S::Call, "stdio.h iostream string"},
    {"string", "string", nullptr, true, S::Type, "iostream"},
    {"getline", "string", nullptr, true, S::Call, "iostream"},
    {"vector", "vector", nullptr, true, S::Type, ""},
    {"sqrt", "cmath", "math.h", false, S::Call, "math.h"},
    {"pow", "cmath", "math.h", false, S::Call, "math.h"},
    {"abs", "cmath", "stdlib.h", false, S::Call, "cstdlib math.h stdlib.h"},
    {"setw", "iomanip", nullptr, true, S::Call, ""},
    {"fixed", "iostream", nullptr, true, S::AfterArrows, "ios iomanip"},
    {"setprecision", "iomanip", nullptr, true, S::Call, ""},
    {"cerr", "iostream", nullptr, true, S::Output, ""},
    {"getchar", "cstdio", "stdio.h", false, S::Call, "stdio.h iostream string"},
    {"putchar", "cstdio", "stdio.h", false, S::Call, "stdio.h iostream string"},
    {"puts", "cstdio", "stdio.h", false, S::Call, "stdio.h iostream string"},
    {"fabs", "cmath", "math.h", false, S::Call, "math.h"},
    {"floor", "cmath", "math.h", false, S::Call, "math.h"},
    {"ceil", "cmath", "math.h", false, S::Call, "math.h"},
    {"round", "cmath", "math.h", false, S::Call, "math.h"},
    {"fmod", "cmath", "math.h", false, S::Call, "math.h"},
    {"sin", "cmath", "math.h", false, S::Call, "math.h"},
    {"cos", "cmath", "math.h", false, S::Call, "math.h"},
    {"exp", "cmath", "math.h", false, S::Call, "math.h"},
    {"log", "cmath", "math.h", false, S::Call, "math.h"},
    {"max", "algorithm", nullptr, true, S::Call, "iostream string vector"},
    {"min", "algorithm", nullptr, true, S::Call, "iostream string vector"},
    {"swap", "algorithm", nullptr, true, S::Call, "utility iostream string vector"},
    {"sort", "algorithm", nullptr, true, S::Call, ""},
    {"reverse", "algorithm", nullptr, true, S::Call, ""},
    {"rand", "cstdlib", "stdlib.h", false, S::Call, "stdlib.h iostream string"},
    {"srand", "cstdlib", "stdlib.h", false, S::Call, "stdlib.h iostream string"},
    {"system", "cstdlib", "stdlib.h", false, S::Call, "stdlib.h iostream string"},
    {"exit", "cstdlib", "stdlib.h", false, S::Call, "stdlib.h iostream string"},
    {"time", "ctime", "time.h", false, S::Call, "time.h"},
    {"strlen", "cstring", "string.h", false, S::Call, "string.h"},
    {"strcpy", "cstring", "string.h", false, S::Call, "string.h"},
    {"strcmp", "cstring", "string.h", false, S::Call, "string.h"},
    {"strcat", "cstring", "string.h", false, S::Call, "string.h"},
    {"stoi", "string", nullptr, true, S::Call, "iostream"},
    {"to_string", "string", nullptr, true, S::Call, "iostream"},
    {"ifstream", "fstream", nullptr, true, S::Type, ""},
    {"ofstream", "fstream", nullptr, true, S::Type, ""},
    {"map", "map", nullptr, true, S::Type, ""},
    {"pair", "utility", nullptr, true, S::Type, "iostream string vector map"},
    {"bool", nullptr, "stdbool.h", false, S::Type, ""},
    {"true", nullptr, "stdbool.h", false, S::Any, ""},
    {"false", nullptr, "stdbool.h", false, S::Any, ""},
    {"NULL", "cstddef", "stddef.h", false, S::Any, "cstdio stdio.h cstdlib stdlib.h cstring string.h iostream"},
}};

// A keyword needs no header, so unlike StandardName it carries just the shape that ShapeFits
// checks.
struct Keyword {
    const char* word;
    WordShape shape;
};

// The array size must equal the number of entries: a larger one would leave entries with a null
// word, and comparing a string_view with null is undefined. The words bool, true and false also
// stand in kStandardNames, where they carry the C header; their shapes must agree in both tables,
// since ShapeOf looks there first.
constexpr std::array<Keyword, 40> kKeywords = {{
    {"return", S::Any},   {"int", S::Type},      {"include", S::Directive}, {"double", S::Type},
    {"if", S::Call},      {"else", S::Any},      {"for", S::Call},        {"while", S::Call},
    {"char", S::Type},    {"float", S::Type},    {"void", S::Type},       {"bool", S::Type},
    {"long", S::Type},    {"short", S::Type},    {"unsigned", S::Type},   {"signed", S::Type},
    {"const", S::Type},   {"do", S::Any},        {"switch", S::Call},     {"case", S::Any},
    {"default", S::Any},  {"break", S::Any},     {"continue", S::Any},    {"struct", S::Type},
    {"class", S::Type},   {"true", S::Any},      {"false", S::Any},       {"using", S::Any},
    {"namespace", S::Any}, {"define", S::Directive}, {"auto", S::Type},   {"static", S::Type},
    {"sizeof", S::Call},  {"typedef", S::Type},  {"enum", S::Type},       {"new", S::Any},
    {"delete", S::Any},   {"nullptr", S::Any},   {"public", S::Any},      {"private", S::Any},
}};

char Lower(char c)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of UTF-8 letters become where char is signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clips its length, so a text shorter than the prefix simply compares unequal, and an
    // empty text is no error.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first: without it the subtraction would wrap round and substr would
    // throw for a text shorter than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool StartsName(std::string_view text)
{
    if (text.empty())
        return false;
    const unsigned char c = static_cast<unsigned char>(text.front());
    // Bytes from 0x80 up belong to UTF-8 letters beyond ASCII, so a variable with a Russian name
    // after a type still counts as a name.
    return std::isalpha(c) || c == '_' || c >= 0x80;
}

// Russian letters whose small or capital form looks like a Latin one.
struct Lookalike {
    const char* cyrillic; // UTF-8
    char latin;
};
// Each Cyrillic letter here takes two bytes in UTF-8, so it is kept as a string and matched whole,
// never byte by byte.
constexpr std::array<Lookalike, 23> kLookalikes = {{
    {"а", 'a'}, {"с", 'c'}, {"е", 'e'}, {"о", 'o'}, {"р", 'p'}, {"х", 'x'}, {"у", 'y'}, {"к", 'k'},
    {"А", 'A'}, {"В", 'B'}, {"С", 'C'}, {"Е", 'E'}, {"Н", 'H'}, {"К", 'K'}, {"М", 'M'}, {"О", 'O'},
    {"Р", 'P'}, {"Т", 'T'}, {"Х", 'X'}, {"у", 'y'}, {"і", 'i'}, {"ј", 'j'}, {"ѕ", 's'},
}};

} // namespace

// The match is exact, letter case included: "Cout" is not found. The pointer leads into the
// constant table, so it stays valid for the whole run and must not be freed.
const StandardName* FindStandardName(std::string_view name)
{
    for (const StandardName& standard : kStandardNames) {
        if (name == standard.name)
            return &standard;
    }
    return nullptr;
}

bool IsPupilKeyword(std::string_view word)
{
    return std::any_of(kKeywords.begin(), kKeywords.end(), [&](const Keyword& k) { return word == k.word; });
}

// Works through the table row by row, a along the rows and b along the columns, so memory grows
// with the length of b alone. For "cuot" and "cout" the swapped "uo" costs 1 and the other letters
// 0, so the result is 1. Lengths are in bytes, so replacing one Russian letter may count as two
// changes.
int NameDistance(std::string_view a, std::string_view b, int limit)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // The distance is at least the difference in length, so such a pair needs no table. The
    // smaller size is subtracted from the larger because both are unsigned.
    if (static_cast<int>(n > m ? n - m : m - n) > limit)
        return limit + 1;
    // Three rows of the optimal string alignment table.
    std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
    // Row 0: turning an empty prefix of a into j characters of b takes j insertions.
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = static_cast<int>(i);
        int rowBest = current[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            // The three choices are dropping a character of a, inserting one of b, and keeping or
            // replacing the current one.
            int value = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // A swap of neighbours continues from two rows up and two columns left. In "cuot" and
            // "cout" at i = 3, j = 3 that is before[1] = 0 for the matching "c", which gives 1.
            // The tests i > 1 and j > 1 keep the indices in range and ensure that before already
            // holds a real row.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                value = std::min(value, before[j - 2] + 1);
            current[j] = value;
            rowBest = std::min(rowBest, value);
        }
        // Stopping here is exact even with swaps. A row's minimum is at most one above that of the
        // row before, so if this one exceeds limit, the row before has at least limit, and a swap
        // starting from it costs at least limit + 1.
        if (rowBest > limit)
            return limit + 1;
        // The two swaps move the rows up by one without copying. Their order matters: previous
        // must go to before ahead of taking the new row. What is left in current is old data that
        // the next pass overwrites.
        before.swap(previous);
        previous.swap(current);
    }
    return std::min(previous[m], limit + 1);
}

int SlipLimit(std::string_view word)
{
    // The length is in bytes, so a word of two Russian letters has size 4 and already gets a limit
    // of 1.
    if (word.size() <= 2)
        return 0; // "i" and "if" are different words; only letter case counts
    if (word.size() <= 5)
        return 1;
    return 2;
}

WordShape ShapeOf(std::string_view word)
{
    if (const StandardName* standard = FindStandardName(word))
        return standard->shape;
    for (const Keyword& keyword : kKeywords) {
        if (word == keyword.word)
            return keyword.shape;
    }
    return WordShape::Any;
}

// Nothing here skips blanks, so place.after must begin, and place.before end, with the code next
// to the word. When after is empty, the shapes that look ahead do not fit.
bool ShapeFits(WordShape shape, const WordPlace& place)
{
    if (!place.known)
        return true;
    const std::string_view after = place.after;
    switch (shape) {
    case WordShape::Any: return true;
    // A stream also stands as a value: getline(cin, s), cin.get().
    case WordShape::Output: return StartsWith(after, "<<") || StartsWith(after, ",") || StartsWith(after, ")") || StartsWith(after, ".");
    case WordShape::Input: return StartsWith(after, ">>") || StartsWith(after, ",") || StartsWith(after, ")") || StartsWith(after, ".");
    case WordShape::Call: return StartsWith(after, "(");
    case WordShape::Type: return StartsName(after) || StartsWith(after, "<") || StartsWith(after, "*");
    case WordShape::AfterArrows: return EndsWith(place.before, "<<");
    case WordShape::Directive: return EndsWith(place.before, "#");
    }
    // Every enumerator returns inside the switch, so this is reached only by a value outside the
    // enumeration.
    return true;
}

std::string ClosestOf(std::string_view word, const std::vector<std::string>& names)
{
    const int limit = SlipLimit(word);
    std::string best;
    // Starting one above the limit lets the first name within the limit win; the strict comparison
    // below then keeps the earlier of two equally near names.
    int bestDistance = limit + 1;
    for (const std::string& name : names) {
        // The word itself is no suggestion, so a correctly spelt name can still yield a neighbour:
        // "cin" gives "sin" if that is in the list.
        if (name == word)
            continue;
        const int distance = SameIgnoringCase(name, word) ? 0 : NameDistance(word, name, limit);
        if (distance <= limit && distance < bestDistance && (limit > 0 || distance == 0)) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::string ClosestPupilWord(std::string_view word, bool cDocument, const WordPlace& place)
{
    // No table entry is longer than 12 characters, so a word of this length could not come within
    // two changes of one; returning early only saves the work.
    if (word.size() > 40)
        return {};
    std::vector<std::string> candidates;
    for (const Keyword& keyword : kKeywords) {
        if (ShapeFits(keyword.shape, place))
            candidates.emplace_back(keyword.word);
    }
    for (const StandardName& standard : kStandardNames) {
        // In a C document a name needs a C header or no header at all: printf and main stay, cout
        // and vector are left out.
        if ((!cDocument || standard.cHeader != nullptr || standard.header == nullptr) && ShapeFits(standard.shape, place))
            candidates.emplace_back(standard.name);
    }
    // Letter case alone first: "Cout" is "cout" before anything else.
    for (const std::string& candidate : candidates) {
        if (candidate != word && SameIgnoringCase(candidate, word))
            return candidate;
    }
    // Keywords come before the standard names of the same distance, in the
    // order pupils use them.
    return ClosestOf(word, candidates);
}

std::string LatinLookalike(std::string_view word)
{
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        // ASCII characters, digits and underscores included, pass through unchanged, so a pure
        // ASCII word comes back as it was.
        if (static_cast<unsigned char>(word[i]) < 0x80) {
            out.push_back(word[i++]);
            continue;
        }
        bool found = false;
        for (const Lookalike& lookalike : kLookalikes) {
            const std::string_view cyrillic = lookalike.cyrillic;
            // substr clips at the end of the word, so a letter cut off in the middle matches
            // nothing and leads to the empty result.
            if (word.substr(i, cyrillic.size()) == cyrillic) {
                out.push_back(lookalike.latin);
                i += cyrillic.size();
                found = true;
                break;
            }
        }
        // One letter without a Latin twin spoils the whole word: a half-converted name would be no
        // use as a suggestion.
        if (!found)
            return {};
    }
    return out;
}

bool HasNonLatin(std::string_view word)
{
    return std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace Routines
