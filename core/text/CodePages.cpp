#include "core/text/CodePages.h"

#include "core/text/CodePageVectors.h"
#include "platform/FreshMemory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Routines {
namespace {

using Table = std::array<char32_t, 128>; // the characters of the bytes 0x80..0xFF

// IBM code page 866 in its common form (0xF0..0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ NBSP).
constexpr Table kCp866 = {
    // 0x80..0x9F: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0..0xAF: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Windows-1251; the byte 0x98, which the code page leaves undefined, stands
// for the control character U+0098.
constexpr Table kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The UTF-8 form of every byte of a code page, ready to copy as one 32-bit
// word (its unused bytes zero), and how many of its bytes count. ASCII bytes
// are their own one-byte form, so the decoder needs no branch per byte.
struct Utf8Forms {
    std::array<std::uint32_t, 256> word;
    std::array<std::uint8_t, 256> length;
    // The form's three bytes with its length in the fourth (little-endian
    // order, where the fourth byte lies beyond every form and is written
    // over by what follows).
    std::array<std::uint32_t, 256> packed;
    // The two-byte forms for the blocks of CodePageVectors.
    CodePageVectors::DecodeTables vectors;
};

Utf8Forms MakeUtf8Forms(const Table& table)
{
    Utf8Forms forms{};
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t c = b < 0x80 ? static_cast<char32_t>(b) : table[b - 0x80];
        unsigned char bytes[4] = {};
        std::uint8_t length = 0;
        if (c < 0x80) {
            bytes[length++] = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            bytes[length++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            bytes[length++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            bytes[length++] = static_cast<unsigned char>(0xE0 | (c >> 12));
            bytes[length++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[length++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        std::memcpy(&forms.word[b], bytes, sizeof bytes);
        forms.length[b] = length;
        forms.packed[b] = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(length) << 24;
    }
    std::uint8_t lead[128] = {};
    std::uint8_t continuation[128] = {};
    for (std::size_t b = 0x80; b < 256; ++b) {
        if (forms.length[b] == 2) {
            lead[b - 0x80] = static_cast<std::uint8_t>(forms.packed[b]);
            continuation[b - 0x80] = static_cast<std::uint8_t>(forms.packed[b] >> 8);
        }
    }
    forms.vectors = CodePageVectors::MakeDecodeTables(lead, continuation);
    return forms;
}

std::uint64_t Load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;

// Nonzero when one of the eight bytes of word is c.
std::uint64_t HasByte(std::uint64_t word, unsigned char c)
{
    const std::uint64_t x = word ^ (kLowBits * c);
    return (x - kLowBits) & ~x & kHighBits;
}

// How the converters treat line breaks: kept as they are, or every break
// (CR LF, LF or a lone CR) written as eol. With eol LF an LF stays as it is,
// so only CR needs a look.
struct Breaks {
    explicit Breaks(std::string_view eolText = {}) : eol(eolText), convert(!eolText.empty())
    {
        if (convert) {
            std::memcpy(eolBytes, eol.data(), std::min(eol.size(), sizeof eolBytes));
            crOnly = eol == "\n";
            blocks.mode = crOnly           ? CodePageVectors::BreakMode::Cr
                          : eol == "\r\n" ? CodePageVectors::BreakMode::KeepCrLf
                                           : CodePageVectors::BreakMode::All;
            std::memcpy(blocks.eol, eolBytes, sizeof eolBytes);
            blocks.eolSize = static_cast<std::uint8_t>(eol.size());
        }
    }
    // Nonzero when word holds a byte that is a break to rewrite.
    std::uint64_t In(std::uint64_t word) const
    {
        if (!convert)
            return 0;
        return HasByte(word, '\r') | (crOnly ? 0 : HasByte(word, '\n'));
    }
    bool IsBreak(unsigned char b) const { return convert && (b == '\r' || b == '\n'); }
    // Writes eol for the break at from (a CR LF pair is one) and moves past it;
    // from may go one byte beyond a piece's end, never beyond end.
    char* Write(char* to, const char*& from, const char* end) const
    {
        if (*from++ == '\r' && from != end && *from == '\n')
            ++from;
        std::memcpy(to, eolBytes, sizeof eolBytes);
        return to + eol.size();
    }

    std::string_view eol;
    bool convert = false;
    bool crOnly = false;
    char eolBytes[2] = {};
    CodePageVectors::BlockBreaks blocks;
};

// The bytes of a text converted in pieces of this size straight into the
// result: each piece's room is zero-filled while it is in the cache and
// written over at once, without a second pass that copies it.
constexpr std::size_t kPiece = 16 * 1024;

// Converts [from, pieceEnd) into to, which must offer three bytes a byte and
// sixty-four more; a break or character that begins before pieceEnd is
// finished even past it. Returns the end of what was written and moves from.
// With blocks (a level above ByteWise), the blocks go first and the bytes
// they leave eight at a time; room: the bytes zero-filled for a piece.
char* DecodePiece(char* to, const char*& from, const char* pieceEnd, const char* end, const Utf8Forms& forms,
                  const Breaks& breaks, CodePageVectors::Level blocks, std::size_t room)
{
    const auto one = [&](unsigned char b) {
        std::memcpy(to, &forms.word[b], sizeof(std::uint32_t));
        to += forms.length[b];
    };
    while (pieceEnd - from >= 8) {
        if (blocks != CodePageVectors::Level::ByteWise) {
            to = CodePageVectors::DecodeBlocks(blocks, to, from, pieceEnd, forms.vectors, breaks.blocks, room);
            if (pieceEnd - from < 8)
                break;
        }
        const std::uint64_t word = Load8(from);
        if (breaks.In(word) == 0) {
            if ((word & kHighBits) == 0) {
                std::memcpy(to, &word, 8);
                to += 8;
            } else {
                // The bytes taken from word, not from memory: a store
                // through to could otherwise change them as far as the
                // compiler knows, and every byte would be read again.
                char* q = to;
                for (int i = 0; i < 8; ++i) {
                    const std::uint32_t form = forms.packed[static_cast<unsigned char>(word >> (8 * i))];
                    std::memcpy(q, &form, sizeof form);
                    q += form >> 24;
                }
                to = q;
            }
            from += 8;
            continue;
        }
        // A break among the eight: byte by byte up to and past it.
        for (;;) {
            const auto b = static_cast<unsigned char>(*from);
            if (breaks.IsBreak(b)) {
                to = breaks.Write(to, from, end);
                break;
            }
            one(b);
            ++from;
        }
    }
    while (from < pieceEnd) {
        const auto b = static_cast<unsigned char>(*from);
        if (breaks.IsBreak(b)) {
            to = breaks.Write(to, from, end);
        } else {
            one(b);
            ++from;
        }
    }
    return to;
}

// Appends the UTF-8 form of bytes to out: runs of eight ASCII bytes copied
// at once (source text is mostly ASCII), every other byte through the table
// without a branch, so that a 50 MB file converts in a small part of a
// second.
void AppendDecoded(std::string& out, std::string_view bytes, const Utf8Forms& forms, const Breaks& breaks)
{
    const CodePageVectors::Level blocks = CodePageVectors::Chosen();
    const char* from = bytes.data();
    const char* const end = from + bytes.size();
    while (from < end) {
        const char* pieceEnd = end - from > static_cast<std::ptrdiff_t>(kPiece) ? from + kPiece : end;
        const std::size_t at = out.size();
        const std::size_t room = static_cast<std::size_t>(pieceEnd - from) * 3 + 64;
        out.resize(at + room);
        const char* const written = DecodePiece(out.data() + at, from, pieceEnd, end, forms, breaks, blocks, room);
        out.resize(static_cast<std::size_t>(written - out.data()));
    }
}

// The result's capacity from which its memory is advised: a smaller one
// holds few whole 2 MB stretches and mostly comes from the allocator's heap.
constexpr std::size_t kFreshAdviceFrom = 8u << 20;

std::string Decode(std::string_view bytes, const Utf8Forms& forms)
{
    std::string out;
    // Address space only: the pages beyond the result are never touched.
    out.reserve(bytes.size() * 3);
    // A large result is fresh memory whose first writes would fault page by
    // page, costing more than the decoding itself: it is asked for in huge
    // pages.
    if (out.capacity() >= kFreshAdviceFrom)
        Platform::AdviseFreshLargeBuffer(out.data(), out.capacity());
    AppendDecoded(out, bytes, forms, Breaks());
    return out;
}

const Utf8Forms& Cp866Forms()
{
    static const Utf8Forms forms = MakeUtf8Forms(kCp866);
    return forms;
}

const Utf8Forms& Cp1251Forms()
{
    static const Utf8Forms forms = MakeUtf8Forms(kCp1251);
    return forms;
}

// One entry of the encoder: a character and the CP866 byte written for it.
struct Substitute {
    char32_t character;
    unsigned char byte;
};

// Characters outside the code page, each with the one CP866 byte that comes
// closest. Characters of the code page itself are added from kCp866.
constexpr Substitute kCloseSubstitutes[] = {
    {0x00A1, '!'}, {0x00A2, 'c'}, {0x00A3, 'L'}, {0x00A5, 'Y'}, {0x00A6, '|'},
    {0x00A9, 'c'}, {0x00AA, 'a'}, {0x00AB, '"'}, {0x00AD, '-'}, {0x00AE, 'R'},
    {0x00B2, '2'}, {0x00B3, '3'}, {0x00B4, '\''}, {0x00B5, 'u'}, {0x00B9, '1'},
    {0x00BA, 'o'}, {0x00BB, '"'}, {0x00D7, 'x'},
    // Cyrillic letters of other languages: the Russian or Latin letter they look like
    {0x0400, 0x85}, {0x0405, 'S'}, {0x0406, 'I'}, {0x0408, 'J'}, {0x040D, 0x88},
    {0x0450, 0xA5}, {0x0455, 's'}, {0x0456, 'i'}, {0x0458, 'j'}, {0x045D, 0xA8},
    {0x0490, 0x83}, {0x0491, 0xA3},
    // Spaces, dashes, quotes and other typographic punctuation
    {0x2000, ' '}, {0x2001, ' '}, {0x2002, ' '}, {0x2003, ' '}, {0x2004, ' '},
    {0x2005, ' '}, {0x2006, ' '}, {0x2007, 0xFF}, {0x2008, ' '}, {0x2009, ' '},
    {0x200A, ' '}, {0x2010, '-'}, {0x2011, '-'}, {0x2012, '-'}, {0x2013, '-'},
    {0x2014, '-'}, {0x2015, '-'}, {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''},
    {0x201B, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'}, {0x201F, '"'},
    {0x2020, '+'}, {0x2022, 0xF9}, {0x2024, '.'}, {0x2026, '.'}, {0x202F, 0xFF},
    {0x2032, '\''}, {0x2033, '"'}, {0x2039, '<'}, {0x203A, '>'}, {0x2044, '/'},
    {0x2122, 'T'}, {0x2212, '-'}, {0x2215, '/'}, {0x2216, '\\'}, {0x2217, '*'},
    {0x2223, '|'}, {0x223C, '~'},
    // Heavy and rounded box drawing: the light forms
    {0x2501, 0xC4}, {0x2503, 0xB3}, {0x250F, 0xDA}, {0x2513, 0xBF}, {0x2517, 0xC0},
    {0x251B, 0xD9}, {0x2523, 0xC3}, {0x252B, 0xB4}, {0x2533, 0xC2}, {0x253B, 0xC1},
    {0x254B, 0xC5}, {0x256D, 0xDA}, {0x256E, 0xBF}, {0x256F, 0xD9}, {0x2570, 0xC0},
    {0x25AA, 0xFE}, {0x25FC, 0xFE},
};

// Latin letters with diacritics (U+00C0..U+017F) written as the bare letter;
// '?' where there is none.
constexpr std::string_view kBareLatin =
    "AAAAAAACEEEEIIII" "DNOOOOO?OUUUUY?s" "aaaaaaaceeeeiiii" "dnooooo?ouuuuy?y" // U+00C0
    "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "IiIiJjKkkLlLlLlL" // U+0100
    "lLlNnNnNnnNnOoOo" "OoOoRrRrRrSsSsSs" "SsTtTtTtUuUuUuUu" "UuUuWwYyYZzZzZzs"; // U+0140

class Encoder {
public:
    Encoder()
    {
        for (std::size_t i = 0; i < kCp866.size(); ++i)
            entries_.push_back({kCp866[i], static_cast<unsigned char>(0x80 + i)});
        for (const Substitute& substitute : kCloseSubstitutes)
            entries_.push_back(substitute);
        std::sort(entries_.begin(), entries_.end(),
                  [](const Substitute& a, const Substitute& b) { return a.character < b.character; });
    }

    char Byte(char32_t c) const
    {
        if (c < 0x80)
            return static_cast<char>(c);
        if (c >= 0x0410 && c <= 0x043F)
            return static_cast<char>(c - 0x0410 + 0x80); // А..Я, а..п
        if (c >= 0x0440 && c <= 0x044F)
            return static_cast<char>(c - 0x0440 + 0xE0); // р..я
        const auto found = std::lower_bound(entries_.begin(), entries_.end(), c,
                                            [](const Substitute& entry, char32_t key) { return entry.character < key; });
        if (found != entries_.end() && found->character == c)
            return static_cast<char>(found->byte);
        if (c >= 0xC0 && c < 0xC0 + kBareLatin.size())
            return kBareLatin[c - 0xC0];
        if (c >= 0xFF01 && c <= 0xFF5E)
            return static_cast<char>(c - 0xFEE0); // full-width ASCII forms
        return '?';
    }

private:
    std::vector<Substitute> entries_;
};

// Reads one UTF-8 character at text[pos] and advances pos. A byte that does
// not begin a well-formed character (overlong forms and surrogates included)
// is consumed alone and yields kInvalid.
constexpr char32_t kInvalid = 0xFFFFFFFF;

char32_t NextCharacter(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2; c = lead & 0x1F; minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3; c = lead & 0x0F; minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4; c = lead & 0x07; minimum = 0x10000;
    } else {
        ++pos;
        return kInvalid;
    }
    if (text.size() - pos < static_cast<std::size_t>(length)) {
        ++pos;
        return kInvalid;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kInvalid;
    }
    pos += static_cast<std::size_t>(length);
    return c;
}

// The byte of every character below U+0800 (where nearly all of a pupil's
// text lies) looked up at once, the rest through beyond.
struct ByteTable {
    std::array<char, 0x800> low;
    char (*beyond)(char32_t);
    // The byte written for the two bytes b, n at the start of a character,
    // indexed by b | n << 8 (their order in memory on a little-endian
    // machine): b itself when ASCII, the character's byte when b leads a
    // two-byte character and n continues it.
    std::array<char, 0x10000> pairs;
    // The bytes of U+0400..U+047F for the blocks of CodePageVectors.
    CodePageVectors::EncodeTables vectors;
};

char Cp866Beyond(char32_t c)
{
    static const Encoder encoder;
    return encoder.Byte(c);
}

ByteTable MakeByteTable(char (*beyond)(char32_t))
{
    ByteTable t{};
    for (char32_t c = 0; c < t.low.size(); ++c)
        t.low[c] = beyond(c);
    t.beyond = beyond;
    for (std::size_t i = 0; i < t.pairs.size(); ++i) {
        const std::size_t b = i & 0xFF;
        const std::size_t n = i >> 8;
        t.pairs[i] = b < 0x80 ? static_cast<char>(b) : t.low[((b & 0x1F) << 6) | (n & 0x3F)];
    }
    std::uint8_t cyrillic[128];
    for (std::size_t i = 0; i < 128; ++i)
        cyrillic[i] = static_cast<std::uint8_t>(t.low[0x400 + i]);
    t.vectors = CodePageVectors::MakeEncodeTables(cyrillic);
    return t;
}

const ByteTable& Cp866Bytes()
{
    static const ByteTable table = MakeByteTable(Cp866Beyond);
    return table;
}

bool IsSimpleBlock(std::uint64_t word, unsigned char ninth, const Breaks& breaks, std::uint64_t& starts,
                   std::uint64_t& lastLead)
{
    const std::uint64_t high = word & kHighBits;
    const std::uint64_t bit6 = (word << 1) & kHighBits;
    const std::uint64_t bit5 = (word << 2) & kHighBits;
    const std::uint64_t lead = high & bit6 & ~bit5;
    const std::uint64_t continuation = high & ~bit6;
    lastLead = lead >> 63;
    starts = ~continuation;
    // Every lead followed by a continuation and every continuation preceded
    // by a lead (a lead in the eighth byte by the ninth); no longer
    // characters, no overlong lead C0 or C1, no break to rewrite.
    const std::uint64_t wrong = ((lead << 8) ^ continuation) | (high & bit6 & bit5) |
                                HasByte(word & 0xFEFEFEFEFEFEFEFEULL, 0xC0) | breaks.In(word) |
                                (lastLead & static_cast<std::uint64_t>((ninth & 0xC0) != 0x80));
    return wrong == 0;
}

// Converts blocks of eight bytes of ASCII and two-byte characters (the last
// lead may be the eighth byte, its continuation the ninth) while there are
// such blocks before pieceEnd, without a branch per character: every byte
// writes the byte of the character it would begin, and the output moves on
// only past the bytes that do begin one. Stops at the first other block.
void EncodeSimpleBlocks(char*& to, const char*& from, const char* pieceEnd, const char* end,
                        const ByteTable& table, const Breaks& breaks)
{
    const char* p = from;
    char* q = to;
    while (pieceEnd - p >= 8 && end - p >= 9) {
        const std::uint64_t word = Load8(p);
        if (((word & kHighBits) | breaks.In(word)) == 0) {
            std::memcpy(q, &word, 8);
            q += 8;
            p += 8;
            continue;
        }
        std::uint64_t starts = 0;
        std::uint64_t lastLead = 0;
        if (!IsSimpleBlock(word, static_cast<unsigned char>(p[8]), breaks, starts, lastLead))
            break;
        for (int i = 0; i < 8; ++i) {
            std::uint16_t pair;
            std::memcpy(&pair, p + i, sizeof pair);
            *q = table.pairs[pair];
            q += (starts >> (8 * i + 7)) & 1;
        }
        p += 8 + lastLead;
    }
    from = p;
    to = q;
}

// Converts the UTF-8 text [from, pieceEnd) into to, which must offer one
// byte a byte (two where a break becomes two) and sixty-four more; a
// character or break that begins before pieceEnd is finished even past it.
// A byte that does not begin a well-formed character becomes "?" alone.
// With blocks, the blocks go first and the characters they leave through
// the paths below; room: the bytes zero-filled for a piece.
char* EncodePiece(char* to, const char*& from, const char* pieceEnd, std::string_view text, const ByteTable& table,
                  const Breaks& breaks, CodePageVectors::Level blocks, std::size_t room)
{
    const char* const end = text.data() + text.size();
    // How a lead byte is written without a closer look: 1 as itself, 2 as
    // the first of a character below U+0800; 0 asks for the careful path
    // (breaks to rewrite, longer and malformed characters).
    static const auto kinds = [] {
        std::array<std::array<std::uint8_t, 256>, 2> k{};
        for (int b = 0; b < 256; ++b) {
            const std::uint8_t kind = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
            k[0][b] = kind;
            k[1][b] = b == '\r' || b == '\n' ? 0 : kind;
        }
        return k;
    }();
    const std::array<std::uint8_t, 256>& kind = kinds[breaks.convert ? 1 : 0];
    while (from < pieceEnd) {
        if (blocks != CodePageVectors::Level::ByteWise) {
            to = CodePageVectors::EncodeBlocks(blocks, to, from, pieceEnd, table.vectors, breaks.blocks, room);
            if (from == pieceEnd)
                break;
        }
        if (pieceEnd - from >= 8) {
            const std::uint64_t word = Load8(from);
            if (((word & kHighBits) | breaks.In(word)) == 0) {
                std::memcpy(to, &word, 8);
                to += 8;
                from += 8;
                continue;
            }
            if (end - from >= 9) {
                const char* p = from;
                char* q = to;
                EncodeSimpleBlocks(q, p, pieceEnd, end, table, breaks);
                if (p != from) {
                    from = p;
                    to = q;
                    continue;
                }
            }
            const auto at = [&](int i) { // the character whose lead is from[i]
                const auto lead = static_cast<unsigned char>(from[i]);
                const auto next = static_cast<unsigned char>(from[i + 1]);
                return table.low[((lead & 0x1F) << 6) | (next & 0x3F)];
            };
            // Four Cyrillic letters (lead bytes D0 or D1, each followed by a
            // continuation byte): four lookups that do not wait for each other.
            if ((word & 0xC0FEC0FEC0FEC0FEULL) == 0x80D080D080D080D0ULL) {
                to[0] = at(0);
                to[1] = at(2);
                to[2] = at(4);
                to[3] = at(6);
                to += 4;
                from += 8;
                continue;
            }
            if ((word & 0xC0FEC0FEULL) == 0x80D080D0ULL) { // two of them
                to[0] = at(0);
                to[1] = at(2);
                to += 2;
                from += 4;
                continue;
            }
        }
        // Any other character below U+0800 without a branch on which kind
        // it is; the byte after a lead exists, since end is not near.
        if (end - from >= 16) {
            const auto lead = static_cast<unsigned char>(from[0]);
            const auto next = static_cast<unsigned char>(from[1]);
            const unsigned k = kind[lead];
            const unsigned two = k >> 1;
            if ((static_cast<unsigned>(k == 0) | (two & static_cast<unsigned>((next & 0xC0) != 0x80))) == 0) {
                const auto twoByte = static_cast<unsigned char>(table.low[((lead & 0x1F) << 6) | (next & 0x3F)]);
                *to++ = static_cast<char>(lead ^ ((lead ^ twoByte) & (0u - two))); // twoByte when two
                from += k;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(*from);
        if (lead < 0x80) {
            if (breaks.IsBreak(lead)) {
                to = breaks.Write(to, from, end);
            } else {
                *to++ = static_cast<char>(lead);
                ++from;
            }
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && end - from >= 2) {
            const auto next = static_cast<unsigned char>(from[1]);
            if ((next & 0xC0) == 0x80) {
                *to++ = table.low[((lead & 0x1F) << 6) | (next & 0x3F)];
                from += 2;
                continue;
            }
        }
        std::size_t pos = static_cast<std::size_t>(from - text.data());
        const char32_t c = NextCharacter(text, pos);
        from = text.data() + pos;
        *to++ = c == kInvalid ? '?' : c < table.low.size() ? table.low[c] : table.beyond(c);
    }
    return to;
}

void AppendEncoded(std::string& out, std::string_view utf8, const ByteTable& table, const Breaks& breaks)
{
    const CodePageVectors::Level blocks = CodePageVectors::Chosen();
    const char* from = utf8.data();
    const char* const end = from + utf8.size();
    while (from < end) {
        const char* pieceEnd = end - from > static_cast<std::ptrdiff_t>(kPiece) ? from + kPiece : end;
        const std::size_t at = out.size();
        // One byte a character, two where a break becomes two.
        const std::size_t room = static_cast<std::size_t>(pieceEnd - from) * (breaks.eol.size() == 2 ? 2 : 1) + 64;
        out.resize(at + room);
        const char* const written = EncodePiece(out.data() + at, from, pieceEnd, utf8, table, breaks, blocks, room);
        out.resize(static_cast<std::size_t>(written - out.data()));
    }
}

// The characters 0x80..0xFF of a code page with their bytes, sorted by
// character: what the code page holds exactly.
class ExactTable {
public:
    explicit ExactTable(const Table& table)
    {
        for (std::size_t i = 0; i < table.size(); ++i)
            entries_.push_back({table[i], static_cast<unsigned char>(0x80 + i)});
        std::sort(entries_.begin(), entries_.end(),
                  [](const Substitute& a, const Substitute& b) { return a.character < b.character; });
    }

    // The byte of c, or 0 when the code page does not hold c.
    unsigned char Byte(char32_t c) const
    {
        const auto found = std::lower_bound(entries_.begin(), entries_.end(), c,
                                            [](const Substitute& entry, char32_t key) { return entry.character < key; });
        return found != entries_.end() && found->character == c ? found->byte : 0;
    }

private:
    std::vector<Substitute> entries_;
};

const ExactTable& Cp866Exact()
{
    static const ExactTable table(kCp866);
    return table;
}

const ExactTable& Cp1251Exact()
{
    static const ExactTable table(kCp1251);
    return table;
}

// Windows-1251 holds no close substitutes: a character it lacks becomes "?".
char Cp1251Beyond(char32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    const unsigned char byte = Cp1251Exact().Byte(c);
    return byte == 0 ? '?' : static_cast<char>(byte);
}

const ByteTable& Cp1251Bytes()
{
    static const ByteTable table = MakeByteTable(Cp1251Beyond);
    return table;
}

// Counts lines from `from` to `to`, continuing a count that stopped at from.
std::size_t CountBreaks(std::string_view text, std::size_t from, std::size_t to)
{
    std::size_t breaks = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    }
    return breaks;
}

} // namespace

std::string DecodeCp866(std::string_view bytes)
{
    return Decode(bytes, Cp866Forms());
}

std::string DecodeCp1251(std::string_view bytes)
{
    return Decode(bytes, Cp1251Forms());
}

void AppendDecodedCp866(std::string& out, std::string_view bytes)
{
    AppendDecoded(out, bytes, Cp866Forms(), Breaks());
}

void AppendDecodedCp1251(std::string& out, std::string_view bytes)
{
    AppendDecoded(out, bytes, Cp1251Forms(), Breaks());
}

std::string EncodeCp866(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size()); // never more bytes than the UTF-8 text has
    AppendEncodedCp866(out, utf8);
    return out;
}

void AppendEncodedCp866(std::string& out, std::string_view utf8)
{
    AppendEncoded(out, utf8, Cp866Bytes(), Breaks());
}

void AppendDecodedCp866(std::string& out, std::string_view bytes, std::string_view eol)
{
    AppendDecoded(out, bytes, Cp866Forms(), Breaks(eol));
}

void AppendDecodedCp1251(std::string& out, std::string_view bytes, std::string_view eol)
{
    AppendDecoded(out, bytes, Cp1251Forms(), Breaks(eol));
}

void AppendEncodedCp866(std::string& out, std::string_view utf8, std::string_view eol)
{
    AppendEncoded(out, utf8, Cp866Bytes(), Breaks(eol));
}

std::string EncodeCp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    AppendEncodedCp1251(out, utf8);
    return out;
}

void AppendEncodedCp1251(std::string& out, std::string_view utf8)
{
    AppendEncoded(out, utf8, Cp1251Bytes(), Breaks());
}

void AppendEncodedCp1251(std::string& out, std::string_view utf8, std::string_view eol)
{
    AppendEncoded(out, utf8, Cp1251Bytes(), Breaks(eol));
}

Utf8Scan ScanUtf8(std::string_view bytes)
{
    Utf8Scan scan;
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    while (pos < size) {
        if (size - pos >= 8 && (Load8(bytes.data() + pos) & kHighBits) == 0) {
            pos += 8;
            continue;
        }
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (NextCharacter(bytes, pos) == kInvalid) {
            scan.valid = false;
            return scan;
        }
        scan.multiByte = true;
    }
    return scan;
}

std::vector<UnheldCharacter> CharactersNotHeld(std::string_view utf8, TextEncoding encoding, std::size_t limit)
{
    std::vector<UnheldCharacter> found;
    if (encoding == TextEncoding::Utf8)
        return found;
    const ExactTable& table = encoding == TextEncoding::Cp1251 ? Cp1251Exact() : Cp866Exact();
    const std::size_t size = utf8.size();
    std::size_t line = 1;
    std::size_t counted = 0; // lines are counted up to here
    std::size_t pos = 0;
    while (pos < size && found.size() < limit) {
        if (size - pos >= 8 && (Load8(utf8.data() + pos) & kHighBits) == 0) {
            pos += 8;
            continue;
        }
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        if ((lead == 0xD0 || lead == 0xD1) && pos + 1 < size) {
            // The Russian letters А..я, which both code pages hold.
            const auto next = static_cast<unsigned char>(utf8[pos + 1]);
            const char32_t c = ((lead & 0x1F) << 6) | (next & 0x3F);
            if ((next & 0xC0) == 0x80 && c >= 0x0410 && c <= 0x044F) {
                pos += 2;
                continue;
            }
        }
        const std::size_t start = pos;
        const char32_t c = NextCharacter(utf8, pos);
        if (c != kInvalid && table.Byte(c) != 0)
            continue;
        line += CountBreaks(utf8, counted, start);
        counted = start;
        if (c == kInvalid) {
            static const char kHex[] = "0123456789ABCDEF";
            found.push_back({std::string("\\x") + kHex[lead >> 4] + kHex[lead & 0xF], line});
        } else {
            found.push_back({std::string(utf8.substr(start, pos - start)), line});
        }
    }
    return found;
}

} // namespace Routines
