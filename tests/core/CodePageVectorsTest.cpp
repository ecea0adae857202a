// The conversions in blocks of sixteen (SSSE3) and thirty-two (AVX2) bytes
// give byte for byte what the byte-wise converters give: every byte and
// every character at every place against the borders of a block, of a group
// of blocks and of a 16 KB piece, with every kind of line-break rewriting.
// Each level the processor allows is compared with the byte-wise path.

#include "core/text/CodePageVectors.h"
#include "core/text/CodePages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Routines::CodePageVectors::Level;

struct Conversion {
    const char* name;
    bool decodes;
    void (*plain)(std::string&, std::string_view);
    void (*withBreaks)(std::string&, std::string_view, std::string_view);
};

const Conversion kConversions[] = {
    {"DecodeCp866", true, Routines::AppendDecodedCp866, Routines::AppendDecodedCp866},
    {"DecodeCp1251", true, Routines::AppendDecodedCp1251, Routines::AppendDecodedCp1251},
    {"EncodeCp866", false, Routines::AppendEncodedCp866, Routines::AppendEncodedCp866},
    {"EncodeCp1251", false, Routines::AppendEncodedCp1251, Routines::AppendEncodedCp1251},
};

enum class Way { Decode, Encode, Both };

// No rewriting (nullptr), and every kind the blocks tell apart: LF, CR LF,
// and any other (CR; two bytes that are not CR LF).
using Eols = std::vector<const char*>;
const Eols kEveryEol = {nullptr, "\n", "\r\n", "\r", "\n\r"};
// Enough for a text whose breaks are not what is looked at.
const Eols kSomeEols = {nullptr, "\n", "\r\n"};

std::string Run(const Conversion& conversion, const char* eol, std::string_view text)
{
    std::string out = "before "; // appended to, as a document's pieces are
    if (eol == nullptr)
        conversion.plain(out, text);
    else
        conversion.withBreaks(out, text, eol);
    return out;
}

std::vector<Level> BlockLevels()
{
    std::vector<Level> levels;
    for (Level level : {Level::Ssse3, Level::Avx2}) {
        if (level <= Routines::CodePageVectors::Available())
            levels.push_back(level);
    }
    return levels;
}

// Compares every conversion of many texts at every block level with the
// byte-wise result; reports the first few differences only.
class SameAtEveryLevel {
public:
    ~SameAtEveryLevel() { Routines::CodePageVectors::LimitForTests(Level::Avx2); }

    void Check(const std::string& text, Way way, const Eols& eols, const std::string& where)
    {
        for (const Conversion& conversion : kConversions) {
            if (way != Way::Both && conversion.decodes != (way == Way::Decode))
                continue;
            for (const char* eol : eols) {
                Routines::CodePageVectors::LimitForTests(Level::ByteWise);
                const std::string expected = Run(conversion, eol, text);
                for (Level level : levels_) {
                    Routines::CodePageVectors::LimitForTests(level);
                    const std::string found = Run(conversion, eol, text);
                    if (found != expected && ++failures_ <= 10)
                        ADD_FAILURE() << conversion.name << " eol " << (eol == nullptr ? "kept" : Escaped(eol)) << " level "
                                      << static_cast<int>(level) << " " << where << "\n text  " << Escaped(text)
                                      << "\n wants " << Escaped(expected) << "\n gives " << Escaped(found);
                }
            }
        }
    }

private:
    static std::string Escaped(std::string_view bytes)
    {
        static const char kHex[] = "0123456789ABCDEF";
        std::string out;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F) {
                out += c;
            } else {
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            }
        }
        return out;
    }

    std::vector<Level> levels_ = BlockLevels();
    int failures_ = 0;
};

// Texts of a pupil's kind that the blocks take whole: ASCII with Russian
// letters, as UTF-8 and in each code page, a little over two groups of
// blocks long.
std::string Repeated(std::string_view piece, std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += piece;
    return text.substr(0, size);
}

const std::string kUtf8Text = Repeated("x = y; // счёт и сумма ", 150);
const std::string kCp866Text = Repeated("x = y; // \xE1\xE7\xF1\xE2 \xA8 \xE1\xE3\xAC\xAC\xA0 ", 150);
const std::string kCp1251Text = Repeated("x = y; // \xF1\xF7\xB8\xF2 \xE8 \xF1\xF3\xEC\xEC\xE0 ", 150);

// The places a byte or character is put at: every place across a group of
// the widest blocks and into the single block after it.
constexpr std::size_t kPlaces = 72;

TEST(CodePageVectorsTest, BlocksAreUsedWhereTheProcessorHasThem)
{
    if (BlockLevels().empty())
        GTEST_SKIP() << "this processor converts byte-wise only";
    EXPECT_NE(Routines::CodePageVectors::Chosen(), Level::ByteWise);
}

TEST(CodePageVectorsTest, EveryByteAtEveryPlace)
{
    SameAtEveryLevel same;
    for (std::size_t at = 0; at < kPlaces; ++at) {
        for (int b = 0; b < 256; ++b) {
            const std::string where = "byte " + std::to_string(b) + " at " + std::to_string(at);
            std::string bytes = kCp866Text;
            bytes[at] = static_cast<char>(b);
            same.Check(bytes, Way::Decode, kSomeEols, where);
            std::string utf8 = kUtf8Text;
            utf8[at] = static_cast<char>(b);
            same.Check(utf8, Way::Encode, kSomeEols, where);
        }
    }
}

// Every character below U+0800 (all the two-byte forms) and every character
// the code pages hold, put into the UTF-8 text.
std::vector<std::string> Characters()
{
    std::vector<std::string> characters;
    for (char32_t c = 0x80; c < 0x800; ++c)
        characters.push_back({static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))});
    for (int b = 0x80; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        for (const std::string& decoded : {Routines::DecodeCp866(byte), Routines::DecodeCp1251(byte)}) {
            if (decoded.size() > 2)
                characters.push_back(decoded);
        }
    }
    for (const char* other : {"\xEF\xBF\xBD", "\xEF\xBC\x85", "\xF0\x9F\x98\x80"}) // U+FFFD, a full-width %, U+1F600
        characters.push_back(other);
    return characters;
}

TEST(CodePageVectorsTest, EveryCharacterAgainstTheBlockBorders)
{
    SameAtEveryLevel same;
    for (const std::string& character : Characters()) {
        for (std::size_t at : {0, 15, 16, 31, 32, 63, 64, 66}) {
            const std::string text = kUtf8Text.substr(0, at) + character + kUtf8Text.substr(at);
            same.Check(text, Way::Encode, kSomeEols, "at " + std::to_string(at));
        }
    }
}

TEST(CodePageVectorsTest, TheCodePagesCharactersAtEveryPlace)
{
    SameAtEveryLevel same;
    for (const std::string& character : Characters()) {
        if (Routines::EncodeCp866(character) == "?" && Routines::EncodeCp1251(character) == "?")
            continue;
        for (std::size_t at = 0; at < kPlaces; at += 2)
            same.Check(kUtf8Text.substr(0, at) + character + kUtf8Text.substr(at), Way::Encode, kSomeEols,
                       "at " + std::to_string(at));
    }
}

// A lead byte followed by every byte: a continuation or not, at the end of a
// block with its continuation in the next.
TEST(CodePageVectorsTest, LeadsFollowedByEveryByteAgainstTheBlockBorders)
{
    SameAtEveryLevel same;
    for (int lead : {0xC0, 0xC2, 0xCF, 0xD0, 0xD1, 0xD2, 0xDF, 0xE0, 0xE2, 0xF0, 0xF8}) {
        for (int next = 0; next < 256; ++next) {
            for (std::size_t at : {14, 15, 16, 31, 32, 63, 64}) {
                std::string text = kUtf8Text;
                text[at] = static_cast<char>(lead);
                text[at + 1] = static_cast<char>(next);
                same.Check(text, Way::Encode, {nullptr, "\r\n"},
                           "lead " + std::to_string(lead) + " " + std::to_string(next) + " at " + std::to_string(at));
            }
        }
    }
}

// Runs of line breaks of every kind, a CR LF pair split by a block's border
// included.
TEST(CodePageVectorsTest, LineBreaksAgainstTheBlockBorders)
{
    std::vector<std::string> runs;
    const std::string parts[] = {"\r", "\n", "x", "\xD1\x8F"};
    for (const std::string& a : parts) {
        for (const std::string& b : parts) {
            for (const std::string& c : parts)
                runs.push_back(a + b + c);
        }
    }
    SameAtEveryLevel same;
    for (const std::string& run : runs) {
        for (std::size_t at = 0; at < kPlaces; ++at) {
            std::string bytes = kCp866Text;
            bytes.replace(at, run.size(), run);
            same.Check(bytes, Way::Decode, kEveryEol, "at " + std::to_string(at));
            std::string utf8 = kUtf8Text;
            utf8.replace(at, run.size(), run);
            same.Check(utf8, Way::Encode, kEveryEol, "at " + std::to_string(at));
        }
    }
}

// The blocks stop short of a piece's end and of the text's end: the same
// texts around the border of a 16 KB piece, and cut at every length.
TEST(CodePageVectorsTest, PieceBordersAndTextEnds)
{
    SameAtEveryLevel same;
    const std::string longUtf8 = Repeated(kUtf8Text + "\r\n", 16 * 1024 + 200);
    const std::string longCp866 = Repeated(kCp866Text + "\n", 16 * 1024 + 200);
    for (std::size_t shift = 0; shift < 70; ++shift) {
        same.Check(longCp866.substr(shift), Way::Decode, kEveryEol, "from " + std::to_string(shift));
        same.Check(longUtf8.substr(shift), Way::Encode, kEveryEol, "from " + std::to_string(shift));
    }
    for (std::size_t size = 0; size <= kUtf8Text.size(); ++size) {
        const std::string where = "cut at " + std::to_string(size);
        same.Check(kCp866Text.substr(0, size), Way::Decode, kEveryEol, where);
        same.Check(kCp1251Text.substr(0, size), Way::Decode, kEveryEol, where);
        same.Check(kUtf8Text.substr(0, size), Way::Encode, kEveryEol, where);
    }
}

} // namespace
