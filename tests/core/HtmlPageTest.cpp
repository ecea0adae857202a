// The HTML page of a styled text: its whole form, the classes of the looks
// that occur, the font name in the style sheet, and the page's save.

#include "core/html/HtmlPage.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Styled text as the editor stores it, from the text and one style letter
// per byte ('a' is style 0, 'b' style 1, ...).
std::string Styled(const std::string& text, const std::string& styles)
{
    // A styles string shorter than the text throws through at(), while extra letters at its end
    // are ignored. "x" with "c" gives the two bytes 'x' and 2.
    std::string styled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        styled += text[i];
        styled += static_cast<char>(styles.at(i) - 'a');
    }
    return styled;
}

// Style 0 plain, 1 bold blue, 2 red, 3 italic grey, 4 red again.
Routines::HtmlStyleLooks SomeLooks()
{
    // Entries not set below keep the default look, which equals the default font colour without
    // bold or italic; that is why style 0 counts as plain.
    Routines::HtmlStyleLooks looks{};
    looks[1] = {0x0000FF, true, false};
    looks[2] = {0xFF0000, false, false};
    looks[3] = {0xBEBEBE, false, true};
    looks[4] = {0xFF0000, false, false};
    return looks;
}

Routines::HtmlPageSettings Settings()
{
    // Only the title is set. The other values are the defaults that the whole-page test spells
    // out: Courier New, 13 pixels, font size 3, black and tab width 4.
    Routines::HtmlPageSettings settings;
    settings.title = "File_export_html";
    return settings;
}

// Style letters line up with bytes: "int " is b, "x = " is a, "1" is c, and ";" and the break are
// a. So b becomes z1, c becomes z2, and the lone LF comes out as CR LF.
TEST(HtmlPageTest, WholePageOfAShortText)
{
    const std::string page = Routines::HtmlPage(Settings(), Styled("int x = 1;\n", "bbbbaaaacaa"), SomeLooks());
    EXPECT_EQ(page,
              "<!DOCTYPE html>\r\n"
              "<html>\r\n"
              "<head>\r\n"
              "<meta charset=\"UTF-8\">\r\n"
              "<meta name=\"generator\" content=\"Zevra\">\r\n"
              "<title>File_export_html</title>\r\n"
              "<style type=\"text/css\">\r\n"
              "body { color: #000000; font-family: 'Courier New', monospace; font-size: 13px; }\r\n"
              "pre, pre font { font-family: 'Courier New', monospace; font-size: 13px; tab-size: 4; }\r\n"
              ".z1 { color: #0000ff; font-weight: bold; }\r\n"
              ".z2 { color: #ff0000; }\r\n"
              "</style>\r\n"
              "</head>\r\n"
              "<body>\r\n"
              "<pre><font face=\"Courier New\" size=\"3\" color=\"#000000\">"
              "<span class=\"z1\">int </span>x = <span class=\"z2\">1</span>;\r\n"
              "</font></pre>\r\n"
              "</body>\r\n"
              "</html>\r\n");
}

TEST(HtmlPageTest, ClassesFollowTheFirstOccurrenceAndEqualLooksShareOne)
{
    // Style 3 first, then 2 and 4, which look alike; blanks and breaks stay
    // in the run they follow, whatever their own style.
    const std::string page = Routines::HtmlPage(Settings(), Styled("c 2\r\n4 i", "dacaaeaa"), SomeLooks());
    // Styles d, c and e occur in that order. d takes z1, c takes z2, and e finds its look already
    // listed as z2, so the sheet ends after two rules.
    EXPECT_NE(page.find(".z1 { color: #bebebe; font-style: italic; }\r\n.z2 { color: #ff0000; }\r\n</style>"),
              std::string::npos);
    EXPECT_EQ(page.find(".z3"), std::string::npos);
    // The break and the "4" stay in the span opened at "2", because e has the same class as c.
    // Only the plain "i" closes it.
    EXPECT_NE(page.find("<span class=\"z1\">c </span><span class=\"z2\">2\r\n4 </span>i</font>"), std::string::npos);
}

TEST(HtmlPageTest, EmptyTextAndUnstyledTextGiveNoClasses)
{
    const std::string empty = Routines::HtmlPage(Settings(), "", SomeLooks());
    // With no text the font element closes right after it opens, but the page around it is still
    // complete.
    EXPECT_NE(empty.find("color=\"#000000\"></font></pre>"), std::string::npos);
    const std::string plain = Routines::HtmlPage(Settings(), Styled("a<b", "aaa"), Routines::HtmlStyleLooks{});
    EXPECT_EQ(plain.find("<span"), std::string::npos);
    EXPECT_EQ(plain.find(".z1"), std::string::npos);
    EXPECT_NE(plain.find(">a&lt;b</font>"), std::string::npos);
}

TEST(HtmlPageTest, SettingsReachTheStyleSheetAndTheFontElementEscaped)
{
    Routines::HtmlPageSettings settings;
    settings.title = "a</title><script>";
    // The name tries to end the CSS string and the attribute, and ends in Cyrillic letters that
    // must survive in both places.
    settings.fontName = "Mono'; } body { x: \"y\" \xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82";
    settings.fontColour = 0x102030;
    settings.fontPixels = 20;
    settings.htmlFontSize = 5;
    const std::string page = Routines::HtmlPage(settings, Styled("x", "a"), Routines::HtmlStyleLooks{});
    EXPECT_NE(page.find("<title>a&lt;/title&gt;&lt;script&gt;</title>"), std::string::npos);
    // The quotes, semicolon, braces and colon are dropped while the spaces around them stay, hence
    // the two spaces on either side of "body".
    EXPECT_NE(page.find("body { color: #102030; font-family: 'Mono  body  x y \xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82', "
                        "monospace; font-size: 20px; }"),
              std::string::npos);
    // In the attribute nothing is lost: the apostrophe becomes &#39; and the double quotes become
    // &quot;.
    EXPECT_NE(page.find("<font face=\"Mono&#39;; } body { x: &quot;y&quot; \xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82\" "
                        "size=\"5\" color=\"#102030\">"),
              std::string::npos);
    // Plain text is what has the font's own colour.
    Routines::HtmlStyleLooks looks{};
    // Being plain is judged against the settings' font colour and not against black, so this look
    // needs no span.
    looks[0] = {0x102030, false, false};
    EXPECT_EQ(Routines::HtmlPage(settings, Styled("x", "a"), looks).find("<span"), std::string::npos);
}

// The page built from pieces, each of pieceLength styled characters.
std::string PageInPieces(const std::string& styled, std::size_t pieceLength)
{
    const Routines::HtmlStyleLooks looks = SomeLooks();
    // The last argument counts styled characters, which take two bytes each.
    Routines::HtmlPageBuilder builder(Routines::HtmlPageSettings{}, looks, styled.size() / 2);
    // pieceLength must be above zero, or the loop would not advance. substr shortens the last
    // piece when fewer bytes remain.
    for (std::size_t at = 0; at < styled.size(); at += 2 * pieceLength)
        builder.Add(std::string_view(styled).substr(at, 2 * pieceLength));
    return builder.Finish();
}

TEST(HtmlPageTest, PageBuiltInPiecesIsThePageBuiltWhole)
{
    // Two-, three- and four-byte characters, CR LF, a lone CR, a C1 and a
    // direction control (framed), a stray continuation byte, and runs that
    // change inside and right after multi-byte characters.
    const std::string text = "int \xD0\xB6\xD0\xB8 = 1;\r\n\xE2\x82\xAC<\"\xF0\x9F\x98\x80\">\r"
                             "x\xC2\x85y\xE2\x80\xAE\x80\t& \xD1\x8F\r\n\r\n";
    const std::string styles = "bbbaccddaaaaaaeedddcccaabbbbbccaeeeaabbccaaa";
    // Styled would silently ignore surplus style letters, so the lengths are compared here.
    ASSERT_EQ(text.size(), styles.size());
    std::string styled;
    // Repeating the text puts its end against its beginning, so a run and the numbering of classes
    // must carry on across the joins.
    for (int copy = 0; copy < 3; ++copy)
        styled += Styled(text, styles);
    const std::string whole = Routines::HtmlPage(Routines::HtmlPageSettings{}, styled, SomeLooks());
    // These two checks make sure that the sample really produces a framed control and a four-byte
    // character; without them the comparisons below could pass while testing less.
    ASSERT_NE(whole.find("<span class=\"zctl\">"), std::string::npos);
    ASSERT_NE(whole.find("\xF0\x9F\x98\x80"), std::string::npos);

    // Length 1 splits multi-byte characters and CR LF pairs at each byte, and the last length
    // hands over the whole text at once.
    for (std::size_t pieceLength = 1; pieceLength <= styled.size() / 2; ++pieceLength) {
        EXPECT_EQ(PageInPieces(styled, pieceLength), whole) << "pieces of " << pieceLength;
        // Written out as it is made, from text read twice.
        std::string written;
        // The reader starts again from the first byte whenever it is called, which a text read
        // twice requires.
        Routines::WriteHtmlPage(
            Routines::HtmlPageSettings{}, SomeLooks(),
            [&](const Routines::HtmlPieceSink& add) {
                for (std::size_t at = 0; at < styled.size(); at += 2 * pieceLength)
                    add(std::string_view(styled).substr(at, 2 * pieceLength));
            },
            [&written](std::string_view piece) { written += piece; });
        EXPECT_EQ(written, whole) << "written in pieces of " << pieceLength;
    }

    // One border at every place, and a builder given no length.
    for (std::size_t border = 0; border <= styled.size() / 2; ++border) {
        const Routines::HtmlStyleLooks looks = SomeLooks();
        Routines::HtmlPageBuilder builder(Routines::HtmlPageSettings{}, looks);
        builder.Add(std::string_view(styled).substr(0, 2 * border));
        builder.Add(std::string_view(styled).substr(2 * border));
        EXPECT_EQ(builder.Finish(), whole) << "border at " << border;
    }
}

// The tab must reach the page as a tab, with its width left to the style sheet. The literal with
// U+202E is split before "cd" because c and d are hexadecimal digits and would otherwise extend
// the escape.
TEST(HtmlPageTest, TabsKeepTheEditorsWidthAndInvisibleControlsShowFramed)
{
    Routines::HtmlPageSettings settings = Settings();
    settings.tabWidth = 3;
    const std::string plain = Routines::HtmlPage(settings, Styled("\tx", "aa"), SomeLooks());
    EXPECT_NE(plain.find("font-size: 13px; tab-size: 3; }"), std::string::npos);
    EXPECT_NE(plain.find(">\tx</font>"), std::string::npos);
    EXPECT_EQ(plain.find("zctl"), std::string::npos); // the frame's rule only where one is used

    // "ab", U+202E, "cd" in a bold span: the abbreviation framed inside it.
    const std::string page = Routines::HtmlPage(settings, Styled("ab\xE2\x80\xAE" "cd", "bbbbbbb"), SomeLooks());
    EXPECT_NE(page.find(".zctl { border: 1px solid; font-size: smaller; }\r\n</style>"), std::string::npos);
    // The frame nests inside the bold span, and "cd" goes on in that span without opening it
    // again.
    EXPECT_NE(page.find("<span class=\"z1\">ab<span class=\"zctl\">RLO</span>cd</span>"), std::string::npos);
    EXPECT_EQ(page.find("\xE2\x80\xAE"), std::string::npos);
}

// Gives each test its own empty folder and a page path in it; the page itself does not exist until
// a test saves it.
class HtmlPageSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // Random numbers keep runs at the same time apart, and the Cyrillic names check that paths
        // are taken as UTF-8.
        folder = fs::temp_directory_path() / fs::u8path("zevra-страница-" + std::to_string(random()) + "-" + std::to_string(random()));
        fs::create_directories(folder);
        page = folder / fs::u8path("страница.html");
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The read-only test leaves a page that some platforms refuse to delete, so write access
        // is given back first. The error code overloads keep a missing page from throwing here.
        fs::permissions(page, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    static std::string Utf8(const fs::path& path)
    {
        // u8string returns std::string in C++17 but std::u8string in C++20; copying by iterators
        // compiles with both.
        const auto text = path.u8string();
        return std::string(text.begin(), text.end());
    }
    static std::string Read(const fs::path& path)
    {
        // Binary mode keeps CR LF as written, so the bytes can be compared exactly.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts what lies directly in the folder, so a leftover temporary file would show as a second
    // entry.
    std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }

    fs::path folder;
    fs::path page;
};

TEST_F(HtmlPageSaveTest, CreatesAndReplacesThePage)
{
    Routines::SaveHtmlPage(Utf8(page), "<p>1</p>");
    EXPECT_EQ(Read(page), "<p>1</p>");
    Routines::SaveHtmlPage(Utf8(page), "2");
    EXPECT_EQ(Read(page), "2");
    EXPECT_EQ(Entries(), 1u); // no temporary file left
}

TEST_F(HtmlPageSaveTest, PageSavedAsItIsMadeIsThePageAndAFailureOnTheWayKeepsTheOldOne)
{
    const std::string styled = Styled("int a; // \xD0\xB6", "bbbaaaddddddd");
    const auto read = [&styled](const Routines::HtmlPieceSink& add) { add(styled); };
    Routines::SaveHtmlPage(Utf8(page), Routines::HtmlPageSettings{}, SomeLooks(), read);
    EXPECT_EQ(Read(page), Routines::HtmlPage(Routines::HtmlPageSettings{}, styled, SomeLooks()));

    Routines::SaveHtmlPage(Utf8(page), "old");
    // The first reading succeeds and the second throws after handing over its text, so the failure
    // comes when the save is already under way.
    int reads = 0;
    const auto failing = [&](const Routines::HtmlPieceSink& add) {
        add(styled);
        if (++reads == 2)
            throw Routines::IoError("text gone");
    };
    EXPECT_THROW(Routines::SaveHtmlPage(Utf8(page), Routines::HtmlPageSettings{}, SomeLooks(), failing), Routines::IoError);
    // The old content must survive whole, with neither a partial new page nor an emptied file in
    // its place.
    EXPECT_EQ(Read(page), "old");
    EXPECT_EQ(Entries(), 1u); // no temporary file left
}

TEST_F(HtmlPageSaveTest, ReadOnlyPageIsRefusedAndKept)
{
    Routines::SaveHtmlPage(Utf8(page), "old");
    fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_THROW(Routines::SaveHtmlPage(Utf8(page), "new"), Routines::IoError);
    // Refusing is not enough: the content must also be untouched and no second file left beside
    // it.
    EXPECT_EQ(Read(page), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(HtmlPageSaveTest, MissingFolderIsReportedAndNothingIsCreated)
{
    EXPECT_THROW(Routines::SaveHtmlPage(Utf8(folder / "нет" / "p.html"), "x"), Routines::IoError);
    // Zero entries shows that the save made neither the missing subfolder nor a temporary file in
    // its parent.
    EXPECT_EQ(Entries(), 0u);
}

} // namespace
