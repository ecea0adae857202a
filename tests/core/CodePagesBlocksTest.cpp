// The conversions take their text eight bytes at a time where they can and
// byte by byte elsewhere: a text gives the same bytes wherever it lies, at
// every distance from an eight- or sixteen-byte border, from the end of the
// text and from the border of a 16 KB piece.

#include "core/text/CodePages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Where a text is put: behind this many ASCII bytes, and followed by as many.
std::vector<std::size_t> Leads()
{
    // The first loop gives 0 to 17, each offset within a sixteen-byte block and a little beyond.
    // The second gives 16374 to 16386, so a text starts from ten bytes before the 16384 border to
    // two bytes after it. That makes 31 leads.
    std::vector<std::size_t> leads;
    for (std::size_t n = 0; n <= 17; ++n)
        leads.push_back(n);
    for (std::size_t n = 16 * 1024 - 10; n <= 16 * 1024 + 2; ++n)
        leads.push_back(n);
    return leads;
}

// Lengths just below, at and just above eight and sixteen. With 0 the case itself ends the text,
// so no whole block can follow it.
const std::vector<std::size_t> kTails = {0, 1, 2, 7, 8, 9, 15, 16, 17};

// The first n letters of a repeating alphabet. ASCII letters are the same bytes in UTF-8 and in
// both code pages, so the filler can stand unchanged in the input and in the expected result. n
// must not exceed 17 * 1024, because substr would then return fewer letters without an error; the
// largest lead is 16386.
std::string Filler(std::size_t n)
{
    // Built once, on the first call, since the tests ask for filler many thousands of times.
    static const std::string letters = [] {
        std::string all;
        for (std::size_t i = 0; i < 17 * 1024; ++i)
            all += static_cast<char>('a' + i % 26);
        return all;
    }();
    return letters.substr(0, n);
}

// Every line break of text (CR LF, LF, a lone CR) written as CR LF.
std::string BreaksAsCrLf(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Steps over the CR of a pair, so that CR LF gives one break and not two. For example,
            // "\r\n\r" becomes "\r\n\r\n": one break for the pair and one for the lone CR.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// An input and the exact bytes it must give. Encoding cases go from UTF-8 to the code page,
// decoding cases the other way.
struct Case {
    std::string from;
    std::string to;
};

using Append = void (*)(std::string&, std::string_view, std::string_view);

struct Encoder {
    const char* name;
    std::string (*encode)(std::string_view);
    // The three-parameter pointer type picks the overload that takes a line break; the functions
    // also exist without one.
    Append appendWithBreaks;
    std::vector<Case> cases;
    std::string letterY; // the code page's "ы"
};

std::vector<Encoder> Encoders()
{
    return {
        {"CP866", Routines::EncodeCp866, Routines::AppendEncodedCp866,
         {
             {"Привет", "\x8F\xE0\xA8\xA2\xA5\xE2"},
             {"ab Привет, мир! Ёё", "ab \x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0! \xF0\xF1"},
             {"эюяЭЮЯ абвгд", "\xED\xEE\xEF\x9D\x9E\x9F \xA0\xA1\xA2\xA3\xA4"},
             {"при\u2014вет \u2116", "\xAF\xE0\xA8-\xA2\xA5\xE2 \xFC"}, // three-byte characters among the letters
             {"é\u00A0Ñ\u0456", "e\xFFNi"},                                // other two-byte characters
             {"я\U0001F600я", "\xEF?\xEF"},
             {"\xD0x\xD0\xD0\x9F", "?x?\x8F"},                             // a lead without its continuation
             {"\x9F\xBF\xD0\x9F\x80", "??\x8F?"},                          // continuations without a lead
             {"\xC0\xAF\xC1\xBF\xD0\x9F", "????\x8F"},                     // overlong forms
             {"\xE2\x84\xD0\x9F", "??\x8F"},                               // a cut three-byte character
             {"ж\nж\r\nж\r", "\xA6\n\xA6\r\n\xA6\r"},
             {"\xD0", "?"},                                                // a lead as the text's last byte
         },
         "\xEB"},
        {"CP1251", Routines::EncodeCp1251, Routines::AppendEncodedCp1251,
         {
             {"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
             {"ab Привет, мир! Ёё", "ab \xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xA8\xB8"},
             {"эюяЭЮЯ абвгд", "\xFD\xFE\xFF\xDD\xDE\xDF \xE0\xE1\xE2\xE3\xE4"},
             {"при\u2014вет \u2116", "\xEF\xF0\xE8\x97\xE2\xE5\xF2 \xB9"},
             {"é\u00A0Ñ\u0456\u0098╔", "?\xA0?\xB3\x98?"},                   // only what the code page holds
             {"я\U0001F600я", "\xFF?\xFF"},
             {"\xD0x\xD0\xD0\x9F", "?x?\xCF"},
             {"\x9F\xBF\xD0\x9F\x80", "??\xCF?"},
             {"\xC0\xAF\xC1\xBF\xD0\x9F", "????\xCF"},
             {"\xE2\x84\xD0\x9F", "??\xCF"},
             {"ж\nж\r\nж\r", "\xE6\n\xE6\r\n\xE6\r"},
             {"\xD0", "?"},
         },
         "\xFB"},
    };
}

// Puts each case at 31 leads times 9 tails, 279 places in all, and encodes it twice: with its line
// breaks kept and with them rewritten as CR LF.
TEST(CodePagesBlocksTest, EncodingGivesTheSameBytesAtEveryPlace)
{
    for (const Encoder& encoder : Encoders()) {
        for (const Case& c : encoder.cases) {
            for (std::size_t lead : Leads()) {
                for (std::size_t tail : kTails) {
                    const std::string text = Filler(lead) + c.from + Filler(tail);
                    // Joining the three parts is right even for a case that ends in a cut
                    // character: the tail starts with "a", which is no continuation byte and so
                    // cannot complete it.
                    const std::string expected = Filler(lead) + c.to + Filler(tail);
                    EXPECT_EQ(encoder.encode(text), expected) << encoder.name << " " << c.from << " " << lead << " " << tail;
                    // A new string for each place, because the function appends to what is there.
                    std::string crlf;
                    encoder.appendWithBreaks(crlf, text, "\r\n");
                    // The expected breaks are rewritten by the simple loop above, independently of
                    // the converter under test.
                    EXPECT_EQ(crlf, BreaksAsCrLf(expected)) << encoder.name << " " << c.from << " " << lead << " " << tail;
                }
            }
        }
    }
}

TEST(CodePagesBlocksTest, EveryTwoByteCharacterEncodesAloneAsInARun)
{
    for (const Encoder& encoder : Encoders()) {
        for (char32_t c = 0x80; c < 0x800; ++c) {
            // The two-byte UTF-8 form: the upper five bits go into the lead and the lower six into
            // the continuation. U+0456 gives D1 96.
            const std::string character{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
            const std::string alone = encoder.encode(character);
            // Each of these characters takes one byte, be it its own, a substitute or "?". The
            // test stops here otherwise, as the comparisons below build on that byte.
            ASSERT_EQ(alone.size(), 1u);
            for (std::size_t lead = 0; lead < 9; ++lead) {
                // The character stands on both sides of a Russian letter, giving a run of three
                // two-byte characters. Leads 0 to 8 move the run across an eight-byte border, and
                // the nine letters after it leave room for a whole block.
                const std::string text = Filler(lead) + character + "ы" + character + Filler(9);
                EXPECT_EQ(encoder.encode(text), Filler(lead) + alone + encoder.letterY + alone + Filler(9))
                    << encoder.name << " " << std::hex << static_cast<unsigned>(c) << " " << lead;
            }
        }
    }
}

TEST(CodePagesBlocksTest, DecodingGivesTheSameTextAtEveryPlace)
{
    const std::vector<Case> cp866 = {
        {"\x8F\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0", "Привет мир"},
        {"\xC9\xCD\xBB\xB3\xDB\xF0\xF1\xFC\xFF", "╔═╗│█Ёё№\u00A0"},
        {"\x8F\n\xE0\r\n\xA8\r", "П\nр\r\nи\r"},
    };
    const std::vector<Case> cp1251 = {
        {"\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0", "Привет мир"},
        {"\xA8\xB8\x98\xB9\x96\x88", "Ёё\u0098№–€"},
    };
    for (std::size_t lead : Leads()) {
        for (std::size_t tail : kTails) {
            for (const Case& c : cp866) {
                const std::string bytes = Filler(lead) + c.from + Filler(tail);
                const std::string expected = Filler(lead) + c.to + Filler(tail);
                EXPECT_EQ(Routines::DecodeCp866(bytes), expected) << c.to << " " << lead << " " << tail;
                std::string crlf;
                // The rewriting of breaks is checked with the CP866 cases, one of which holds LF,
                // CR LF and a lone CR.
                Routines::AppendDecodedCp866(crlf, bytes, "\r\n");
                EXPECT_EQ(crlf, BreaksAsCrLf(expected)) << c.to << " " << lead << " " << tail;
            }
            for (const Case& c : cp1251)
                EXPECT_EQ(Routines::DecodeCp1251(Filler(lead) + c.from + Filler(tail)),
                          Filler(lead) + c.to + Filler(tail)) << c.to << " " << lead << " " << tail;
        }
    }
}

TEST(CodePagesBlocksTest, EveryByteDecodesAloneAsInABlockOfEight)
{
    // Takes the decoding of a single byte, too short for a block, as the reference for the same
    // byte inside a longer text.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        for (std::size_t at = 0; at < 8; ++at) {
            // E0 is a letter in both pages, but a different one in each, so the byte under test
            // has a non-ASCII neighbour. At place 7 that neighbour falls into the next eight
            // bytes. The sixteen letters at the end keep the text long enough for whole blocks.
            const std::string block = Filler(at) + byte + "\xE0" + Filler(16);
            EXPECT_EQ(Routines::DecodeCp866(block), Filler(at) + Routines::DecodeCp866(byte) + "р" + Filler(16))
                << b << " " << at;
            EXPECT_EQ(Routines::DecodeCp1251(block), Filler(at) + Routines::DecodeCp1251(byte) + "а" + Filler(16))
                << b << " " << at;
        }
    }
}

// A text of several megabytes is decoded into memory of its own, across many
// 2 MB borders: every one of its copies of all 256 bytes decodes as the copy
// does alone.
TEST(CodePagesBlocksTest, ALargeTextDecodesAsItsPartsDo)
{
    std::string block;
    for (int b = 0; b < 256; ++b)
        block += static_cast<char>(b);
    block += "\r\nletters\n";
    using Decoder = std::string (*)(std::string_view);
    for (const Decoder decode : {Decoder(Routines::DecodeCp866), Decoder(Routines::DecodeCp1251)}) {
        const std::string part = decode(block);
        std::string bytes;
        std::string expected;
        while (bytes.size() < 5u << 20) {
            bytes += block;
            expected += part;
        }
        const std::string decoded = decode(bytes);
        ASSERT_EQ(decoded.size(), expected.size());
        EXPECT_TRUE(decoded == expected);
    }
}

} // namespace
