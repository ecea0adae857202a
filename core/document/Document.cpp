#include "core/document/Document.h"

#include "base/Errors.h"
#include "core/text/CodePages.h"
#include "core/text/Utf8Plausibility.h"
#include "platform/FileSystem.h"

#include <algorithm>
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

// The file's bytes without the break that ends the last line.
std::string_view WithoutFinalBreak(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(text.size() >= 2 && text[text.size() - 2] == '\r' ? 2 : 1);
    else if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

// The decoded size of text, close from above for the code pages' letters
// (two bytes each), exact for UTF-8 without breaks to rewrite.
std::size_t ExpectedSize(std::string_view text, TextEncoding encoding, std::size_t eolSize)
{
    std::size_t size = text.size();
    if (encoding != TextEncoding::Utf8) {
        for (const char c : text)
            size += static_cast<unsigned char>(c) >> 7;
    }
    if (eolSize > 1) {
        for (const char c : text)
            size += c == '\n' ? eolSize - 1 : 0;
    }
    return size;
}

// Where the piece from start ends: about pieceSize bytes on, after a line
// break where one is near, and never between the CR and the LF of a pair.
std::size_t PieceEnd(std::string_view text, std::size_t start, std::size_t pieceSize)
{
    if (text.size() - start <= pieceSize)
        return text.size();
    std::size_t end = start + pieceSize;
    const std::size_t lineEnd = text.rfind('\n', end - 1);
    if (lineEnd != std::string_view::npos && lineEnd >= start + pieceSize / 2)
        return lineEnd + 1;
    if (text[end - 1] == '\r' && text[end] == '\n')
        ++end;
    return end;
}

} // namespace

DocumentEncoding LoadDocumentInPieces(const std::string& path, const std::string& editorEol, TextEncoding preferred,
                                      TextPieceSink& sink, std::size_t pieceSize)
{
    const std::string bytes = Platform::ReadWholeFile(path);
    const DocumentEncoding encoding = DetectEncoding(bytes, preferred);
    std::string_view text(bytes);
    if (encoding.byteOrderMark)
        text.remove_prefix(kUtf8ByteOrderMark.size());
    text = WithoutFinalBreak(text);
    sink.Expect(ExpectedSize(text, encoding.encoding, editorEol.size()));
    const AppendConverted decode = Decoder(encoding.encoding);
    const std::size_t step = std::max<std::size_t>(pieceSize, 2);
    std::string piece;
    piece.reserve(step * 3 + 8);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = PieceEnd(text, start, step);
        piece.clear();
        decode(piece, text.substr(start, end - start), editorEol);
        sink.Piece(piece);
        start = end;
    }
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
