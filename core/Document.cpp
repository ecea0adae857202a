#include "core/Document.h"

#include "core/CodePages.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

// Every line break of text (CR LF, LF or CR) replaced by eol; with
// dropFinalBreak a break at the very end is left out instead. One pass over
// raw pointers, so that large files convert quickly in every build type.
std::string ReplaceLineBreaks(std::string_view text, std::string_view eol, bool dropFinalBreak)
{
    std::size_t breaks = 0;
    for (const char c : text)
        breaks += c == '\n' || c == '\r';
    // At most one eol for each CR or LF.
    std::string out(text.size() + breaks * eol.size(), '\0');
    char* to = out.data();
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        const char c = *from++;
        if (c != '\r' && c != '\n') {
            *to++ = c;
            continue;
        }
        if (c == '\r' && from != end && *from == '\n')
            ++from;
        if (dropFinalBreak && from == end)
            break;
        for (const char e : eol)
            *to++ = e;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

} // namespace

std::string EditorTextFromFileBytes(std::string_view bytes, const std::string& editorEol, CodePage codePage)
{
    // CR and LF are the same bytes in both code pages, so the breaks can be
    // rewritten before decoding.
    const std::string lines = ReplaceLineBreaks(bytes, editorEol, true);
    return codePage == CodePage::Cp1251 ? DecodeCp1251(lines) : DecodeCp866(lines);
}

std::string FileBytesFromEditorText(std::string_view editorText)
{
    if (editorText.empty())
        return {};
    std::string bytes = ReplaceLineBreaks(EncodeCp866(editorText), "\r\n", false);
    bytes += "\r\n";
    return bytes;
}

std::string LoadDocumentText(const std::string& path, const std::string& editorEol, CodePage codePage)
{
    return EditorTextFromFileBytes(Platform::ReadWholeFile(path), editorEol, codePage);
}

void SaveDocument(const ProgramState& state, const std::string& editorText)
{
    Platform::WriteWholeFile(state.FilePath, FileBytesFromEditorText(editorText));
}

} // namespace Routines
