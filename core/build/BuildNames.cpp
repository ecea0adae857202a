/*
 * Derives the source, program and toolchain names by plain string work, without looking at the
 * disk.
 */
#include "core/build/BuildNames.h"

#include "core/PathRules.h"

namespace Routines {

std::string SourceName(const std::string& filePath)
{
    return ExtractFileName(filePath);
}

int CutLength(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::C: return 2;
    case DocumentKind::Cpp: return 4;
    case DocumentKind::Header: return 0;
    }
    return 0;
}

// Each step drops one UTF-8 character, however many bytes it has: "дом.c" cut as C++ loses "c",
// ".", "м" and "о", which leaves the two bytes of "д".
std::string BaseName(const std::string& sourceName, DocumentKind kind)
{
    auto end = sourceName.size();
    for (int cut = CutLength(kind); cut > 0; --cut) {
        if (end == 0)
            return {};
        --end;
        // Step over the continuation bytes to the first byte of the character.
        while (end > 0 && (static_cast<unsigned char>(sourceName[end]) & 0xC0) == 0x80)
            --end;
    }
    return sourceName.substr(0, end);
}

std::string ExeName(const std::string& baseName)
{
    return baseName + ".exe";
}

std::string ToolBinDir(const ProgramState& state)
{
    return state.DirGCC.empty() ? std::string() : state.DirGCC + state.BinSubdir;
}

} // namespace Routines
