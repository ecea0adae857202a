#pragma once
// Path rules of the program. On Windows "\" and "/" are delimiters and ":"
// ends a drive prefix; on Linux only "/" is, and ":" and "\" are ordinary
// characters of a name (a file "a:b.cpp" is a file like any other).

#include <string>

namespace Routines {

// A delimiter of this system's paths.
bool IsPathDelimiter(char c);

// From the last dot after the last delimiter to the end, dot included; empty
// when there is none. A dot that begins the file name does not count.
std::string ExtractFileExt(const std::string& path);

// Everything after the last delimiter (the whole path when there is none).
std::string ExtractFileName(const std::string& path);

// The text up to the last delimiter, without a final "\" or "/" unless the
// character before it is a delimiter too (so a drive root "C:\" keeps it, and
// "/" on Linux stays "/"). Empty for a bare name or an empty path.
std::string ExtractFileDir(const std::string& path);

} // namespace Routines
