#include "core/Document.h"

#include "core/CodePages.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace Routines {
namespace {

using AppendConverted = void (*)(std::string& out, std::string_view piece);

// Converts text line by line into one buffer, each line break (CR LF, LF or
// CR) written as eol; with dropFinalBreak a break at the very end is left
// out. The breaks are found with memchr and every line converted in one
// call, so that a 50 MB file takes a small part of a second. maxGrowth: the
// most output bytes one input byte can give.
std::string ConvertLines(std::string_view text, AppendConverted convert, std::size_t maxGrowth,
                         std::string_view eol, bool dropFinalBreak)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const auto next = [end](const char* from, char c) {
        const void* found = from == end ? nullptr : std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found == nullptr ? end : static_cast<const char*>(found);
    };
    std::string out;
    // Address space only: the pages that stay unused are never touched.
    out.reserve(text.size() * std::max(maxGrowth, eol.size()) + 8);

    const char* lineStart = begin;
    const char* nextCr = next(begin, '\r');
    const char* nextLf = next(begin, '\n');
    while (lineStart != end) {
        const char* lineEnd = std::min(nextCr, nextLf);
        convert(out, std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)));
        if (lineEnd == end)
            break;
        const char* after = lineEnd + 1;
        if (*lineEnd == '\r' && after != end && *after == '\n')
            ++after;
        if (!(dropFinalBreak && after == end))
            out.append(eol);
        if (nextCr < after)
            nextCr = next(after, '\r');
        if (nextLf < after)
            nextLf = next(after, '\n');
        lineStart = after;
    }
    return out;
}

} // namespace

std::string EditorTextFromFileBytes(std::string_view bytes, const std::string& editorEol, CodePage codePage)
{
    // CR and LF are the same bytes in both code pages and in UTF-8.
    const AppendConverted decode = codePage == CodePage::Cp1251 ? AppendDecodedCp1251 : AppendDecodedCp866;
    return ConvertLines(bytes, decode, 3, editorEol, true);
}

std::string FileBytesFromEditorText(std::string_view editorText)
{
    if (editorText.empty())
        return {};
    std::string bytes = ConvertLines(editorText, AppendEncodedCp866, 1, "\r\n", false);
    bytes += "\r\n";
    return bytes;
}

std::string LoadDocumentText(const std::string& path, const std::string& editorEol, CodePage codePage)
{
    return EditorTextFromFileBytes(Platform::ReadWholeFile(path), editorEol, codePage);
}

void SaveDocument(const std::string& path, const std::string& editorText)
{
    Platform::WriteWholeFile(path, FileBytesFromEditorText(editorText));
}

} // namespace Routines
