/*
 * Reads a program's text once into SourceFacts and answers later questions from that, without
 * parsing the language. ReadSourceFacts blanks comments and quoted text, then takes words and the
 * using line from the blanked lines, but header names from the raw line with the same index. The
 * queries take lines and columns counted from 1 and give an empty result beyond the text. The
 * views they return point into facts.lines, so the facts must outlive them and stay unchanged
 * meanwhile.
 */
#include "core/build/SourceFacts.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Routines {
namespace {

// Every byte from 0x80 on counts, so a name in Cyrillic letters stays one word. The ranges are
// written out so that the C locale has no say.
bool IsWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}

// True for the second and later bytes of a UTF-8 character, which have the form 10xxxxxx. Skipping
// them is how the code here counts characters instead of bytes.
bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The text split into lines with every character of a comment or inside
// quotes turned into one blank; the quotes themselves stay.
std::vector<std::string> BlankedLines(std::string_view text)
{
    enum class State { Code, LineComment, BlockComment, Quoted, Character };
    std::vector<std::string> lines(1);
    State state = State::Code;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // The LF that follows ends the line, so CR LF counts as one break; a CR alone ends a line
        // by itself.
        if (c == '\r' && next == '\n')
            continue;
        if (c == '\n' || c == '\r') {
            lines.emplace_back();
            // A backslash at the end carries a comment or a text on; nothing else does.
            if (state != State::BlockComment && !(i > 0 && text[i - 1] == '\\'))
                state = State::Code;
            continue;
        }
        std::string& line = lines.back();
        switch (state) {
        case State::Code:
            if (c == '/' && next == '/') {
                state = State::LineComment;
                line += "  ";
                ++i;
            } else if (c == '/' && next == '*') {
                state = State::BlockComment;
                line += "  ";
                ++i;
            } else if (c == '"') {
                state = State::Quoted;
                line += c;
            } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])) &&
                                      i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(next)))) {
                state = State::Character; // not a digit separator as in 1'000
                line += c;
            } else {
                line += c;
            }
            break;
        case State::LineComment:
            // Only the first byte of a character gives a blank: a two-byte Cyrillic letter becomes
            // one blank and still takes one column.
            if (!IsContinuation(c))
                line += ' ';
            break;
        case State::BlockComment:
            if (c == '*' && next == '/') {
                state = State::Code;
                line += "  ";
                ++i;
            } else if (!IsContinuation(c)) {
                line += ' ';
            }
            break;
        case State::Quoted:
        case State::Character:
            // An escape is taken as a pair, so the quote in \" does not end the text. A backslash
            // before a line break is left out of this, because the break must still reach the code
            // above that starts a new line.
            if (c == '\\' && next != '\0' && next != '\n' && next != '\r') {
                line += "  ";
                ++i;
                // The escaped character may have several bytes; its two blanks are already
                // written, so the remaining bytes are passed over.
                while (i + 1 < text.size() && IsContinuation(text[i + 1]))
                    ++i;
            } else if ((state == State::Quoted && c == '"') || (state == State::Character && c == '\'')) {
                state = State::Code;
                line += c;
            } else if (!IsContinuation(c)) {
                line += ' ';
            }
            break;
        }
    }
    return lines;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    // Must be caught first: substr throws when it is given npos as its start.
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// The word at the start of text and the rest after it.
std::string_view LeadingWord(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && IsWordByte(text[end]))
        ++end;
    return text.substr(0, end);
}

// Must break lines exactly as BlankedLines does, since ReadSourceFacts pairs the two by index. The
// text a, CR LF, b, LF gives three lines in both, the last one empty.
std::vector<std::string_view> RawLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// The header a raw "#include <x>" or "#include "x"" line names.
std::string IncludedName(std::string_view raw)
{
    std::string_view rest = Trimmed(raw);
    if (rest.empty() || rest.front() != '#')
        return {};
    // Blanks after the "#" are allowed, as in "#  include <cmath>". The whole word is compared, so
    // include_next is not taken for include.
    rest = Trimmed(rest.substr(1));
    if (LeadingWord(rest) != "include")
        return {};
    rest = Trimmed(rest.substr(7));
    if (rest.size() < 2 || (rest.front() != '<' && rest.front() != '"'))
        return {};
    const char close = rest.front() == '<' ? '>' : '"';
    // The search starts at 1, past the opening mark; from 0 a header in quotes would find its own
    // first quote as the closing one.
    const std::size_t end = rest.find(close, 1);
    if (end == std::string_view::npos)
        return {};
    return std::string(Trimmed(rest.substr(1, end - 1)));
}

bool IsUsingStd(std::string_view code)
{
    // using namespace std ;   with any blanks between the words
    std::string_view rest = Trimmed(code);
    // Takes one word off the front at a time. "using namespace stdx;" fails at the third word, and
    // "using namespace std::chrono;" fails below because ":" stands where ";" must be.
    for (std::string_view word : {std::string_view("using"), std::string_view("namespace"), std::string_view("std")}) {
        if (LeadingWord(rest) != word)
            return false;
        rest = Trimmed(rest.substr(word.size()));
    }
    return !rest.empty() && rest.front() == ';';
}

// The byte offset of a display column (from 1) in a line: a tab moves to
// the next multiple of 8, every other character is one column.
std::size_t ByteAtColumn(std::string_view line, int column)
{
    // A tab at column 1 or 4 leads to column 9, since (3 / 8 + 1) * 8 + 1 = 9. A column inside a
    // tab gives the byte after it, a column below 1 gives 0, and one past the end gives the line's
    // length.
    int at = 1;
    std::size_t i = 0;
    while (i < line.size() && at < column) {
        if (line[i] == '\t')
            at = ((at - 1) / 8 + 1) * 8 + 1;
        else
            ++at;
        ++i;
        while (i < line.size() && IsContinuation(line[i]))
            ++i;
    }
    return i;
}

// Words that stand in front of a declared name.
bool IsTypeWord(std::string_view word)
{
    static const std::set<std::string_view> types = {
        "int",    "double", "float",  "char",   "bool",   "long",   "short",  "unsigned", "signed", "void",
        "string", "auto",   "const",  "static", "vector", "size_t", "wchar_t", "int64_t", "struct", "class"};
    return types.count(word) != 0;
}

std::vector<std::string> WordsOf(const std::vector<std::string>& lines)
{
    std::set<std::string> seen;
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::size_t i = 0;
        while (i < line.size()) {
            if (!IsWordByte(line[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < line.size() && IsWordByte(line[end]))
                ++end;
            std::string word = line.substr(i, end - i);
            // A run that begins with a digit is dropped whole, so 0x1F leaves no word x1F behind.
            // The set takes a copy before the word is moved into the list; the set finds repeats,
            // the list keeps the order.
            if (!(word[0] >= '0' && word[0] <= '9') && seen.insert(word).second)
                words.push_back(std::move(word));
            i = end;
        }
    }
    return words;
}

} // namespace

SourceFacts ReadSourceFacts(std::string_view text, bool cDocument)
{
    SourceFacts facts;
    facts.known = true;
    facts.cDocument = cDocument;
    facts.lines = BlankedLines(text);
    const std::vector<std::string_view> raw = RawLines(text);
    for (std::size_t i = 0; i < facts.lines.size(); ++i) {
        const std::string_view code = Trimmed(facts.lines[i]);
        // The blanked line decides whether this is a directive at all, so an #include inside a
        // comment is not counted. The name must come from the raw line, because blanking has wiped
        // the letters of "my.h".
        if (!code.empty() && code.front() == '#' && i < raw.size()) {
            std::string header = IncludedName(raw[i]);
            if (!header.empty())
                facts.includes.push_back(std::move(header));
        }
        // 0 means not found yet, so the first match stays; the index counts from 0 and the line
        // number from 1.
        if (facts.usingStdLine == 0 && IsUsingStd(code))
            facts.usingStdLine = static_cast<int>(i) + 1;
    }
    facts.words = WordsOf(facts.lines);
    return facts;
}

bool HasInclude(const SourceFacts& facts, std::string_view header)
{
    return std::find(facts.includes.begin(), facts.includes.end(), header) != facts.includes.end();
}

std::string_view CodeLine(const SourceFacts& facts, int line)
{
    // The test for line < 1 comes first, so a negative number is never cast to a huge unsigned
    // one.
    if (line < 1 || static_cast<std::size_t>(line) > facts.lines.size())
        return {};
    return facts.lines[static_cast<std::size_t>(line) - 1];
}

bool LineHasWord(std::string_view line, std::string_view name)
{
    // An empty name would otherwise be found at every position.
    if (name.empty())
        return false;
    std::size_t at = 0;
    while ((at = line.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at == 0 || !IsWordByte(line[at - 1]);
        const bool endsWord = at + name.size() >= line.size() || !IsWordByte(line[at + name.size()]);
        if (startsWord && endsWord)
            return true;
        // A failed match moves on by one byte only. Looking for i in "int i", the hit at 0 is
        // refused because n follows, and the one at 4 is accepted.
        at += 1;
    }
    return false;
}

const std::vector<std::string>& CodeWords(const SourceFacts& facts)
{
    return facts.words;
}

std::string_view AfterWordAt(const SourceFacts& facts, int line, int column)
{
    const std::string_view code = CodeLine(facts, line);
    std::size_t at = std::min(ByteAtColumn(code, column), code.size());
    // From the middle of a word only its rest is skipped, and on punctuation nothing is. For "
    // cout < x;" and column 3 the result is "< x;".
    while (at < code.size() && IsWordByte(code[at]))
        ++at;
    return Trimmed(code.substr(at));
}

std::string_view FromColumn(const SourceFacts& facts, int line, int column)
{
    const std::string_view code = CodeLine(facts, line);
    return Trimmed(code.substr(std::min(ByteAtColumn(code, column), code.size())));
}

std::string_view BeforeColumn(const SourceFacts& facts, int line, int column)
{
    const std::string_view code = CodeLine(facts, line);
    const std::size_t at = std::min(ByteAtColumn(code, column), code.size());
    std::string_view before = code.substr(0, at);
    // Only the end is trimmed, so the indentation stays: "  int a" with column 7 gives "  int".
    const std::size_t end = before.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : before.substr(0, end + 1);
}

// Works line by line on the look of the text, so a type on the line above its name is not seen. A
// skipLine of 0 skips nothing, as lines count from 1, and a line of 0 in the result means no
// declaration was found.
NameUse FindDeclaration(const SourceFacts& facts, std::string_view name, int skipLine)
{
    NameUse use;
    for (std::size_t i = 0; i < facts.lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (number == skipLine)
            continue;
        const std::string_view code = facts.lines[i];
        std::size_t at = 0;
        while ((at = code.find(name, at)) != std::string_view::npos) {
            const std::size_t end = at + name.size();
            const bool whole = (at == 0 || !IsWordByte(code[at - 1])) && (end >= code.size() || !IsWordByte(code[end]));
            if (!whole) {
                ++at;
                continue;
            }
            // The word before the name, past blanks, "*" and "&"; or a "," in a
            // list of names after a type ("int a, b").
            std::size_t back = at;
            while (back > 0 && (code[back - 1] == ' ' || code[back - 1] == '\t' || code[back - 1] == '*' ||
                                code[back - 1] == '&'))
                --back;
            std::size_t wordStart = back;
            while (wordStart > 0 && IsWordByte(code[wordStart - 1]))
                --wordStart;
            // In "int *p" the walk back passes "*" and the blank and finds "int". In "return x" it
            // finds "return", which is no type word, so this use does not count.
            const std::string_view before = code.substr(wordStart, back - wordStart);
            // In "vector<int> a" no word touches the name's left side, only ">", so "vector" is
            // looked for further left. That keeps the comparison "x > a" from passing as a
            // declaration.
            bool declared = IsTypeWord(before) || (before.empty() && back > 0 && code[back - 1] == '>' &&
                                                   code.substr(0, back).find("vector") != std::string_view::npos);
            if (!declared && back > 0 && code[back - 1] == ',') {
                const std::string_view head = Trimmed(code.substr(0, back));
                // In "int a, b" the head is "int a," and begins with a type. The "(" test refuses
                // "int s = sum(a, b);", where b is an argument and not a new name.
                declared = IsTypeWord(LeadingWord(head)) && head.find('(') == std::string_view::npos;
            }
            if (declared) {
                use.line = number;
                std::string_view rest = Trimmed(code.substr(end));
                use.function = !rest.empty() && rest.front() == '(';
                if (use.function) {
                    const std::size_t close = code.find(')', end);
                    const std::size_t lineStart = code.find_first_not_of(" \t");
                    // "double f(double x) {" gives the heading "double f(double x)". When the ")"
                    // is on a later line, heading stays empty though function is true, so a caller
                    // must allow for that.
                    if (close != std::string_view::npos && lineStart <= wordStart)
                        use.heading = std::string(code.substr(lineStart, close + 1 - lineStart));
                }
                return use;
            }
            ++at;
        }
    }
    return use;
}

} // namespace Routines
