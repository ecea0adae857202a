/*
 * Translates between file extensions and document kinds in both directions, and gives a name
 * without an extension its kind's one. Both directions spell out the same three extensions, so a
 * new kind has to be added to each.
 */
#include "core/document/DocumentKind.h"

#include "core/PathRules.h"

namespace Routines {

std::optional<DocumentKind> KindFromExtension(const std::string& fileExt)
{
    if (fileExt == ".c")
        return DocumentKind::C;
    if (fileExt == ".cpp")
        return DocumentKind::Cpp;
    if (fileExt == ".h")
        return DocumentKind::Header;
    return std::nullopt;
}

std::string KindExtension(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::C: return ".c";
    case DocumentKind::Header: return ".h";
    case DocumentKind::Cpp: break;
    }
    return ".cpp";
}

std::string WithKindExtension(const std::string& path, DocumentKind kind)
{
    if (path.empty() || !ExtractFileExt(path).empty())
        return path;
    return path + KindExtension(kind);
}

} // namespace Routines
