#include "core/settings/KeywordFile.h"

#include "platform/FileSystem.h"

#include <string_view>

namespace Routines {
namespace {
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
} // namespace

std::string KeywordFilePath(const ProgramState& state)
{
    return state.ConfigDir + kKeywordFileName;
}

std::vector<std::string> SplitKeywordLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    for (std::string::size_type i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(text, start, i - start);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text, start, std::string::npos);
    return lines;
}

std::string JoinKeywordLines(const std::vector<std::string>& lines)
{
    std::string text;
    // The reader drops a leading mark: an item that begins with U+FEFF gets
    // one in front, so that its own stays.
    if (!lines.empty() && lines.front().starts_with(kUtf8ByteOrderMark))
        text = kUtf8ByteOrderMark;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> ReadKeywordFile(const std::string& path)
{
    return SplitKeywordLines(Platform::ReadWholeFile(path));
}

void WriteKeywordFile(const std::string& path, const std::vector<std::string>& lines)
{
    Platform::ReplaceWholeFile(path, JoinKeywordLines(lines)); // never through a link planted in its place
}

} // namespace Routines
