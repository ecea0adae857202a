// Loading a document piece by piece: the pieces, put together, are the text
// and the encoding that the whole-file load gives, wherever the pieces are
// cut, and no piece ends between the CR and the LF of a break.

#include "base/Errors.h"
#include "core/document/Document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Routines::TextEncoding;

// Records what the loader sends and checks the order of calls: Expect once, then the pieces.
class Collector : public Routines::TextPieceSink {
public:
    void Expect(std::size_t size) override
    {
        expected = size;
        ++expectCalls;
    }
    void Piece(std::string_view text) override
    {
        EXPECT_EQ(expectCalls, 1) << "a piece before Expect";
        // The piece is copied, since the view need not stay valid after the call returns.
        pieces.emplace_back(text);
        whole.append(text);
    }
    std::size_t expected = 0;
    int expectCalls = 0;
    std::vector<std::string> pieces;
    std::string whole;
};

class DocumentPiecesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is returned. Binary mode keeps the breaks as given on every
        // platform.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Removing a file that was never written is no error, so this also suits the test that writes
    // none.
    void TearDown() override { std::filesystem::remove(path); }
    // One file a test: the tests may run side by side.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (std::string("zevra-pieces-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
};

struct PiecesCase {
    const char* name;
    std::string file;
    TextEncoding preferred;
};

TEST_F(DocumentPiecesTest, PiecesPutTogetherAreTheWholeLoadForEveryPieceSize)
{
    std::string longLines;
    // Lines of 3 to 9 bytes with their breaks, so that for the small piece sizes the cuts fall at
    // different places in a line and in its CR LF.
    for (int i = 0; i < 40; ++i)
        longLines += std::string(static_cast<std::size_t>(i % 7), '\xA0') + "x\r\n"; // CP866 letters
    const std::vector<PiecesCase> cases = {
        {"empty", "", TextEncoding::Cp866},
        {"only a break", "\r\n", TextEncoding::Cp866},
        {"CP866 lines", longLines, TextEncoding::Cp866},
        {"CP1251 letters", "\xC0\xE1\r\n\xFF\r\n\r\n", TextEncoding::Cp1251},
        {"mixed breaks", "a\rb\nc\r\n\r\rd\n\r\n", TextEncoding::Cp866},
        {"one long line", std::string(100, 'q') + "\r\n", TextEncoding::Cp866},
        {"line of CRs", std::string(30, '\r') + std::string(30, '\n'), TextEncoding::Cp866},
        {"UTF-8", "\xD0\x9F\xD1\x80\xD0\xB8\r\n\xE2\x94\x80\n", TextEncoding::Cp866},
        {"UTF-8 with mark", "\xEF\xBB\xBF\xD0\x90\nb\n", TextEncoding::Cp866},
        {"UTF-8 LF breaks", "\xD0\x90\nb\nc\n", TextEncoding::Utf8},
        {"malformed UTF-8 preferred", "\xD0\r\n\xFF", TextEncoding::Utf8},
        {"NUL bytes", std::string("a\0b\r\n\0", 6), TextEncoding::Cp866},
        // Where a piece may end inside a character: the check must see the
        // characters whole, as the whole-file check does.
        {"four-byte UTF-8", "x\xF0\x9F\x98\x80y\n\xF0\x9F\x98\x80", TextEncoding::Cp866},
        {"a continuation too many", "a\xD0\x90\x90" "b\r\n", TextEncoding::Cp866},
        {"cut short at the end", "ab\xE2\x94", TextEncoding::Cp866},
        {"overlong", "\xC0\x80\r\n", TextEncoding::Cp866},
        {"five continuations", "\xE2\x94\x80\x80\x80\x80\x80", TextEncoding::Cp866},
        {"ASCII preferring UTF-8", "plain\r\n", TextEncoding::Utf8},
        {"a mark at the end", "\x1c\rJ\xEF\xBB\xBF", TextEncoding::Cp866},
    };
    for (const PiecesCase& c : cases) {
        const std::string file = Write(c.file);
        for (const std::string eol : {"\n", "\r\n"}) {
            // The whole-file load is the reference: the test compares the two ways of loading and
            // does not say what the text should be.
            const Routines::LoadedDocument whole = Routines::LoadDocument(file, eol, c.preferred);
            // Size 1 allows a cut after every byte, inside characters, breaks and the byte-order
            // mark; 1 << 20 is larger than each of the files.
            for (const std::size_t pieceSize : std::vector<std::size_t>{1, 2, 3, 5, 16, std::size_t{1} << 20}) {
                SCOPED_TRACE(std::string(c.name) + ", eol size " + std::to_string(eol.size()) + ", pieces of " +
                             std::to_string(pieceSize));
                Collector pieces;
                const Routines::DocumentEncoding encoding =
                    Routines::LoadDocumentInPieces(file, eol, c.preferred, pieces, pieceSize);
                // An empty file must announce its size too.
                EXPECT_EQ(pieces.expectCalls, 1);
                EXPECT_EQ(pieces.whole, whole.text);
                EXPECT_EQ(encoding.encoding, whole.encoding.encoding);
                EXPECT_EQ(encoding.byteOrderMark, whole.encoding.byteOrderMark);
                EXPECT_EQ(encoding.lfBreaks, whole.encoding.lfBreaks);
                // A break rewritten into a piece is whole in it: with the
                // editor's CR LF no piece starts with the LF of a pair.
                for (std::size_t i = 1; i < pieces.pieces.size(); ++i) {
                    // The check for empty pieces comes first because back() and front() are
                    // undefined on an empty string.
                    if (eol == "\r\n" && !pieces.pieces[i].empty() && !pieces.pieces[i - 1].empty())
                        EXPECT_FALSE(pieces.pieces[i - 1].back() == '\r' && pieces.pieces[i].front() == '\n');
                }
            }
        }
    }
}

TEST_F(DocumentPiecesTest, ExpectedSizeIsCloseToTheText)
{
    std::string file;
    // A line has 14 bytes in the file, but 19 or 20 in the text, because each of the six Cyrillic
    // letters grows to two bytes. The file's own size would therefore be too small an answer.
    for (int i = 0; i < 1000; ++i)
        file += "\xAF\xE0\xA8\xA2\xA5\xE2 world\r\n"; // "привет" in CP866
    const std::string path = Write(file);
    for (const std::string eol : {"\n", "\r\n"}) {
        Collector pieces;
        Routines::LoadDocumentInPieces(path, eol, TextEncoding::Cp866, pieces, 4096);
        // The announced size may be up to a tenth too large but never too small, so a receiver
        // that reserves this much need not grow its buffer.
        EXPECT_GE(pieces.expected, pieces.whole.size()) << eol.size();
        EXPECT_LE(pieces.expected, pieces.whole.size() + pieces.whole.size() / 10) << eol.size();
    }
}

TEST_F(DocumentPiecesTest, UnreadableFileThrowsBeforeAnyPiece)
{
    Collector pieces;
    // The folder in the path is not there, so opening fails; the error must come before even the
    // size is announced, leaving the receiver untouched.
    EXPECT_THROW(Routines::LoadDocumentInPieces((path.parent_path() / "zevra-no-such-folder" / "a.cpp").string(), "\n",
                                                TextEncoding::Cp866, pieces),
                 Routines::IoError);
    EXPECT_EQ(pieces.expectCalls, 0);
    EXPECT_TRUE(pieces.pieces.empty());
}

} // namespace
