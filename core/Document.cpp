#include "core/Document.h"

#include "core/CodePages.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

// Every line break of text (CR LF, LF or CR) replaced by eol; with
// dropFinalBreak a break at the very end is left out instead.
std::string ReplaceLineBreaks(std::string_view text, std::string_view eol, bool dropFinalBreak)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c != '\r' && c != '\n')
            continue;
        out.append(text, start, pos - start);
        if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
            ++pos;
        start = pos + 1;
        if (!(dropFinalBreak && start == text.size()))
            out.append(eol);
    }
    out.append(text, start, text.size() - start);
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
