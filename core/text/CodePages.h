#pragma once
// Conversions between the editor's UTF-8 text and the single-byte code pages
// of the pupils' files.

#include "core/text/TextEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Routines {

// Every byte becomes one character of IBM code page 866; never fails.
std::string DecodeCp866(std::string_view bytes);

// Every character becomes one CP866 byte: its own, a close substitute, or
// "?" when CP866 has nothing like it; a byte that is not well-formed UTF-8
// becomes "?" as well. Never fails.
std::string EncodeCp866(std::string_view utf8);

// Windows-1251, with the undefined byte 0x98 becoming U+0098.
std::string DecodeCp1251(std::string_view bytes);

// The same conversions appending to out, for callers that convert a text
// piece by piece into one buffer. A UTF-8 text may be cut only between
// characters (at a line break, for example).
void AppendDecodedCp866(std::string& out, std::string_view bytes);
void AppendDecodedCp1251(std::string& out, std::string_view bytes);
void AppendEncodedCp866(std::string& out, std::string_view utf8);

// The same, with every line break of the input (CR LF, LF or a lone CR)
// written as eol (one or two bytes) in the same pass.
void AppendDecodedCp866(std::string& out, std::string_view bytes, std::string_view eol);
void AppendDecodedCp1251(std::string& out, std::string_view bytes, std::string_view eol);
void AppendEncodedCp866(std::string& out, std::string_view utf8, std::string_view eol);

// Windows-1251: every character of the code page becomes its byte, any
// other character (and a byte that is not well-formed UTF-8) "?". Documents
// are checked with CharactersNotHeld before they are written.
std::string EncodeCp1251(std::string_view utf8);
void AppendEncodedCp1251(std::string& out, std::string_view utf8);
void AppendEncodedCp1251(std::string& out, std::string_view utf8, std::string_view eol); // breaks as eol

// Whether the bytes are well-formed UTF-8, and whether they hold at least
// one character beyond ASCII. One pass, ASCII eight bytes at a time.
struct Utf8Scan {
    bool valid = true;
    bool multiByte = false;
};
Utf8Scan ScanUtf8(std::string_view bytes);

// A character that an encoding cannot hold, and its line (counted from 1;
// LF, CR LF and a lone CR each end a line).
struct UnheldCharacter {
    std::string text; // the character in UTF-8, or "\xNN" for a malformed byte
    std::size_t line = 0;
};

// The first `limit` characters of a UTF-8 text whose form in the encoding
// would not decode back to them: what the best-fit substitutes or "?" would
// replace. Nothing for UTF-8, which writes the text as it is.
std::vector<UnheldCharacter> CharactersNotHeld(std::string_view utf8, TextEncoding encoding, std::size_t limit);

} // namespace Routines
