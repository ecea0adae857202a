/*
 * Turns raw bytes of tests and program output into UTF-8 for display. Both public paths choose an
 * encoding from the whole text with EncodingFor, decode, then replace control characters through
 * Visible. MarkDifference first finds where each line's differing part ends; Mark then cuts the
 * line while it is still undecoded, because the columns of a Difference count bytes.
 */
#include "core/tasks/ShownText.h"

#include "core/text/CodePages.h"

#include <algorithm>

namespace Routines {
namespace {

constexpr std::size_t kShownAround = 60; // bytes kept on each side of a difference in a long line

bool IsContinuation(std::string_view bytes, std::size_t at)
{
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
}

std::string Decode(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp866: return DecodeCp866(bytes);
    case TextEncoding::Cp1251: return DecodeCp1251(bytes);
    case TextEncoding::Utf8: break;
    }
    return std::string(bytes);
}

TextEncoding EncodingFor(std::string_view whole, const OutputEncoding& encoding)
{
    // Bytes that are not valid UTF-8 must go to a one-byte code page, so Cp866 steps in when the
    // fallback is UTF-8 too, as ProgramOutputEncoding sets it on Windows for a UTF-8 document.
    if (encoding.primary == TextEncoding::Utf8 && !ScanUtf8(whole).valid)
        return encoding.fallback == TextEncoding::Utf8 ? TextEncoding::Cp866 : encoding.fallback;
    return encoding.primary;
}

// Control characters as their visible symbols, U+2400 and on.
std::string Visible(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\n' && c != '\t') {
            // The symbol for code u is U+2400 + u, in UTF-8 the bytes E2 90 (80 + u): CR, 0D,
            // gives E2 90 8D. Bytes of multi-byte characters are 80 or above and pass unchanged.
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + u);
        } else if (u == 0x7F) {
            out += "\xE2\x90\xA1";
        } else {
            out += c;
        }
    }
    return out;
}

MarkedLine Mark(const std::string& line, std::size_t column, std::size_t end, bool missing, TextEncoding encoding)
{
    MarkedLine marked;
    marked.missing = missing;
    if (missing)
        return marked;
    column = std::min(column, line.size());
    end = std::clamp(end, column, line.size());
    // A byte difference can fall inside a character: D0 94 and D0 95 differ at byte 1, so column
    // steps back to 0. Without this, half a character would be decoded.
    if (encoding == TextEncoding::Utf8) {
        while (column > 0 && IsContinuation(line, column))
            --column;
        while (end < line.size() && IsContinuation(line, end))
            ++end;
    }
    // With column 100 and end 103 in a 200-byte line, bytes 40 to 163 are kept and both sides get
    // an ellipsis.
    std::size_t from = column > kShownAround ? column - kShownAround : 0;
    std::size_t to = std::min(line.size(), end + kShownAround);
    if (encoding == TextEncoding::Utf8) {
        while (from > 0 && IsContinuation(line, from))
            --from;
        while (to < line.size() && IsContinuation(line, to))
            ++to;
    }
    const std::string_view view(line);
    marked.before = (from > 0 ? "…" : "") + Visible(Decode(view.substr(from, column - from), encoding));
    marked.marked = Visible(Decode(view.substr(column, end - column), encoding));
    marked.after = Visible(Decode(view.substr(end, to - end), encoding)) + (to < line.size() ? "…" : "");
    return marked;
}

} // namespace

OutputEncoding ProgramOutputEncoding(const std::string& osTag, TextEncoding documentEncoding)
{
    if (osTag == "win")
        return {documentEncoding, documentEncoding};
    return {TextEncoding::Utf8, documentEncoding == TextEncoding::Utf8 ? TextEncoding::Cp866 : documentEncoding};
}

std::string ShownText(std::string_view bytes, const OutputEncoding& encoding)
{
    return Visible(Decode(bytes, EncodingFor(bytes, encoding)));
}

MarkedDifference MarkDifference(const Difference& difference, const OutputEncoding& encoding)
{
    const std::string& want = difference.expectedLine;
    const std::string& got = difference.receivedLine;
    // The differing part: from the first differing byte to where the two
    // lines agree again up to their ends.
    std::size_t wantEnd = want.size();
    std::size_t gotEnd = got.size();
    if (difference.word == 0) {
        // The bounds keep the ends from running back into the common start: for "aab" and "aaab"
        // with both columns at 2, the expected part is empty and the received part is "a".
        while (wantEnd > difference.expectedColumn && gotEnd > difference.receivedColumn &&
               want[wantEnd - 1] == got[gotEnd - 1]) {
            --wantEnd;
            --gotEnd;
        }
    } else {
        wantEnd = difference.expectedColumn + difference.expectedWord.size();
        gotEnd = difference.receivedColumn + difference.receivedWord.size();
    }
    MarkedDifference marked;
    marked.expected = Mark(want, difference.expectedColumn, wantEnd, difference.expectedMissing,
                           EncodingFor(want, encoding));
    marked.received = Mark(got, difference.receivedColumn, gotEnd, difference.receivedMissing, EncodingFor(got, encoding));
    return marked;
}

std::string PlainMarkedLine(const MarkedLine& line)
{
    if (line.missing)
        return "(нет строки)";
    return "«" + line.before + "[" + line.marked + "]" + line.after + "»";
}

} // namespace Routines
