#include "core/build/CompilerOutput.h"

#include "core/text/CodePages.h"

#include <array>
#include <cstdint>

namespace Routines {
namespace {

bool IsWellFormedUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are left out since they could only begin an overlong form of an ASCII
        // character; a continuation byte standing first ends in the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the line fails here, before the loop below could read
        // past it.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: D0 96 starts as 0x10 and becomes (0x10 << 6) |
            // 0x16 = 0x416, the letter Ж.
            value = (value << 6) | (next & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 gives 0), the surrogates D800..DFFF and values above
        // 10FFFF, none of which UTF-8 permits.
        if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Drops the terminal's escape sequences and keeps the text between them:
// a control sequence ESC [ (parameters, intermediates, one final byte
// 0x40..0x7E: colours, erase-line), an operating-system command ESC ] up to
// BEL or ESC \ (hyperlinks: the link's own text stays), ESC with one
// intermediate and a final byte (character sets), and a lone ESC. A sequence
// cut short loses only its own bytes, never the character after it.
std::string WithoutEscapes(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    // Unsigned, so that bytes of UTF-8 letters compare as 0x80 and above and fall outside the
    // ranges below even where char is signed.
    const auto byte = [&line](std::size_t i) { return static_cast<unsigned char>(line[i]); };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\x1b') {
            out.push_back(line[i]);
            continue;
        }
        if (i + 1 >= line.size())
            break;
        const char kind = line[i + 1];
        if (kind == '[') {
            // For ESC [ 3 1 m, k passes the two digits and stops at "m"; i is set to that final
            // byte and the loop's own ++i moves on to the text.
            std::size_t k = i + 2;
            while (k < line.size() && byte(k) >= 0x30 && byte(k) <= 0x3F)
                ++k;
            while (k < line.size() && byte(k) >= 0x20 && byte(k) <= 0x2F)
                ++k;
            // With a final byte the sequence ends there; without one it ends
            // before whatever came instead.
            i = k < line.size() && byte(k) >= 0x40 && byte(k) <= 0x7E ? k : k - 1;
        } else if (kind == ']' || kind == 'P' || kind == '^' || kind == '_' || kind == 'X') {
            std::size_t k = i + 2;
            while (k < line.size() && line[k] != '\a' && !(line[k] == '\x1b' && k + 1 < line.size() && line[k + 1] == '\\'))
                ++k;
            i = k >= line.size() ? line.size() - 1 : (line[k] == '\a' ? k : k + 1);
        } else if (byte(i + 1) >= 0x20 && byte(i + 1) <= 0x2F) {
            std::size_t k = i + 1;
            while (k < line.size() && byte(k) >= 0x20 && byte(k) <= 0x2F)
                ++k;
            i = k < line.size() && byte(k) >= 0x30 && byte(k) <= 0x7E ? k : k - 1;
        } else if (byte(i + 1) >= 0x40 && byte(i + 1) <= 0x5F) {
            // Other bytes after ESC match no branch: the ESC alone is dropped and the next turn of
            // the loop copies what follows it.
            i += 1; // a two-byte sequence
        }
    }
    return out;
}

struct KindWord {
    const char* word; // as it follows ": "
    DiagnosticKind kind;
};

// Longest first where one ends another ("fatal error" before "error").
constexpr std::array<KindWord, 8> kKindWords = {{
    {"fatal error: ", DiagnosticKind::Error},
    {"error: ", DiagnosticKind::Error},
    {"warning: ", DiagnosticKind::Warning},
    {"note: ", DiagnosticKind::Note},
    {"фатальная ошибка: ", DiagnosticKind::Error},
    {"ошибка: ", DiagnosticKind::Error},
    {"предупреждение: ", DiagnosticKind::Warning},
    {"замечание: ", DiagnosticKind::Note},
}};

// The limit of nine digits keeps std::stoi in SplitLocation within int (999999999 fits), so a
// longer run of digits cannot make it throw. Empty text is no number, so a trailing colon stays in
// the file name.
bool AllDigits(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "file:12:5", "file:12" or "file" into its parts.
void SplitLocation(std::string_view location, CompilerDiagnostic& diagnostic)
{
    int numbers[2] = {0, 0};
    int found = 0;
    // Works from the right, so a drive letter survives: "C:\Work\a.cpp:12" gives 12, then the text
    // after the drive's colon is not digits and the loop stops with "C:\Work\a.cpp".
    while (found < 2) {
        const std::size_t colon = location.rfind(':');
        if (colon == std::string_view::npos || !AllDigits(location.substr(colon + 1)))
            break;
        numbers[found++] = std::stoi(std::string(location.substr(colon + 1)));
        location = location.substr(0, colon);
    }
    diagnostic.file = std::string(location);
    // The numbers were collected backwards: with two of them, the first found is the column and
    // the second the line.
    if (found == 2) {
        diagnostic.line = numbers[1];
        diagnostic.column = numbers[0];
    } else if (found == 1) {
        diagnostic.line = numbers[0];
    }
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first, since the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The quoted source and what gcc draws under it: "    5 |     x;",
// "      |     ^~~", "  +++ |+#include <iostream>".
bool IsSourceQuote(std::string_view line)
{
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos)
        return false;
    // Only blanks, digits and "+" may stand before the first bar. A message that mentions
    // 'operator|' has letters before it and is therefore not taken for a quote.
    for (std::size_t i = 0; i < bar; ++i) {
        const char c = line[i];
        if (c != ' ' && !(c >= '0' && c <= '9') && c != '+')
            return false;
    }
    return bar > 0 && line[bar - 1] == ' ';
}

// ParseCompilerOutput asks this before it looks for a diagnostic, so a line matched here is
// dropped even if it contains a kind word. Widening a pattern can hide real messages.
bool IsContextLine(std::string_view line)
{
    if (StartsWith(line, "In file included from ") || StartsWith(line, "                 from "))
        return true;
    if (line == "compilation terminated." || line == "компиляция прервана.")
        return true;
    // "a.cpp: In function 'int main()':", "a.cpp: At global scope:",
    // "a.cpp:3:5:   required from here", "/usr/bin/ld: x.o: in function `main':"
    if (EndsWith(line, ":") && (line.find(": In ") != std::string_view::npos || line.find(": At ") != std::string_view::npos ||
                                line.find(": in function ") != std::string_view::npos))
        return true;
    return line.find(":   required from") != std::string_view::npos ||
           line.find(":   in ") != std::string_view::npos;
}

// The linker's words: "ld: cannot open output file a.exe: Permission denied",
// "a.cpp:(.text+0x9): undefined reference to `f()'".
bool ParseLinkerLine(std::string_view line, CompilerDiagnostic& diagnostic)
{
    const std::size_t reference = line.find("undefined reference to ");
    if (reference != std::string_view::npos) {
        diagnostic.kind = DiagnosticKind::Error;
        diagnostic.text = std::string(line.substr(reference));
        std::string_view place = line.substr(0, reference);
        // "...ccAbc.o:first.cpp:(.text+0x10): " -> "first.cpp"
        const std::size_t section = place.rfind(":(");
        // Without ":(" no source name can be told from the rest, and the file stays empty; the
        // error itself is still reported.
        if (section != std::string_view::npos) {
            place = place.substr(0, section);
            const std::size_t object = place.rfind(".o:");
            if (object != std::string_view::npos)
                place = place.substr(object + 3);
            diagnostic.file = std::string(place);
        }
        return true;
    }
    for (std::string_view tool : {std::string_view("ld: "), std::string_view("ld.exe: ")}) {
        const std::size_t at = line.find(tool);
        // The character before the name must be a path separator or "-", as in "/usr/bin/ld: " or
        // "mingw32-ld: ". This keeps "build: ", which also ends in "ld: ", from passing as the
        // linker.
        if (at == std::string_view::npos || (at > 0 && line[at - 1] != '/' && line[at - 1] != '\\' && line[at - 1] != '-'))
            continue;
        diagnostic.text = std::string(line.substr(at + tool.size()));
        diagnostic.kind = StartsWith(diagnostic.text, "warning: ") ? DiagnosticKind::Warning : DiagnosticKind::Error;
        if (diagnostic.kind == DiagnosticKind::Warning)
            diagnostic.text.erase(0, 9);
        diagnostic.file = "ld";
        return true;
    }
    return false;
}

// Takes the leftmost kind word, so one quoted later in the message does not split it. The
// diagnostic is changed only after a match, because on false ParseCompilerOutput hands the same
// object to ParseLinkerLine.
bool ParseDiagnosticLine(std::string_view line, CompilerDiagnostic& diagnostic)
{
    std::size_t best = std::string_view::npos;
    const KindWord* kind = nullptr;
    for (const KindWord& word : kKindWords) {
        const std::string marker = std::string(": ") + word.word;
        const std::size_t at = line.find(marker);
        if (at != std::string_view::npos && (best == std::string_view::npos || at < best)) {
            best = at;
            kind = &word;
        }
    }
    if (kind == nullptr)
        return false;
    SplitLocation(line.substr(0, best), diagnostic);
    diagnostic.kind = kind->kind;
    // Skips the ": " and the kind word; the length is counted in bytes, which is what the Russian
    // words need, as their letters take two each.
    diagnostic.text = std::string(line.substr(best + 2 + std::char_traits<char>::length(kind->word)));
    return true;
}

constexpr std::size_t kLongestText = 2000;

// At most kLongestText bytes, cut between characters.
std::string Shortened(std::string_view text)
{
    if (text.size() <= kLongestText)
        return std::string(text);
    std::size_t cut = kLongestText;
    // Steps back while the first byte to be dropped is a continuation byte. If byte 2000 is the
    // second half of a letter, the cut moves to 1999 and the whole letter goes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

} // namespace

CompilerText DecodeCompilerOutput(std::string_view bytes, int fileNameCodePage)
{
    CompilerText result;
    result.text.reserve(bytes.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A line ends at LF, CR LF or a lone CR.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        if (IsWellFormedUtf8(line)) {
            result.text += WithoutEscapes(line);
        } else {
            // The colon of a drive letter is followed by a separator, not a blank, so ": " is
            // first met after "file:line:column". With no such mark the whole line is read as
            // CP866.
            std::size_t nameEnd = fileNameCodePage == 1251 ? line.find(": ") : std::string_view::npos;
            if (nameEnd == std::string_view::npos)
                nameEnd = 0;
            const std::string_view rest = line.substr(nameEnd);
            // Once set, the flag stays set for the whole output. Under 1251, a line whose foreign
            // bytes all lie in the file name does not set it.
            result.hadForeignBytes = result.hadForeignBytes || !IsAscii(rest);
            result.text += WithoutEscapes(DecodeCp1251(line.substr(0, nameEnd)) + DecodeCp866(rest));
        }
        // A last line without a line end gets none, so the number of lines is unchanged.
        if (end < bytes.size())
            result.text += '\n';
        start = end + 1;
    }
    return result;
}

std::string PlainQuotes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // U+2018 and U+2019: E2 80 98 / E2 80 99
        if (static_cast<unsigned char>(text[i]) == 0xE2 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0x98 || static_cast<unsigned char>(text[i + 2]) == 0x99)) {
            out.push_back('\'');
            // Skips the other two bytes of the quote; the loop's ++i skips the first.
            i += 2;
        } else if (text[i] == '`') {
            out.push_back('\'');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<CompilerDiagnostic> ParseCompilerOutput(std::string_view text)
{
    std::vector<CompilerDiagnostic> diagnostics;
    std::vector<CompilerDiagnostic> others;
    std::size_t start = 0;
    // The "<=" lets the last line through also when it is empty; start then becomes size + 1 and
    // ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t") == std::string_view::npos || IsSourceQuote(line) || IsContextLine(line))
            continue;
        CompilerDiagnostic diagnostic;
        // The order matters: "collect2: error: ld returned 1 exit status" is taken by the first
        // parser, with "collect2" as its file.
        if (ParseDiagnosticLine(line, diagnostic) || ParseLinkerLine(line, diagnostic)) {
            diagnostic.text = Shortened(PlainQuotes(diagnostic.text));
            diagnostics.push_back(std::move(diagnostic));
        } else {
            diagnostic.text = Shortened(line);
            others.push_back(std::move(diagnostic));
        }
    }
    // One recognised diagnostic is enough to discard the unrecognised lines.
    return diagnostics.empty() ? others : diagnostics;
}

const char* KindName(DiagnosticKind kind)
{
    switch (kind) {
    case DiagnosticKind::Error: return "ошибка";
    case DiagnosticKind::Warning: return "предупреждение";
    case DiagnosticKind::Note: return "замечание";
    // Leaves the switch so that Other shares the return below.
    case DiagnosticKind::Other: break;
    }
    return "сообщение";
}

} // namespace Routines
