#pragma once
// The names that every build and run operation derives from the document's
// path, its kind and the toolchain folder.

#include "core/document/DocumentKind.h"
#include "core/ProgramState.h"

#include <string>

namespace Routines {

// The file-name part of FilePath: everything after its last "\", "/" or ":".
std::string SourceName(const std::string& filePath);

// How many characters the kind cuts from the file name: 2 for C (".c"),
// 4 for C++ (".cpp"), 0 for a header, which has no program name.
int CutLength(DocumentKind kind);

// SourceName without its last CutLength(kind) characters (UTF-8 characters,
// not bytes); empty when the name is not longer than that. The kind decides,
// not the real extension: "first.cpp" with the C kind gives "first.c".
std::string BaseName(const std::string& sourceName, DocumentKind kind);

// BaseName followed by ".exe" (the same name on both systems).
std::string ExeName(const std::string& baseName);

// Empty for an empty DirGCC, else DirGCC followed by BinSubdir.
std::string ToolBinDir(const ProgramState& state);

} // namespace Routines
