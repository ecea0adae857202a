#pragma once

#include <optional>
#include <string>

namespace Routines {

// The state of the main window's three kind radio buttons.
enum class DocumentKind { C, Cpp, Header };

// The kind a loaded file selects: ".c", ".cpp" and ".h", compared exactly
// (letter case included); any other extension, an empty one too, selects
// nothing and the kind stays as it was.
std::optional<DocumentKind> KindFromExtension(const std::string& fileExt);

// ".c", ".cpp" or ".h".
std::string KindExtension(DocumentKind kind);

// A name chosen for a new file: path with the kind's extension appended when
// its file name has no extension of its own ("задача1" -> "задача1.cpp"),
// otherwise path unchanged.
std::string WithKindExtension(const std::string& path, DocumentKind kind);

} // namespace Routines
