// The conversion between a document's bytes and the editor's text: line
// breaks, the final break, CP866, and the byte-exact round trip.

#include "core/CodePages.h"
#include "core/Document.h"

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
    EXPECT_EQ(EditorTextFromFileBytes("\xCC\xE8\xF0\r\n\x98\r\n", "\n", Routines::CodePage::Cp1251), "Мир\n\u0098");
}

} // namespace
