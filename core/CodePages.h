#pragma once
// Conversions between the editor's UTF-8 text and the single-byte code pages
// of the pupils' files.

#include <string>
#include <string_view>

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

} // namespace Routines
