// The conversion between a document's bytes and the editor's text: line
// breaks, the final break, CP866, and the byte-exact round trip.

#include "core/text/CodePages.h"
#include "core/document/Document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Routines::EditorTextFromFileBytes;
using Routines::FileBytesFromEditorText;

std::string Bytes(const char* text, std::size_t size)
{
    return std::string(text, size);
}

struct LoadCase {
    std::string file;
    std::string editor; // with LF as the editor's break
};

TEST(DocumentTest, LoadingWritesEveryBreakAsTheEditorsAndDropsTheLastOne)
{
    const std::vector<LoadCase> cases = {
        {"", ""},
        {"a", "a"},
        {"a\r\n", "a"},
        {"a\r\nb\r\n", "a\nb"},
        {"a\r\n\r\n", "a\n"},              // an empty last line stays
        {"a\nb\rc\r\nd", "a\nb\nc\nd"},    // mixed breaks
        {"\r\r\n\n", "\n\n"},              // CR, CR LF, LF: three empty lines
        {"\r\n", ""},
        {Bytes("x\0y\r\n", 5), Bytes("x\0y", 3)},
        {"\xEF\xBB\xBFint", "\u044F\u2557\u2510int"}, // a byte-order mark is three CP866 characters
    };
    for (const LoadCase& c : cases)
        EXPECT_EQ(EditorTextFromFileBytes(c.file, "\n"), c.editor) << c.file;
    EXPECT_EQ(EditorTextFromFileBytes("a\nb\n", "\r\n"), "a\r\nb");
}

TEST(DocumentTest, SavingEndsEveryLineWithCrLfTheLastOneToo)
{
    const std::vector<LoadCase> cases = {
        {"", ""},
        {"a\r\n", "a"},
        {"a\r\nb\r\n", "a\nb"},
        {"a\r\nb\r\n", "a\r\nb"},
        {"a\r\nb\r\nc\r\n", "a\rb\r\nc"},
        {"a\r\n\r\n", "a\n"},
        {"\xAF\xE0\xA8\xA2\xA5\xE2\r\n", "привет"},
        {Bytes("x\0y\r\n", 5), Bytes("x\0y", 3)},
    };
    for (const LoadCase& c : cases)
        EXPECT_EQ(FileBytesFromEditorText(c.editor), c.file) << c.editor;
}

TEST(DocumentTest, CyrillicFileRoundTripsByteExact)
{
    std::ifstream in(ZEVRA_FIXTURES_DIR "/documents/cyrillic_cp866.cpp", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find("\r\n"), std::string::npos);
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (const char* eol : {"\n", "\r\n"})
        EXPECT_EQ(FileBytesFromEditorText(EditorTextFromFileBytes(bytes, eol)), bytes) << "editor break " << eol;
}

TEST(DocumentTest, FileWithoutFinalBreakGetsOneAndLfBecomesCrLf)
{
    EXPECT_EQ(FileBytesFromEditorText(EditorTextFromFileBytes("\x8C\xA8\xE0\n\xA4\xE0\xE3\xA3", "\n")),
              "\x8C\xA8\xE0\r\n\xA4\xE0\xE3\xA3\r\n");
}

TEST(DocumentTest, Cp1251ReadingDecodesTheSameLines)
{
    EXPECT_EQ(EditorTextFromFileBytes("\xCC\xE8\xF0\r\n\x98\r\n", "\n", Routines::TextEncoding::Cp1251), "Мир\n\u0098");
}

// The file's lines and their breaks, split the simplest way: the reference
// the one-pass conversions are held to.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// A long text (past the converters' inner pieces) of every byte value, every
// kind of break and lines of every length up to a few words, so that breaks,
// CR LF pairs and characters fall on every position of a word and of a piece.
std::string MixedText(std::size_t size, bool utf8)
{
    static const char* const kUtf8Pieces[] = {"Привет", " ", "мир", "\r\n", "\n", "\r", "int x;", "ё№",
                                              "\u2500\u2554", "\xE2\x82", "\xC3", "\xFF", "é", "\u20AC", "\U0001F600"};
    std::string text;
    unsigned state = 12345; // the same text on every run
    while (text.size() < size) {
        state = state * 1103515245 + 12345;
        const unsigned pick = (state >> 16) & 0x7FFF;
        if (utf8)
            text += kUtf8Pieces[pick % (sizeof kUtf8Pieces / sizeof *kUtf8Pieces)];
        else if (pick % 7 == 0)
            text += pick % 3 == 0 ? "\r\n" : pick % 3 == 1 ? "\n" : "\r";
        else
            text += static_cast<char>(pick & 0xFF);
    }
    return text;
}

TEST(DocumentTest, LongTextsConvertAsTheirLinesOneByOne)
{
    for (const std::size_t size : {std::size_t(40000), std::size_t(70001)}) {
        const std::string file = MixedText(size, false);
        std::vector<std::string> lines = SplitLines(file);
        if (lines.size() > 1 && lines.back().empty())
            lines.pop_back(); // the last break ends the last line
        for (const char* eol : {"\n", "\r\n", "\r"}) {
            for (const auto codePage : {Routines::TextEncoding::Cp866, Routines::TextEncoding::Cp1251}) {
                std::string expected;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    expected += codePage == Routines::TextEncoding::Cp866 ? Routines::DecodeCp866(lines[i])
                                                                       : Routines::DecodeCp1251(lines[i]);
                    if (i + 1 < lines.size())
                        expected += eol;
                }
                EXPECT_EQ(EditorTextFromFileBytes(file, eol, codePage), expected) << size << " " << eol;
            }
        }

        const std::string editor = MixedText(size, true);
        std::string expected;
        for (const std::string& line : SplitLines(editor))
            expected += Routines::EncodeCp866(line) + "\r\n";
        EXPECT_EQ(FileBytesFromEditorText(editor), expected) << size;
    }
}

} // namespace
