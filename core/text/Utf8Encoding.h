#pragma once
// A code point written as UTF-8.

#include <string>

namespace Routines {

// Appends code (at most U+10FFFF) to out in UTF-8: one to four bytes.
void AppendUtf8(std::string& out, char32_t code);

} // namespace Routines
