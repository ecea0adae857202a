// Each document keeps its encoding: which bytes are read as UTF-8, the round
// trip of every encoding through real files, faulty bytes, and the refusal to
// replace characters silently.

#include "core/document/Document.h"
#include "core/text/CodePages.h"
#include "core/text/EncodingQuestion.h"
#include "core/ProgramState.h"

#include "base/Errors.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Routines::DocumentEncoding;
using Routines::TextEncoding;

// The two flags are the byte-order mark and LF breaks, in that order. The single-byte encodings
// have neither: their files are saved with CR LF.
const DocumentEncoding kCp866{TextEncoding::Cp866, false, false};
const DocumentEncoding kCp1251{TextEncoding::Cp1251, false, false};
const DocumentEncoding kUtf8{TextEncoding::Utf8, false, false};
const DocumentEncoding kUtf8Lf{TextEncoding::Utf8, false, true};
const DocumentEncoding kUtf8Bom{TextEncoding::Utf8, true, false};
const DocumentEncoding kUtf8BomLf{TextEncoding::Utf8, true, true};

// The size is passed because a string built from a bare pointer would end at the first NUL.
std::string Bytes(const char* text, std::size_t size)
{
    return std::string(text, size);
}

struct DetectCase {
    const char* name;
    std::string bytes;
    // The encoding chosen in the settings, which decides when the bytes themselves don't.
    TextEncoding preferred;
    DocumentEncoding expected;
};

// "Привет ╔═╗" in CP866, in CP1251 (without the box, which CP1251 lacks)
// and in UTF-8.
const std::string kCp866Hello = "\x8F\xE0\xA8\xA2\xA5\xE2 \xC9\xCD\xBB";
const std::string kCp1251Hello = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kUtf8Hello = "Привет ╔═╗";

// A byte-order mark settles for UTF-8 even before malformed bytes. Without one, the text needs at
// least one multi-byte character and no malformed byte; pure ASCII and empty texts take the
// preferred encoding. Bytes that are not UTF-8 become CP866 even when UTF-8 is preferred, and
// between CP866 and CP1251 the preference decides.
TEST(DocumentEncodingTest, Utf8OnlyWithAByteOrderMarkOrWellFormedMultiByteText)
{
    // The LF flag needs at least one break and no CR LF: "\n\r\n" and a text without breaks both
    // leave it false. The literal after the mark is split because a hex escape takes as many hex
    // digits as follow, and the letter a would become part of \xBF.
    const std::vector<DetectCase> cases = {
        {"empty", "", TextEncoding::Cp866, kCp866},
        {"ascii", "int main() {}\r\n", TextEncoding::Cp866, kCp866},
        {"ascii, CP1251 preferred", "int main() {}\n", TextEncoding::Cp1251, kCp1251},
        {"ascii, UTF-8 preferred", "int main() {}\n", TextEncoding::Utf8, kUtf8Lf},
        {"empty, UTF-8 preferred", "", TextEncoding::Utf8, kUtf8},
        {"UTF-8 with LF", kUtf8Hello + "\n", TextEncoding::Cp866, kUtf8Lf},
        {"UTF-8 with CR LF", kUtf8Hello + "\r\n", TextEncoding::Cp1251, kUtf8},
        {"UTF-8 with mixed breaks", kUtf8Hello + "\n\r\n", TextEncoding::Cp866, kUtf8},
        {"UTF-8 without a break", kUtf8Hello, TextEncoding::Cp866, kUtf8},
        {"byte-order mark alone", "\xEF\xBB\xBF", TextEncoding::Cp866, kUtf8Bom},
        {"byte-order mark, LF", "\xEF\xBB\xBF" "a\nb\n", TextEncoding::Cp1251, kUtf8BomLf},
        {"byte-order mark before malformed bytes", "\xEF\xBB\xBF\xFF\xC3(", TextEncoding::Cp866, kUtf8Bom},
        {"CP866", kCp866Hello + "\r\n", TextEncoding::Cp866, kCp866},
        {"CP866, UTF-8 preferred", kCp866Hello + "\r\n", TextEncoding::Utf8, kCp866},
        {"CP1251", kCp1251Hello + "\r\n", TextEncoding::Cp1251, kCp1251},
        {"CP1251 when CP866 is preferred", kCp1251Hello, TextEncoding::Cp866, kCp866},
        {"UTF-8 then one bad byte", kUtf8Hello + "\xFF", TextEncoding::Cp866, kCp866},
        {"cut in the middle of a character", "\xD0\x9F\xD1", TextEncoding::Cp866, kCp866},
        {"overlong form", "\xC0\xAF", TextEncoding::Cp866, kCp866},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Cp866, kCp866},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Cp866, kCp866},
        {"NUL and UTF-8", Bytes("\0\xD0\x90", 3), TextEncoding::Cp866, kUtf8},
    };
    for (const DetectCase& c : cases)
        EXPECT_EQ(Routines::DetectEncoding(c.bytes, c.preferred), c.expected) << c.name;
}

// Short CP866 texts that happen to be well-formed UTF-8 decode to signs no
// pupil writes, and stay CP866; real UTF-8 texts, however short, are still
// recognised: Russian words, punctuation, pseudo-graphics, emoji, accented
// letters inside Latin words.
TEST(DocumentEncodingTest, WellFormedUtf8MustAlsoReadAsAPupilsText)
{
    // The names give the CP866 reading. For example, E2 A8 AF is тип in CP866, while as UTF-8 its
    // bits 0010, 101000 and 101111 join into U+2A2F.
    const std::vector<std::pair<const char*, std::string>> cp866 = {
        {"тип (U+2A2F)", "// \xE2\xA8\xAF\r\n"},
        {"шаг (a Chinese character)", "\xE8\xA0\xA3"},
        {"рад", "int x = 0; // \xE0\xA0\xA4\r\n"},
        {"там", "\xE2\xA0\xAC"},
        {"сам", "\xE1\xA0\xAC\r\n"},
        {"так", "\xE2\xA0\xAA"},
        {"ёлка (beyond the planes in use)", "// \xF1\xAB\xAA\xA0\r\n"},
        {"сок", "cout << \"\xE1\xAE\xAA\";"},
        {"╔Им (Latin Extended alone)", "\xC9\x88"},
        {"two words, one a Chinese character", "\xE8\xA0\xA3 \xE2\xA8\xAF\r\n"},
    };
    for (const auto& [name, bytes] : cp866) {
        // Shows that the bytes pass the check for well-formed UTF-8, so the results below come
        // from judging the characters and not from a malformed sequence.
        ASSERT_TRUE(Routines::ScanUtf8(bytes).valid) << name;
        EXPECT_EQ(Routines::DetectEncoding(bytes, TextEncoding::Cp866).encoding, TextEncoding::Cp866) << name;
        EXPECT_EQ(Routines::DetectEncoding(bytes, TextEncoding::Cp1251).encoding, TextEncoding::Cp1251) << name;
        // Chosen in the settings, UTF-8 takes any well-formed text.
        EXPECT_EQ(Routines::DetectEncoding(bytes, TextEncoding::Utf8).encoding, TextEncoding::Utf8) << name;
    }
    // With CP866 preferred, these are recognised by their content alone; one two-byte letter such
    // as Я is enough.
    const std::vector<std::string> utf8 = {
        "// тип\n", "шаг", "Я", "// «Да» — №1…\n", "╔═╗\n║ ║\n╚═╝\n", "// x ≤ 10, π ≈ 3.14\n",
        "// café, Müller\n", "// 😀\n", "// Площадь: πr² (日本)\n", "puts(\"Ёлка ╔═╗ №1\");\n",
    };
    for (const std::string& bytes : utf8)
        EXPECT_EQ(Routines::DetectEncoding(bytes, TextEncoding::Cp866).encoding, TextEncoding::Utf8) << bytes;
}

// Gives each test a folder of its own with one document path in it; the file is written by the
// test or by OpenedAndSaved.
class DocumentRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two random numbers go into the folder's name, so that tests running at the same time do
        // not share a folder or delete each other's files.
        std::random_device random;
        folder = std::filesystem::temp_directory_path() /
                 ("zevra-encodings-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        state.FilePath = (folder / "документ.cpp").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Opens the file's bytes as the window does and saves them unchanged.
    std::string OpenedAndSaved(const std::string& bytes, const std::string& editorEol, TextEncoding preferred)
    {
        Platform::WriteWholeFile(state.FilePath, bytes);
        const Routines::LoadedDocument document = Routines::LoadDocument(state.FilePath, editorEol, preferred);
        state.FileEncoding = document.encoding;
        // Saving takes the encoding found while loading, not the preferred one; otherwise a
        // byte-order mark, LF breaks or a detected UTF-8 would be lost.
        Routines::SaveDocument(state.FilePath, document.text, document.encoding);
        return Platform::ReadWholeFile(state.FilePath);
    }

    std::filesystem::path folder;
    Routines::ProgramState state;
};

// The bytes are both the input and the expected result, so they must already have the form that
// saving gives: CR LF and a final break for CP866 and CP1251.
struct RoundTrip {
    const char* name;
    std::string bytes;
    TextEncoding preferred;
};

TEST_F(DocumentRoundTripTest, EveryEncodingSavesByteExact)
{
    const std::string cyrillicAndBoxes = "// Привет, мир! Ёё №5\n/* ╔══╗ ║░▒▓║ ╚══╝ ─┼─ */\nint main() {}\n";
    // Puts a CR before each LF, so it must be given text with LF breaks; an existing CR LF would
    // come out as CR CR LF.
    const auto crLf = [](std::string text) {
        std::string out;
        for (const char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    // The sizes given to Bytes count the NULs: Ж takes two bytes, then two NULs, x and LF make 6.
    // The mark alone must come back without a break added to it.
    const std::vector<RoundTrip> cases = {
        {"UTF-8 from Linux", cyrillicAndBoxes, TextEncoding::Cp866},
        {"UTF-8 with CR LF", crLf(cyrillicAndBoxes), TextEncoding::Cp866},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + crLf(cyrillicAndBoxes), TextEncoding::Cp866},
        {"UTF-8 with a byte-order mark and LF", "\xEF\xBB\xBF" + cyrillicAndBoxes, TextEncoding::Cp1251},
        {"CP866", Routines::EncodeCp866(crLf(cyrillicAndBoxes)), TextEncoding::Cp866},
        {"CP866 when UTF-8 is preferred", Routines::EncodeCp866(crLf(cyrillicAndBoxes)), TextEncoding::Utf8},
        {"CP1251", Routines::EncodeCp1251(crLf("// Привет, мир! Ёё №5 € «»\nint main() {}\n")), TextEncoding::Cp1251},
        {"every CP866 byte", [] {
             // The 128 bytes from 0x80 to 0xFF, so no control character or line break gets into
             // the middle of the line.
             std::string all;
             for (int b = 0x80; b < 0x100; ++b)
                 all += static_cast<char>(b);
             return all + "\r\n";
         }(), TextEncoding::Cp866},
        {"byte-order mark alone", "\xEF\xBB\xBF", TextEncoding::Cp866},
        {"malformed bytes after a byte-order mark", Bytes("\xEF\xBB\xBF" "a\xFF\xC3(\xED\xA0\x80\0z\r\n", 14),
         TextEncoding::Cp866},
        {"NUL bytes in UTF-8", Bytes("Ж\0\0x\n", 6), TextEncoding::Cp866},
        {"NUL bytes in CP866", Bytes("\x86\0\0x\r\n", 6), TextEncoding::Cp866},
    };
    for (const RoundTrip& c : cases) {
        // The editor's own break must not reach the file, so both kinds have to give the same
        // bytes. For "\n", eol[1] is the terminating zero, which selects the name LF.
        for (const char* eol : {"\n", "\r\n"})
            EXPECT_EQ(OpenedAndSaved(c.bytes, eol, c.preferred), c.bytes) << c.name << ", editor break " << (eol[1] ? "CR LF" : "LF");
    }
}

TEST_F(DocumentRoundTripTest, Utf8IsReadAsTextAndCp866AsBefore)
{
    // Neither the mark nor the final break belongs to the loaded text; saving puts both back.
    Platform::WriteWholeFile(state.FilePath, "\xEF\xBB\xBF// Привет\r\n");
    EXPECT_EQ(Routines::LoadDocument(state.FilePath, "\n", TextEncoding::Cp866).text, "// Привет");
    Platform::WriteWholeFile(state.FilePath, kCp866Hello + "\n");
    EXPECT_EQ(Routines::LoadDocument(state.FilePath, "\n", TextEncoding::Cp866).text, kUtf8Hello);
    // CP866 files keep today's form: CR LF after every line, the last one too.
    EXPECT_EQ(OpenedAndSaved(kCp866Hello + "\na", "\n", TextEncoding::Cp866), kCp866Hello + "\r\na\r\n");
}

TEST_F(DocumentRoundTripTest, SaveRefusesCharactersTheEncodingCannotHold)
{
    Platform::WriteWholeFile(state.FilePath, "old\r\n");
    // The text to save is UTF-8, so a lone \xFF is a malformed byte and is refused, although
    // CP1251 has a letter with that code.
    const std::vector<std::pair<DocumentEncoding, std::string>> refused = {
        {kCp866, "int a;\n// café"}, {kCp866, "€"}, {kCp1251, "╔"}, {kCp1251, "\xFF"},
    };
    for (const auto& [encoding, text] : refused) {
        EXPECT_THROW(Routines::SaveDocument(state.FilePath, text, encoding), Routines::ZevraError) << text;
        // A refused save must leave the old file whole, so the characters have to be checked
        // before the file is overwritten.
        EXPECT_EQ(Platform::ReadWholeFile(state.FilePath), "old\r\n");
    }
    try {
        Routines::SaveDocument(state.FilePath, "a\nb\n// café", kCp866);
    } catch (const Routines::ZevraError& error) {
        EXPECT_NE(std::string(error.what()).find("é (строка 3)"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("CP866"), std::string::npos) << error.what();
    }
    // The characters that CP866 refused are accepted in UTF-8, and the missing final break is
    // added as CR LF.
    Routines::SaveDocument(state.FilePath, "café €", kUtf8);
    EXPECT_EQ(Platform::ReadWholeFile(state.FilePath), "café €\r\n");
}

TEST(DocumentEncodingTest, FiftyMegabytesOfUtf8RoundTrip)
{
    const std::string line = "    cout << \"Привет, мир! ╔═╗\" << endl; // комментарий\n";
    std::string bytes;
    // Stops at the first whole line at or past 52,428,800 bytes, so the text ends with LF and no
    // character is cut.
    while (bytes.size() < (50u << 20))
        bytes += line;
    const Routines::LoadedDocument document = Routines::DocumentFromFileBytes(bytes, "\n", TextEncoding::Cp866);
    ASSERT_EQ(document.encoding, kUtf8Lf);
    // EXPECT_TRUE reports just the condition on failure; EXPECT_EQ would print both strings of
    // fifty megabytes.
    EXPECT_TRUE(Routines::FileBytesFromEditorText(document.text, document.encoding) == bytes);
}

struct UnheldCase {
    const char* name;
    std::string text;
    TextEncoding encoding;
    std::vector<std::pair<std::string, std::size_t>> expected; // character, line
};

TEST(CharactersNotHeldTest, NamesEachCharacterWithItsLine)
{
    const std::vector<UnheldCase> cases = {
        {"all held", "Привет ╔═╗ №°·√■ Ёё\nint", TextEncoding::Cp866, {}},
        {"LF lines", "a\nb é\n\n€", TextEncoding::Cp866, {{"é", 2}, {"€", 4}}},
        {"CR LF and lone CR", "a\r\nb\rc «x»", TextEncoding::Cp866, {{"«", 3}, {"»", 3}}},
        {"after a long ASCII run", std::string(1000, 'x') + "\n\n😀", TextEncoding::Cp866, {{"😀", 3}}},
        {"malformed byte", "ok\n\xFF", TextEncoding::Cp866, {{"\\xFF", 2}}},
        {"CP1251 holds € and «»", "€ «» № Ё ╔", TextEncoding::Cp1251, {{"╔", 1}}},
        {"UTF-8 holds everything", "é \xFF 😀", TextEncoding::Utf8, {}},
    };
    for (const UnheldCase& c : cases) {
        std::vector<std::pair<std::string, std::size_t>> found;
        for (const Routines::UnheldCharacter& character : Routines::CharactersNotHeld(c.text, c.encoding, 10))
            found.emplace_back(character.text, character.line);
        EXPECT_EQ(found, c.expected) << c.name;
    }
    // The last argument caps the list: three characters are not held, two are returned.
    EXPECT_EQ(Routines::CharactersNotHeld("ééé", TextEncoding::Cp866, 2).size(), 2u);
}

TEST(CharactersNotHeldTest, EveryCp1251ByteSurvivesDecodeAndEncode)
{
    // The range includes 0x98, to which CP1251 assigns no character: it too must decode to
    // something that encodes back to the same byte and counts as held.
    for (int b = 0; b < 0x100; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string decoded = Routines::DecodeCp1251(byte);
        EXPECT_EQ(Routines::EncodeCp1251(decoded), byte) << b;
        EXPECT_TRUE(Routines::CharactersNotHeld(decoded, TextEncoding::Cp1251, 1).empty()) << b;
    }
    // One question mark stands for each character, not for each byte: ╔ has three bytes in UTF-8
    // and é has two.
    EXPECT_EQ(Routines::EncodeCp1251("╔é"), "??");
}

TEST(CharactersNotHeldTest, QuestionListsTheFirstFiveAndSaysThereAreMore)
{
    // Six characters are not held, each on its own line. The first five are kept, and the sixth
    // just sets the flag behind the words "и другие", so it must not appear in the question.
    const Routines::ReplacedCharacters replaced =
        Routines::FindReplacedCharacters("é\n€\n«\n»\n“\n”", TextEncoding::Cp866);
    ASSERT_EQ(replaced.first.size(), 5u);
    EXPECT_TRUE(replaced.more);
    const std::string question = Routines::ReplacedCharactersQuestion(TextEncoding::Cp866, replaced);
    EXPECT_NE(question.find("В кодировке CP866"), std::string::npos) << question;
    EXPECT_NE(question.find("«é» (U+00E9) в строке 1\n"), std::string::npos) << question;
    EXPECT_NE(question.find("«“» (U+201C) в строке 5\n"), std::string::npos) << question;
    EXPECT_EQ(question.find("”"), std::string::npos) << question;
    EXPECT_NE(question.find("и другие"), std::string::npos) << question;
    EXPECT_NE(question.find("UTF-8"), std::string::npos) << question;

    const Routines::ReplacedCharacters one = Routines::FindReplacedCharacters("ok \xFF", TextEncoding::Cp866);
    EXPECT_FALSE(one.more);
    // A malformed byte has no code point, so its escape is followed directly by the line, without
    // a U+ number.
    EXPECT_NE(Routines::ReplacedCharactersQuestion(TextEncoding::Cp866, one).find("«\\xFF» в строке 1"),
              std::string::npos);
}

} // namespace
