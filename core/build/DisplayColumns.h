#pragma once
// gcc counts columns as they show on screen: a tab moves to the next
// multiple of 8, a wide (East Asian) character takes two columns, a
// combining mark none, every other character one. What it counts depends
// on how it read the file: given -finput-charset (or reading a UTF-8 file)
// it counts the characters of the text; reading a code-page file without
// it, it takes the bytes for UTF-8, so that a byte that is no UTF-8 counts
// one column and a run of bytes that happens to be UTF-8 («тип» in CP866)
// counts as one character. The editor counts characters.

#include "core/text/TextEncoding.h"

#include <string>
#include <string_view>

namespace Routines {

// The character index (from 0) in a UTF-8 line of the display column
// (from 1), each character one column. A column beyond the line's end
// gives its length; a column inside a tab gives the tab.
int CharacterIndexForColumn(std::string_view utf8Line, int displayColumn, int tabWidth = 8);

// How gcc read the document's bytes.
struct CompilerReading {
    TextEncoding fileEncoding = TextEncoding::Utf8;
    bool inputCharsetGiven = false; // the compile line names -finput-charset

    // gcc took code-page bytes for UTF-8.
    bool BytesAsUtf8() const { return fileEncoding != TextEncoding::Utf8 && !inputCharsetGiven; }
};

// The reading that a compile line gives a file in fileEncoding.
CompilerReading ReadingOfCompileLine(std::string_view compileLine, TextEncoding fileEncoding);

// The column gcc printed for a place in the document's line (UTF-8, as the
// editor holds it), turned into the column CharacterIndexForColumn reads:
// the same character, each character one column, tabs to 8. A column
// beyond the line's end gives the column after its end.
int DocumentColumnForCompilerColumn(std::string_view utf8Line, int compilerColumn, const CompilerReading& reading);

} // namespace Routines
