#pragma once
// Loading and saving the current document. A file is CP866 unless its bytes
// are UTF-8 (see DetectEncoding); every line ends with CR LF, except in a
// UTF-8 file whose lines end with LF alone. The editor holds UTF-8 text whose
// lines are the file's lines.

#include "core/text/TextEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Routines {

// The three bytes of a UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How a file's bytes are read: UTF-8 when they begin with a byte-order mark,
// or are well-formed UTF-8 with characters beyond ASCII that read as a
// pupil's text (PlausibleUtf8Text: a short CP866 text is often well-formed
// UTF-8 by chance, but then decodes to a scatter of unlikely signs);
// otherwise `preferred`. With
// UTF-8 preferred, any well-formed text is UTF-8 and anything else CP866.
// A UTF-8 file keeps LF breaks when it has LF and no CR.
DocumentEncoding DetectEncoding(std::string_view bytes, TextEncoding preferred);

// The file's bytes as editor text: decoded (UTF-8 is taken as it is, a
// malformed byte included), every line break (CR LF, LF or CR) written as
// editorEol, and the last line break dropped, since it ends the last line
// rather than starting an empty one. One linear pass.
std::string EditorTextFromFileBytes(std::string_view bytes, const std::string& editorEol,
                                    TextEncoding encoding = TextEncoding::Cp866);

// A loaded document: its text and the encoding it is written back in.
struct LoadedDocument {
    std::string text;
    DocumentEncoding encoding;
};

// DetectEncoding, then the text after a byte-order mark decoded.
LoadedDocument DocumentFromFileBytes(std::string_view bytes, const std::string& editorEol, TextEncoding preferred);

// The editor's text as file bytes: encoded, split at any line break and every
// line followed by CR LF (LF for a UTF-8 document with LF breaks), the last
// one too, after the byte-order mark if the document has one. An empty text
// gives an empty file (only the mark, if any). Characters the encoding
// cannot hold become their best-fit substitutes; SaveDocument refuses them.
std::string FileBytesFromEditorText(std::string_view editorText, const DocumentEncoding& encoding = {});

// Reads the whole file path and converts it as DocumentFromFileBytes does.
// Throws IoError.
LoadedDocument LoadDocument(const std::string& path, const std::string& editorEol, TextEncoding preferred);

// Receives a loaded document's text piece by piece, in order.
class TextPieceSink {
public:
    // Before the first piece: about how long the whole text will be, so that
    // the receiver can make room once.
    virtual void Expect(std::size_t size) = 0;
    virtual void Piece(std::string_view text) = 0;

protected:
    ~TextPieceSink() = default;
};

// What LoadDocument gives, but the text goes to sink in pieces of about
// pieceSize bytes of the file as they are decoded, so that the whole
// decoded text never exists beside the receiver's copy. The pieces end
// between lines or inside a line, never inside a line break. Throws IoError
// before the first piece when the file cannot be read.
DocumentEncoding LoadDocumentInPieces(const std::string& path, const std::string& editorEol, TextEncoding preferred,
                                      TextPieceSink& sink, std::size_t pieceSize = std::size_t{1} << 16);

// Reads the whole file path in the given encoding, as the re-read commands
// do (a byte-order mark is read as characters). Throws IoError.
std::string LoadDocumentText(const std::string& path, const std::string& editorEol,
                             TextEncoding encoding = TextEncoding::Cp866);

// Writes the editor's whole text (UTF-8) to path in the document's encoding.
// The empty text saved over a file that holds only a line break (one empty
// line, which loads as the empty text) keeps that file as it is. Throws
// ZevraError, writing nothing, when the encoding cannot hold a
// character of the text (the window asks before it saves); IoError when the
// file cannot be written, and the old file stays whole.
void SaveDocument(const std::string& path, const std::string& editorText, const DocumentEncoding& encoding);

} // namespace Routines
