// The HTML page against the page written one character at a time
// (HtmlPageReference.h): byte for byte the same for tricky texts split into
// pieces at every place, and for random styled texts (the same ones on every
// run) split at random places, built whole, in pieces and written out as it is made.

#include "HtmlPageReference.h"

#include "core/html/HtmlPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct StyledCase {
    const char* name;
    std::string text;
    std::string styles; // one letter per byte, 'a' style 0; shorter: the rest style 'b'
};

// Style 0 plain, 1 bold blue, 2 red, 3 italic grey, 4 red as 2, 5 plain
// again, 6 bold plain.
Routines::HtmlStyleLooks SomeLooks()
{
    Routines::HtmlStyleLooks looks{};
    looks[1] = {0x0000FF, true, false};
    looks[2] = {0xFF0000, false, false};
    looks[3] = {0xBEBEBE, false, true};
    looks[4] = {0xFF0000, false, false};
    looks[6] = {0x000000, true, false};
    return looks;
}

// Every style a look of its own: class numbers of one to three digits.
Routines::HtmlStyleLooks AllDifferentLooks()
{
    Routines::HtmlStyleLooks looks{};
    for (std::size_t style = 0; style < looks.size(); ++style)
        looks[style] = {static_cast<std::uint32_t>(style * 0x010101 + 1), style % 3 == 0, style % 5 == 0};
    return looks;
}

// Three looks, each of many styles.
Routines::HtmlStyleLooks FewLooks()
{
    Routines::HtmlStyleLooks looks{};
    for (std::size_t style = 0; style < looks.size(); ++style)
        looks[style] = {static_cast<std::uint32_t>(style % 3 * 0x400000), style % 3 == 1, false};
    return looks;
}

std::string Styled(const std::string& text, const std::string& styles)
{
    std::string styled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        styled += text[i];
        styled += static_cast<char>(i < styles.size() ? styles[i] - 'a' : 1);
    }
    return styled;
}

std::vector<StyledCase> TrickyCases()
{
    return {
        {"empty", "", ""},
        {"blanks only", " \t\r\n \r\r\n\n", "bcdeabcdeab"},
        {"markup in runs", "a<b>&\"'c</pre><script>", "bbbccddddaaaaabbbbbbbbb"},
        {"line breaks of every kind", "a\r\nb\rc\nd\r\r\n\n\re\r", "bbccddeeaabbcc"},
        {"lone CR at the end", "x\r", "cc"},
        {"C0 controls and DEL", std::string("\0\x01\x08\x0B\x0C\x1B\x1F\x7F", 8) + "x", "abcdeabcd"},
        {"two, three and four bytes", "Привет ё €𝄞 «»\u00A0", "bbbbbbbbbbbbaccccdddddeeeeaaaaaaaa"},
        {"style changes inside a character", "\xD0\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", "bcdeabcde"},
        {"C1 and direction controls framed", "a\u0080\u0085\u009F\u061C\u200E\u200F\u202A\u202E\u2066\u2069b", "b"},
        {"neighbours of the controls", "\u00A0\u061B\u061D\u200D\u2028\u2070\u0600\u2065\u206A", "c"},
        {"noncharacters", "\uFDD0\uFDEF\xEF\xBF\xBE\xEF\xBF\xBF\xF0\x9F\xBF\xBE\xF4\x8F\xBF\xBF\uFDCF\uFDF0\uFFFD", "d"},
        {"malformed bytes", "\xFF\xFE\xC0\xAF\xC1\xBF\xE0\x80\xAF\xED\xA0\x80\xF4\x90\x80\x80\xF5\x80\xF8\x80", "bcbcbcbcbcbcbcbcbcbc"},
        {"continuation bytes alone", "\x80\xBF\x80x\xBF", "abcde"},
        {"sequences cut off by markup and breaks", "\xE2\x82<\xF0\x9F\x98\r\n\xD0 \xE2\n", "bbcddddeea"},
        {"sequence cut off at the end", "ok\xF0\x9F\x98", "bbccc"},
        {"two-byte sequence cut off at the end", "ok\xD0", "aab"},
        {"CR before a multi-byte character", "\r\xD0\xB6\r\xE2\x82\xAC\r", "abbabbba"},
        {"plain styles between classes", "int x = a+b; // c", "bbbaaafaaafffaacccc"},
        {"spans closed by plain characters", "ab cd\tef\r\ngh", "bbacaacaeeeaa"},
        {"a long run", std::string(1000, 'x') + "\xD0\xB6" + std::string(999, 'y'), std::string(600, 'b') + std::string(1401, 'c')},
    };
}

// The page by every road: whole, the builder fed the pieces (told the
// length and not), and written as it is made from the pieces read twice.
void ExpectPagesAsReference(const std::string& styled, const std::vector<std::size_t>& borders,
                            const Routines::HtmlStyleLooks& looks, const Routines::HtmlPageSettings& settings,
                            const std::string& what)
{
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (const std::size_t border : borders) {
        pieces.push_back(std::string_view(styled).substr(from, border - from));
        from = border;
    }
    pieces.push_back(std::string_view(styled).substr(from));
    const std::string expected = HtmlPageReference::Page(settings, pieces, looks);

    if (pieces.size() == 1)
        EXPECT_EQ(Routines::HtmlPage(settings, styled, looks), expected) << what;
    for (const std::size_t textLength : {std::size_t{0}, styled.size() / 2}) {
        Routines::HtmlPageBuilder builder(settings, looks, textLength);
        for (const std::string_view piece : pieces)
            builder.Add(piece);
        EXPECT_EQ(builder.Finish(), expected) << what << ", text length " << textLength;
    }
    std::string written;
    Routines::WriteHtmlPage(
        settings, looks,
        [&pieces](const Routines::HtmlPieceSink& add) {
            for (const std::string_view piece : pieces)
                add(piece);
        },
        [&written](std::string_view piece) { written += piece; });
    EXPECT_EQ(written, expected) << what << ", written";
}

TEST(HtmlPageAgainstReferenceTest, TrickyTextsWholeAndSplitAtEveryPlace)
{
    const Routines::HtmlPageSettings settings;
    for (const StyledCase& tricky : TrickyCases()) {
        const std::string styled = Styled(tricky.text, tricky.styles);
        for (const Routines::HtmlStyleLooks& looks : {SomeLooks(), AllDifferentLooks(), Routines::HtmlStyleLooks{}}) {
            ExpectPagesAsReference(styled, {}, looks, settings, tricky.name);
            if (styled.size() > 200)
                continue;
            // One border anywhere, between a byte and its style too (the
            // piece's odd byte has no style and is dropped), and two
            // borders at every pair of places between characters.
            for (std::size_t border = 0; border <= styled.size(); ++border)
                ExpectPagesAsReference(styled, {border}, looks, settings,
                                       std::string(tricky.name) + ", border at " + std::to_string(border));
            for (std::size_t first = 0; first <= styled.size(); first += 2)
                for (std::size_t second = first; second <= styled.size(); second += 2)
                    ExpectPagesAsReference(styled, {first, second}, looks, settings,
                                           std::string(tricky.name) + ", borders at " + std::to_string(first) + " and " +
                                               std::to_string(second));
            // A piece for every byte of text.
            std::vector<std::size_t> everyByte;
            for (std::size_t border = 2; border < styled.size(); border += 2)
                everyByte.push_back(border);
            ExpectPagesAsReference(styled, everyByte, looks, settings, std::string(tricky.name) + ", byte by byte");
        }
    }
}

TEST(HtmlPageAgainstReferenceTest, EveryStyleAClassOfItsOwn)
{
    // Classes "z1" to "z256", and the first again.
    std::string styled;
    for (std::size_t i = 0; i < 300; ++i) {
        styled += i % 7 == 0 ? "\xD0\xB6" : "x";
        styled += static_cast<char>(i % 256);
        if (i % 7 == 0)
            styled += static_cast<char>(255 - i % 256);
    }
    ExpectPagesAsReference(styled, {}, AllDifferentLooks(), Routines::HtmlPageSettings{}, "every style");
    ExpectPagesAsReference(styled, {2, 100, 201, 202, 400}, AllDifferentLooks(), Routines::HtmlPageSettings{},
                           "every style in pieces");
}

TEST(HtmlPageAgainstReferenceTest, PlainColourOfTheSettingsDecidesWhatHasNoClass)
{
    Routines::HtmlPageSettings settings;
    settings.fontColour = 0xFF0000; // style 2 and 4 now plain, style 0 a class
    settings.title = "<\u202E>";
    const std::string styled = Styled("int x = 1; \u0085 // y", "bbbbaaaacaaeeafffffff");
    ExpectPagesAsReference(styled, {}, SomeLooks(), settings, "red plain");
    ExpectPagesAsReference(styled, {6, 7, 23}, SomeLooks(), settings, "red plain in pieces");
}

// Long plain runs are passed over whole while the looks that occur are
// found: a style met the first time, on a character, a lone or a consumed
// continuation byte or a blank, and a stand-in, at every place around the
// borders of what is passed over.
TEST(HtmlPageAgainstReferenceTest, RareEventsInLongPlainRuns)
{
    // Characters of one to four bytes; the borders fall on every kind.
    std::string text;
    std::string styles;
    while (text.size() < 600) {
        text += "int x = 1; // \xD0\x9F\xD1\x80\xD0\xB8 \xE4\xB8\xAD\xF0\x9F\x98\x80 \xD0\xBC\xD0\xB8\xD1\x80\r\n";
        styles += "bbbaaaaacaa" + std::string(24, 'd') + "aa";
    }
    ASSERT_EQ(text.size(), styles.size());
    const std::string styled = Styled(text, styles);
    const Routines::HtmlStyleLooks looks = AllDifferentLooks();
    const std::vector<std::string> inserted = {"\u202E", "\u0085", "\u061C", "\xE2\x80", "\x80", "x", " "};
    for (std::size_t at = 0; at < 300; ++at) {
        const std::string where = " at " + std::to_string(at);
        std::string restyled = styled;
        restyled[2 * at + 1] = 9;
        ExpectPagesAsReference(restyled, {}, looks, Routines::HtmlPageSettings{}, "new style" + where);
        // A new style on a continuation byte of the third line, the text
        // shifted so that its characters cross every border.
        const bool shifts = at / (text.find('\n') + 1) == 2 && (text[at] & 0xC0) == 0x80;
        for (std::size_t shift = 1; shifts && shift < 64; ++shift) {
            const std::string shifted = Styled(std::string(shift, 'x'), "") + restyled;
            ExpectPagesAsReference(shifted, {}, looks, Routines::HtmlPageSettings{},
                                   "new style" + where + ", shifted by " + std::to_string(shift));
        }
        for (const std::string& bytes : inserted)
            for (const char* style : {"d", "j"}) {
                const std::string more = styled.substr(0, 2 * at) + Styled(bytes, style) + styled.substr(2 * at);
                ExpectPagesAsReference(more, {2 * (at / 2 + 100)}, looks, Routines::HtmlPageSettings{},
                                       "inserted in style " + std::string(style) + where);
            }
    }
}

// Random text from pieces that make every path likely: runs of code-like
// ASCII, Cyrillic words, markup, blanks and line breaks, controls, every
// length of UTF-8 sequence, malformed and cut-off sequences; styles in runs
// of random length, now and then changing inside a character, of the first
// styles or of all 256.
std::string RandomStyled(std::mt19937& random, std::size_t length, std::size_t styles)
{
    static const std::string_view kBits[] = {
        "int", "x", "return", " ", "  ", "\t", "\r\n", "\n", "\r", "=", ";", "(", ")", "{", "}", "<", ">", "&", "\"", "'",
        "привет", "ё", "€", "𝄞", "«", "»", "\u00A0", "\u0085", "\u009F", "\u202E", "\u061C", "\u2069", "\uFDD0", "\xEF\xBF\xBF",
        "\xF0\x9F\xBF\xBE", "\xD0", "\xE2\x82", "\xF0\x9F\x98", "\x80", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
        "\x01", "\x1B", "\x7F", std::string_view("\0", 1), "0123456789", "// comment", "/* * */", "#include",
    };
    const auto pick = [&random](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    std::string text;
    while (text.size() < length)
        text += kBits[pick(std::size(kBits))];
    text.resize(length);
    std::string styled;
    char style = 0;
    std::size_t runLeft = 0;
    for (const char c : text) {
        if (runLeft == 0) {
            style = static_cast<char>(pick(styles));
            runLeft = 1 + pick(12);
        }
        --runLeft;
        styled += c;
        styled += style;
    }
    return styled;
}

TEST(HtmlPageAgainstReferenceTest, RandomStyledTextsInRandomPieces)
{
    std::mt19937 random(20261221); // the same texts on every run
    const Routines::HtmlPageSettings settings;
    for (int round = 0; round < 300; ++round) {
        const std::size_t length = round < 250 ? 1 + random() % 64 : 1000 + random() % 20000;
        const std::string styled = RandomStyled(random, length, round % 3 == 0 ? 8 : 256);
        std::vector<std::size_t> borders;
        const std::size_t pieces = random() % 8;
        for (std::size_t i = 0; i < pieces; ++i)
            borders.push_back(random() % (styled.size() + 1));
        std::sort(borders.begin(), borders.end());
        const Routines::HtmlStyleLooks looks = round % 3 == 0 ? SomeLooks() : round % 3 == 1 ? AllDifferentLooks() : FewLooks();
        ExpectPagesAsReference(styled, {}, looks, settings, "round " + std::to_string(round) + " whole");
        ExpectPagesAsReference(styled, borders, looks, settings, "round " + std::to_string(round) + " in pieces");
    }
}

} // namespace
