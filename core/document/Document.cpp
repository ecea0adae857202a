#include "core/document/Document.h"

#include "base/Errors.h"
#include "core/document/PieceRelay.h"
#include "core/text/CodePages.h"
#include "core/text/Utf8Plausibility.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace Routines {
namespace {

using AppendConverted = void (*)(std::string& out, std::string_view text, std::string_view eol);

// Converts text into one buffer, each line break (CR LF, LF or CR) written as
// eol; with dropFinalBreak a break at the very end is left out. The breaks
// are rewritten by the converter in its own pass over the text, so that a
// 50 MB file takes a small part of a second. maxGrowth: the most output bytes
// one input byte can give.
std::string ConvertLines(std::string_view text, AppendConverted convert, std::size_t maxGrowth,
                         std::string_view eol, bool dropFinalBreak)
{
    if (dropFinalBreak && !text.empty()) {
        if (text.back() == '\n')
            text.remove_suffix(text.size() >= 2 && text[text.size() - 2] == '\r' ? 2 : 1);
        else if (text.back() == '\r')
            text.remove_suffix(1);
    }
    std::string out;
    // Address space only: the pages that stay unused are never touched.
    out.reserve(text.size() * std::max(maxGrowth, eol.size()) + 8);
    convert(out, text, eol);
    return out;
}

// A file of one empty line, which loads as the empty text just as an empty
// file does. Only a file of one or two bytes is read.
bool HoldsOnlyALineBreak(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (error || size == 0 || size > 2)
        return false;
    try {
        const std::string bytes = Platform::ReadWholeFile(path);
        return bytes == "\r\n" || bytes == "\n" || bytes == "\r";
    } catch (const std::exception&) {
        return false;
    }
}

// UTF-8 is copied as it is, a malformed byte included; only the breaks are
// rewritten.
void AppendUnchanged(std::string& out, std::string_view text, std::string_view eol)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t found = text.find_first_of("\r\n", start);
        if (found == std::string_view::npos) {
            out.append(text.substr(start));
            break;
        }
        out.append(text.substr(start, found - start));
        out.append(eol);
        start = found + (text[found] == '\r' && found + 1 < text.size() && text[found + 1] == '\n' ? 2 : 1);
    }
}

AppendConverted Decoder(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp1251: return AppendDecodedCp1251;
    case TextEncoding::Utf8: return AppendUnchanged;
    case TextEncoding::Cp866: break;
    }
    return AppendDecodedCp866;
}

AppendConverted Encoder(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp1251: return AppendEncodedCp1251;
    case TextEncoding::Utf8: return AppendUnchanged;
    case TextEncoding::Cp866: break;
    }
    return AppendEncodedCp866;
}

bool LfBreaksOnly(std::string_view bytes)
{
    return bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

} // namespace

DocumentEncoding DetectEncoding(std::string_view bytes, TextEncoding preferred)
{
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        return {TextEncoding::Utf8, true, LfBreaksOnly(bytes)};
    // Well-formed UTF-8 is taken for UTF-8 when it is also plausible text;
    // with UTF-8 chosen in the settings, well-formed is enough.
    const Utf8Scan scan = ScanUtf8(bytes);
    if (scan.valid && (preferred == TextEncoding::Utf8 || (scan.multiByte && PlausibleUtf8Text(bytes))))
        return {TextEncoding::Utf8, false, LfBreaksOnly(bytes)};
    return {preferred == TextEncoding::Utf8 ? TextEncoding::Cp866 : preferred, false, false};
}

std::string EditorTextFromFileBytes(std::string_view bytes, const std::string& editorEol, TextEncoding encoding)
{
    // CR and LF are the same bytes in both code pages and in UTF-8.
    return ConvertLines(bytes, Decoder(encoding), 3, editorEol, true);
}

LoadedDocument DocumentFromFileBytes(std::string_view bytes, const std::string& editorEol, TextEncoding preferred)
{
    LoadedDocument document;
    document.encoding = DetectEncoding(bytes, preferred);
    if (document.encoding.byteOrderMark)
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    document.text = EditorTextFromFileBytes(bytes, editorEol, document.encoding.encoding);
    return document;
}

std::string FileBytesFromEditorText(std::string_view editorText, const DocumentEncoding& encoding)
{
    const bool utf8 = encoding.encoding == TextEncoding::Utf8;
    const std::string_view eol = utf8 && encoding.lfBreaks ? "\n" : "\r\n";
    std::string bytes = utf8 && encoding.byteOrderMark ? std::string(kUtf8ByteOrderMark) : std::string();
    if (editorText.empty())
        return bytes;
    bytes += ConvertLines(editorText, Encoder(encoding.encoding), 1, eol, false);
    bytes += eol;
    return bytes;
}

LoadedDocument LoadDocument(const std::string& path, const std::string& editorEol, TextEncoding preferred)
{
    return DocumentFromFileBytes(Platform::ReadWholeFile(path), editorEol, preferred);
}

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

std::uint64_t Load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The sum of the eight bytes of a word whose bytes are each 0 or 1: the
// product gathers them in the top byte, without a call for a bit count on
// processors the build does not assume.
std::size_t OnesIn(std::uint64_t bytesOfOne)
{
    return static_cast<std::size_t>((bytesOfOne * kEveryByte) >> 56);
}

// The bytes from 0x80 on, eight at a time.
std::size_t CountHighBytes(std::string_view bytes)
{
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8)
        count += OnesIn((Load8(bytes.data() + i) & kHigh) >> 7);
    for (; i < bytes.size(); ++i)
        count += static_cast<unsigned char>(bytes[i]) >> 7;
    return count;
}

// The bytes equal to wanted, eight at a time: a byte of x is zero exactly
// where the word holds wanted, and the sum below keeps bit 7 of each byte
// clear exactly there.
std::size_t CountByte(std::string_view bytes, char wanted)
{
    const std::uint64_t pattern = kEveryByte * static_cast<unsigned char>(wanted);
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t x = Load8(bytes.data() + i) ^ pattern;
        const std::uint64_t nonZero = ((x & kLow7) + kLow7) | x;
        count += OnesIn((~nonZero & kHigh) >> 7);
    }
    for (; i < bytes.size(); ++i)
        count += bytes[i] == wanted ? 1 : 0;
    return count;
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first reading of a file that is loaded in pieces: what DetectEncoding
// says of the whole file (but for well-formed UTF-8, see NeedsWholeRule),
// and about how long its decoded text will be. The
// UTF-8 check takes each piece up to its last character that may go on into
// the next piece; that character goes with the next one, so the pieces are
// checked exactly as the whole file would be.
class EncodingScan {
public:
    // countLineFeeds: the expected size needs their number (a break of more
    // than one byte); otherwise only whether there is one.
    explicit EncodingScan(bool countLineFeeds) : countLineFeeds_(countLineFeeds) {}

    void Add(std::string_view bytes)
    {
        for (std::size_t i = 0; head_.size() < kUtf8ByteOrderMark.size() && i < bytes.size(); ++i)
            head_ += bytes[i];
        highBytes_ += CountHighBytes(bytes);
        if (countLineFeeds_)
            lineFeeds_ += CountByte(bytes, '\n');
        else if (lineFeeds_ == 0 && bytes.find('\n') != std::string_view::npos)
            lineFeeds_ = 1;
        if (!sawCarriageReturn_)
            sawCarriageReturn_ = bytes.find('\r') != std::string_view::npos;
        size_ += bytes.size();
        if (!utf8_.valid)
            return;
        std::size_t start = 0;
        if (!carry_.empty()) {
            while (carry_.size() < 4 && start < bytes.size() && IsContinuation(bytes[start]))
                carry_ += bytes[start++];
            if (carry_.size() < 4 && start == bytes.size())
                return; // the character may go on in the next piece
            Check(carry_);
            carry_.clear();
        }
        std::string_view rest = bytes.substr(start);
        // The last byte that begins a character, among the last four.
        std::size_t cut = rest.size();
        for (std::size_t back = 1; back <= 4 && back <= rest.size(); ++back) {
            if (!IsContinuation(rest[rest.size() - back])) {
                if (static_cast<unsigned char>(rest[rest.size() - back]) >= 0xC0)
                    cut = rest.size() - back;
                break;
            }
        }
        carry_.assign(rest.substr(cut));
        Check(rest.substr(0, cut));
    }

    DocumentEncoding Result(TextEncoding preferred)
    {
        const bool lfOnly = lineFeeds_ != 0 && !sawCarriageReturn_;
        if (head_ == kUtf8ByteOrderMark)
            return {TextEncoding::Utf8, true, lfOnly};
        if (!carry_.empty()) {
            Check(carry_);
            carry_.clear();
        }
        if (utf8_.valid && preferred == TextEncoding::Utf8)
            return {TextEncoding::Utf8, false, lfOnly};
        return {preferred == TextEncoding::Utf8 ? TextEncoding::Cp866 : preferred, false, false};
    }

    // Whether the file is well-formed UTF-8 beyond ASCII without a mark and
    // with a code page preferred: then only DetectEncoding's whole rule (is
    // it plausible text?) can tell. Asked after Result.
    bool NeedsWholeRule(TextEncoding preferred) const
    {
        return head_ != kUtf8ByteOrderMark && preferred != TextEncoding::Utf8 && utf8_.valid && utf8_.multiByte;
    }

    std::size_t Bytes() const { return size_; }

    // The decoded size, close from above for the code pages' letters (two
    // bytes each), exact for UTF-8 whose breaks stay as they are.
    std::size_t ExpectedSize(TextEncoding encoding, std::size_t eolSize) const
    {
        std::size_t size = size_;
        if (encoding != TextEncoding::Utf8)
            size += highBytes_;
        if (eolSize > 1)
            size += lineFeeds_ * (eolSize - 1);
        return size;
    }

private:
    void Check(std::string_view bytes)
    {
        if (!utf8_.valid || bytes.empty())
            return;
        const Utf8Scan scan = ScanUtf8(bytes);
        utf8_.valid = scan.valid;
        utf8_.multiByte = utf8_.multiByte || scan.multiByte;
    }

    std::string head_;
    std::string carry_;
    Utf8Scan utf8_;
    std::size_t size_ = 0;
    std::size_t highBytes_ = 0;
    bool countLineFeeds_;
    std::size_t lineFeeds_ = 0;
    bool sawCarriageReturn_ = false;
};

// How many bytes at the end of text form one line break: CR LF, LF or CR.
std::size_t FinalBreakSize(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text.back() == '\n')
        return text.size() >= 2 && text[text.size() - 2] == '\r' ? 2 : 1;
    return text.back() == '\r' ? 1 : 0;
}

// The second reading's pieces, decoded one after another. A break at the end
// of what has been read is held back: it is the file's last, which the
// editor's text leaves out, or a CR whose LF begins the next piece.
class PieceDecoder {
public:
    PieceDecoder(const DocumentEncoding& encoding, const std::string& editorEol)
        : decode_(Decoder(encoding.encoding))
        , editorEol_(editorEol)
        , skip_(encoding.byteOrderMark ? kUtf8ByteOrderMark.size() : 0)
    {
    }

    // Appends the decoded text of the file's next bytes to piece.
    void Decode(std::string_view bytes, std::string& piece)
    {
        const std::size_t skipped = std::min(skip_, bytes.size());
        bytes.remove_prefix(skipped);
        skip_ -= skipped;
        if (bytes.empty())
            return;
        if (!held_.empty()) {
            if (held_ == "\r" && bytes.front() == '\n') {
                held_ += '\n';
                bytes.remove_prefix(1);
                if (bytes.empty())
                    return; // CR LF: still perhaps the last break
            }
            decode_(piece, held_, editorEol_);
            held_.clear();
        }
        const std::size_t tail = FinalBreakSize(bytes);
        held_.assign(bytes.substr(bytes.size() - tail));
        decode_(piece, bytes.substr(0, bytes.size() - tail), editorEol_);
    }

private:
    const AppendConverted decode_;
    const std::string& editorEol_;
    std::size_t skip_;
    std::string held_;
};

} // namespace

DocumentEncoding LoadDocumentInPieces(const std::string& path, const std::string& editorEol, TextEncoding preferred,
                                      TextPieceSink& sink, std::size_t pieceSize)
{
    // Read twice, a piece at a time: first to learn the encoding, then to
    // decode; the second reading finds the file in the system's cache, and
    // neither the file nor its decoded text is ever whole in memory.
    EncodingScan scan(editorEol.size() > 1);
    Platform::ReadFileInPieces(path, pieceSize, [&scan](std::string_view bytes) { scan.Add(bytes); });
    DocumentEncoding encoding = scan.Result(preferred);
    if (scan.NeedsWholeRule(preferred)) {
        // A UTF-8 file, almost always: the rule reads the file itself, once,
        // before the editor makes its room.
        encoding = DetectEncoding(Platform::ReadWholeFile(path), preferred);
    }
    sink.Expect(scan.ExpectedSize(encoding.encoding, editorEol.size()));

    PieceDecoder decoder(encoding, editorEol);
    // A file of a few pieces is decoded here: a thread costs more to start
    // than it would hide.
    if (scan.Bytes() < 4 * std::max<std::size_t>(pieceSize, 1)) {
        std::string piece;
        piece.reserve(std::max<std::size_t>(pieceSize, 1) * 3 + 8);
        Platform::ReadFileInPieces(path, pieceSize, [&](std::string_view bytes) {
            piece.clear();
            decoder.Decode(bytes, piece);
            if (!piece.empty())
                sink.Piece(piece);
        });
        return encoding;
    }
    RelayPieces(
        [&](PieceRelay& relay) {
            Platform::ReadFileInPieces(path, pieceSize, [&](std::string_view bytes) {
                std::string& piece = relay.Fill();
                decoder.Decode(bytes, piece);
                if (!piece.empty())
                    relay.Send();
            });
        },
        [&sink](std::string_view piece) { sink.Piece(piece); });
    return encoding;
}

std::string LoadDocumentText(const std::string& path, const std::string& editorEol, TextEncoding encoding)
{
    return EditorTextFromFileBytes(Platform::ReadWholeFile(path), editorEol, encoding);
}

void SaveDocument(const std::string& path, const std::string& editorText, const DocumentEncoding& documentEncoding)
{
    const TextEncoding encoding = documentEncoding.encoding;
    const std::vector<UnheldCharacter> unheld = CharactersNotHeld(editorText, encoding, 1);
    if (!unheld.empty()) {
        throw ZevraError("Файл \"" + path + "\" не сохранён: символ " + unheld.front().text + " (строка " +
                         std::to_string(unheld.front().line) + ") нельзя записать в кодировке " +
                         EncodingName(encoding) + ".");
    }
    // The empty text over a file of one empty line keeps that file as it is.
    const bool keep = editorText.empty() && !documentEncoding.byteOrderMark && HoldsOnlyALineBreak(path);
    Platform::WriteWholeFile(path, keep ? Platform::ReadWholeFile(path) : FileBytesFromEditorText(editorText, documentEncoding));
}

} // namespace Routines
