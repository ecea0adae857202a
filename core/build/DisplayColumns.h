#pragma once
// gcc counts columns as they show on screen: a tab moves to the next
// multiple of 8, every other character is one column. The editor counts
// characters. This converts the first into the second.

#include <string_view>

namespace Routines {

// The character index (from 0) in a UTF-8 line of the display column
// (from 1). A column beyond the line's end gives its length; a column
// inside a tab gives the tab.
int CharacterIndexForColumn(std::string_view utf8Line, int displayColumn, int tabWidth = 8);

} // namespace Routines
