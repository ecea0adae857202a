#include "core/Document.h"

#include "core/CodePages.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>

namespace Routines {
namespace {

using AppendConverted = void (*)(std::string& out, std::string_view text, std::string_view eol);

// Converts text into one buffer, each line break (CR LF, LF or CR) written as
// eol; with dropFinalBreak a break at the very end is left out. The breaks
// are rewritten by the converter in its own pass over the text, so that a
// 50 MB file takes a small part of a second. maxGrowth: the most output bytes
// one input byte can give.
std::string ConvertLines(std::string_view text, AppendConverted convert, std::size_t maxGrowth,
                         std::string_view eol, bool dropFinalBreak)
{
    if (dropFinalBreak && !text.empty()) {
        if (text.back() == '\n')
            text.remove_suffix(text.size() >= 2 && text[text.size() - 2] == '\r' ? 2 : 1);
        else if (text.back() == '\r')
            text.remove_suffix(1);
    }
    std::string out;
    // Address space only: the pages that stay unused are never touched.
    out.reserve(text.size() * std::max(maxGrowth, eol.size()) + 8);
    convert(out, text, eol);
    return out;
}

// A file of one empty line, which loads as the empty text just as an empty
// file does. Only a file of one or two bytes is read.
bool HoldsOnlyALineBreak(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (error || size == 0 || size > 2)
        return false;
    try {
        const std::string bytes = Platform::ReadWholeFile(path);
        return bytes == "\r\n" || bytes == "\n" || bytes == "\r";
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string EditorTextFromFileBytes(std::string_view bytes, const std::string& editorEol, CodePage codePage)
{
    // CR and LF are the same bytes in both code pages and in UTF-8.
    AppendConverted decode = AppendDecodedCp866;
    if (codePage == CodePage::Cp1251)
        decode = AppendDecodedCp1251;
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
    Platform::WriteWholeFile(path, editorText.empty() && HoldsOnlyALineBreak(path) ? Platform::ReadWholeFile(path)
                                                                                  : FileBytesFromEditorText(editorText));
}

} // namespace Routines
