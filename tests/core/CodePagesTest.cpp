// The CP866 and CP1251 conversions: every byte against the system's own
// tables, the round trip of every byte, and the close substitutes.

#include "core/text/CodePages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

#ifdef _WIN32
// The byte converted by the system's own table (MultiByteToWideChar);
// defined is false when the code page has no character for it.
std::string SystemToUtf8(UINT codePage, unsigned char byte, bool& defined)
{
    const char in = static_cast<char>(byte);
    wchar_t wide[4] = {};
    int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, wide, 4);
    defined = length > 0;
    if (!defined)
        length = ::MultiByteToWideChar(codePage, 0, &in, 1, wide, 4);
    char out[16] = {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out, sizeof out, nullptr, nullptr);
    return std::string(out, static_cast<std::size_t>(size > 0 ? size : 0));
}
#else
// The byte converted by glibc's iconv, or nullopt-like empty when iconv has
// no character for it.
std::string IconvToUtf8(const char* codePage, unsigned char byte, bool& defined)
{
    iconv_t converter = iconv_open("UTF-8", codePage);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << codePage;
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    defined = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    return std::string(out, sizeof out - outLeft);
}
#endif

std::string Byte(int b)
{
    return std::string(1, static_cast<char>(b));
}

// The reference: Windows' own tables (MultiByteToWideChar with 866 and
// 1251) in the Windows build, glibc's iconv on Linux.
TEST(CodePagesTest, DecodersMatchTheSystemTablesForEveryByte)
{
#ifdef _WIN32
    auto cp866Of = [](unsigned char byte, bool& defined) { return SystemToUtf8(866, byte, defined); };
    auto cp1251Of = [](unsigned char byte, bool& defined) { return SystemToUtf8(1251, byte, defined); };
#else
    auto cp866Of = [](unsigned char byte, bool& defined) { return IconvToUtf8("CP866", byte, defined); };
    auto cp1251Of = [](unsigned char byte, bool& defined) { return IconvToUtf8("CP1251", byte, defined); };
#endif
    for (int b = 0; b < 256; ++b) {
        bool defined = false;
        const std::string cp866 = cp866Of(static_cast<unsigned char>(b), defined);
        ASSERT_TRUE(defined) << "CP866 byte " << b;
        EXPECT_EQ(Routines::DecodeCp866(Byte(b)), cp866) << "CP866 byte " << b;

        const std::string cp1251 = cp1251Of(static_cast<unsigned char>(b), defined);
        if (b == 0x98)
            EXPECT_EQ(Routines::DecodeCp1251(Byte(b)), "\xC2\x98"); // undefined in the code page: U+0098
        else
            EXPECT_EQ(Routines::DecodeCp1251(Byte(b)), cp1251) << "CP1251 byte " << b;
    }
}

TEST(CodePagesTest, EveryCp866ByteSurvivesDecodeAndEncode)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Routines::EncodeCp866(Routines::DecodeCp866(all)), all);
}

TEST(CodePagesTest, DecodingKeepsNulBytesAndLineBreaks)
{
    const std::string bytes("\x8F\xE0\xA8\0\r\n\xA2\n", 8);
    EXPECT_EQ(Routines::DecodeCp866(bytes), std::string("При\0\r\nв\n", 12));
}

struct EncodeCase {
    const char* utf8;
    std::string cp866;
};

TEST(CodePagesTest, CharactersOutsideCp866BecomeOneCloseByte)
{
    const std::vector<EncodeCase> cases = {
        {"Привет, мир!", "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!"},
        {"Ёё №", "\xF0\xF1 \xFC"},
        {"é à ç Ñ ž Ł", "e a c N z L"},          // Latin letters with accents: the bare letter
        {"\u201Cx\u201D \u2018y\u2019 \u00ABz\u00BB", "\"x\" 'y' \"z\""}, // typographic quotes
        {"a\u2013b\u2014c\u2212d", "a-b-c-d"},    // dashes and the minus sign
        {"\u2026", "."},                         // one character, one byte
        {"\u00A0\u2022", "\xFF\xF9"},            // no-break space, bullet
        {"\u0406\u0456\u0490\u0491", "Ii\x83\xA3"}, // Ukrainian letters
        {"\u20AC \u4E2D \U0001F600", "? ? ?"},   // nothing close: a question mark
        {"\xFF\xC3(\xE2\x82", "?" "?(" "??"},         // malformed UTF-8: one "?" a byte
        {"\xED\xA0\x80", "???"},                 // an encoded surrogate is malformed
        {"\xC0\xAF", "??"},                      // an overlong form is malformed
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(Routines::EncodeCp866(c.utf8), c.cp866) << c.utf8;
}

TEST(CodePagesTest, Cp1251CyrillicAndItsUndefinedByte)
{
    EXPECT_EQ(Routines::DecodeCp1251("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \x98"), "Привет Ёё \u0098");
}

} // namespace
