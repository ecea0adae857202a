#pragma once
// The keyword file key_ccpp.ini in ConfigDir (beside the executable when it can be written): one completion item a
// line, every line with all its blanks, an empty line an empty item.

#include "core/ProgramState.h"

#include <string>
#include <vector>

namespace Routines {

inline constexpr const char* kKeywordFileName = "key_ccpp.ini";

std::string KeywordFilePath(const ProgramState& state);

// Splits text at CR LF, LF or CR; a final line break ends the last line and
// adds no empty item. A leading UTF-8 byte-order mark, which some editors
// write, is not part of the first item.
std::vector<std::string> SplitKeywordLines(const std::string& text);

// Every line followed by CR LF, the last one too; a byte-order mark in front
// when the first item begins with U+FEFF, which the reader would drop.
std::string JoinKeywordLines(const std::vector<std::string>& lines);

// Throws IoError when the file cannot be read.
std::vector<std::string> ReadKeywordFile(const std::string& path);
void WriteKeywordFile(const std::string& path, const std::vector<std::string>& lines);

} // namespace Routines
