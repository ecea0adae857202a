/*
 * Compares a program's output with the expected output and finds the first place where they
 * differ, or nothing when the output is accepted. CompareOutput picks a comparison by the
 * checker's kind: by lines, by bytes or by words, and Numbers shares the word comparison,
 * differing from Tokens in SameToken alone. The helpers hand around views into the two texts, so
 * both must stay alive during a call; the Difference returned owns copies. The remaining functions
 * turn a kind into its stored name and back, and a checker into its Russian caption.
 */
#include "core/tasks/TestChecker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace Routines {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The lines of a text for the default comparison: CR LF is LF, blanks at a
// line's end are dropped, and so are the empty lines at the end.
std::vector<std::string_view> NormalisedLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The bound includes text.size(), so a text that ends in a line break, and an empty text,
    // yield one more empty line here; the loop at the end drops it again.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Trimming CR as a blank is what makes CR LF equal LF: "12 \r" becomes "12".
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == text.size())
            break;
        start = end + 1;
    }
    // Only the empty lines at the end go; one between two filled lines stays and counts. An empty
    // text leaves no lines at all, so it equals "\n\n".
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The index of the first byte that differs, or the shorter length when one text begins with the
// other: "12 34" and "12 35" give 4, "ab" and "abc" give 2. The search is cut to the common length
// because std::mismatch would otherwise read past the end of b.
std::size_t FirstDifferentByte(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()).first -
                                    a.begin());
}

std::optional<Difference> CompareLines(std::string_view expected, std::string_view received)
{
    const std::vector<std::string_view> want = NormalisedLines(expected);
    const std::vector<std::string_view> got = NormalisedLines(received);
    const std::size_t count = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool haveWant = i < want.size();
        const bool haveGot = i < got.size();
        if (haveWant && haveGot && want[i] == got[i])
            continue;
        Difference difference;
        difference.line = i + 1;
        difference.expectedMissing = !haveWant;
        difference.receivedMissing = !haveGot;
        if (haveWant)
            difference.expectedLine = std::string(want[i]);
        if (haveGot)
            difference.receivedLine = std::string(got[i]);
        // Both lines agree before this byte, so one column serves both. A missing line is an empty
        // string here, which gives column 0.
        const std::size_t column = FirstDifferentByte(difference.expectedLine, difference.receivedLine);
        difference.expectedColumn = column;
        difference.receivedColumn = column;
        return difference;
    }
    return std::nullopt;
}

// The line around offset: its number from 1, its start, and its bytes up to
// the line break.
struct LineAt {
    std::size_t number = 1;
    std::size_t start = 0;
    std::string_view text;
};

LineAt LineAround(std::string_view text, std::size_t offset)
{
    LineAt line;
    offset = std::min(offset, text.size());
    line.number = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    // At offset 0 the subtraction would wrap round to npos, and rfind would then search the whole
    // text and find its last break.
    const std::size_t lastBreak = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    line.start = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    std::size_t end = text.find('\n', line.start);
    if (end == std::string_view::npos)
        end = text.size();
    line.text = text.substr(line.start, end - line.start);
    return line;
}

std::optional<Difference> CompareExact(std::string_view expected, std::string_view received)
{
    if (expected == received)
        return std::nullopt;
    const std::size_t at = FirstDifferentByte(expected, received);
    const LineAt want = LineAround(expected, at);
    const LineAt got = LineAround(received, at);
    Difference difference;
    difference.line = got.number;
    difference.expectedLine = std::string(want.text);
    difference.receivedLine = std::string(got.text);
    difference.expectedColumn = at - want.start;
    difference.receivedColumn = at - got.start;
    // Reaching the end is not enough to be missing: if the text ends inside a line that has bytes,
    // that line is still shown, with the column just past its end.
    difference.expectedMissing = at >= expected.size() && want.text.empty();
    difference.receivedMissing = at >= received.size() && got.text.empty();
    return difference;
}

struct Token {
    std::string_view text;
    // Kept so that LineAround can find the word's line once a difference is known.
    std::size_t offset = 0;
};

std::vector<Token> Tokens(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        // Blanks at the end of the text leave an empty run, which is no word. "1  2\n" gives words
        // at offsets 0 and 3.
        if (i > start)
            tokens.push_back({text.substr(start, i - start), start});
    }
    return tokens;
}

// The whole word must be a number: "12abc" gives nothing, and so does a value out of double's
// range. std::from_chars always reads a dot as the decimal separator, whatever the locale.
std::optional<double> Number(std::string_view text)
{
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

bool NumbersClose(double a, double b, double tolerance)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    // Must come before the gap: two equal infinities subtract to NaN, which no comparison accepts.
    if (a == b)
        return true;
    const double gap = std::fabs(a - b);
    // The absolute bound serves values near zero, the relative one large values. With 1e-6, 0 and
    // 0.0000005 pass by the first; 1000000 and 1000000.5 pass by the second, their gap of 0.5
    // being under about 1.
    return gap <= tolerance || gap <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

// Equal spelling passes first under both kinds, so with Numbers words that are not numbers can
// still match, and "nan" matches "nan". Otherwise both words must parse, as "1.0" and "1" do.
bool SameToken(std::string_view want, std::string_view got, const Checker& checker)
{
    if (want == got)
        return true;
    if (checker.kind != CheckerKind::Numbers)
        return false;
    const std::optional<double> a = Number(want);
    const std::optional<double> b = Number(got);
    return a && b && NumbersClose(*a, *b, checker.tolerance);
}

std::optional<Difference> CompareTokens(std::string_view expected, std::string_view received, const Checker& checker)
{
    const std::vector<Token> want = Tokens(expected);
    const std::vector<Token> got = Tokens(received);
    const std::size_t count = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool haveWant = i < want.size();
        const bool haveGot = i < got.size();
        if (haveWant && haveGot && SameToken(want[i].text, got[i].text, checker))
            continue;
        Difference difference;
        difference.word = i + 1;
        difference.expectedMissing = !haveWant;
        difference.receivedMissing = !haveGot;
        // A side that has run out of words is looked up at the end of its text, which always gives
        // a valid line.
        const LineAt wantLine = LineAround(expected, haveWant ? want[i].offset : expected.size());
        const LineAt gotLine = LineAround(received, haveGot ? got[i].offset : received.size());
        difference.line = haveGot ? gotLine.number : wantLine.number;
        if (haveWant) {
            difference.expectedWord = std::string(want[i].text);
            difference.expectedLine = std::string(wantLine.text);
            // The column is where the word starts, not the byte inside it that differs.
            difference.expectedColumn = want[i].offset - wantLine.start;
        }
        if (haveGot) {
            difference.receivedWord = std::string(got[i].text);
            difference.receivedLine = std::string(gotLine.text);
            difference.receivedColumn = got[i].offset - gotLine.start;
        }
        return difference;
    }
    return std::nullopt;
}

} // namespace

std::optional<Difference> CompareOutput(std::string_view expected, std::string_view received, const Checker& checker)
{
    switch (checker.kind) {
    case CheckerKind::Lines: return CompareLines(expected, received);
    case CheckerKind::Exact: return CompareExact(expected, received);
    case CheckerKind::Tokens:
    case CheckerKind::Numbers: return CompareTokens(expected, received, checker);
    }
    // Reached only by a value outside the enumeration, which is treated as the default kind.
    return CompareLines(expected, received);
}

const char* CheckerSettingName(CheckerKind kind)
{
    switch (kind) {
    case CheckerKind::Lines: return "lines";
    case CheckerKind::Exact: return "exact";
    case CheckerKind::Tokens: return "tokens";
    case CheckerKind::Numbers: return "numbers";
    }
    return "lines";
}

// Matches against CheckerSettingName, so the spelling lives in one place; a new kind must also
// join this list to be read back. Case counts, and an unknown name gives nothing, leaving the
// choice of a default to the caller.
std::optional<CheckerKind> ParseCheckerSetting(std::string_view text)
{
    for (CheckerKind kind : {CheckerKind::Lines, CheckerKind::Exact, CheckerKind::Tokens, CheckerKind::Numbers}) {
        if (text == CheckerSettingName(kind))
            return kind;
    }
    return std::nullopt;
}

std::string CheckerCaption(const Checker& checker)
{
    switch (checker.kind) {
    case CheckerKind::Lines: return "Построчно (пробелы в конце строк не важны)";
    case CheckerKind::Exact: return "Байт в байт";
    case CheckerKind::Tokens: return "По словам (пробелы и переводы строк не важны)";
    case CheckerKind::Numbers: {
        char tolerance[64];
        // Without a format, std::to_chars writes the shortest form that reads back as the same
        // double, so 0.01 gives "0.01" and 1e-6 gives "1e-06"; 64 bytes are ample for that. It
        // adds no terminating zero, hence the string built up to written.ptr.
        const auto written = std::to_chars(tolerance, tolerance + sizeof tolerance, checker.tolerance);
        return "Числа с точностью " + std::string(tolerance, written.ptr);
    }
    }
    return {};
}

} // namespace Routines
