#include "core/document/Recovery.h"

#include "core/text/CodePages.h"
#include "core/document/Document.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

std::vector<std::string> NoticeLines(const std::string& notice)
{
    std::vector<std::string> lines;
    if (!Platform::FileExists(notice))
        return lines;
    const std::string text = Platform::ReadWholeFile(notice);
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string WriteRecoveryFile(const std::string& folder, DocumentKind kind, const std::string& editorText)
{
    const std::string extension = KindExtension(kind);
    std::string path = folder + "zevra-recovery" + extension;
    for (int number = 2; Platform::FileExists(path) || Platform::DirectoryExists(path); ++number)
        path = folder + "zevra-recovery-" + std::to_string(number) + extension;
    // CP866 as every document was, unless that would lose a character: a
    // recovery copy must hold the whole text.
    const bool cp866Holds = CharactersNotHeld(editorText, TextEncoding::Cp866, 1).empty();
    SaveDocument(path, editorText, {cp866Holds ? TextEncoding::Cp866 : TextEncoding::Utf8, false, false});

    const std::string notice = folder + kRecoveryNoticeName;
    std::string noticeText;
    for (const std::string& line : NoticeLines(notice))
        noticeText += line + "\r\n";
    Platform::WriteWholeFile(notice, noticeText + path + "\r\n");
    return path;
}

std::vector<std::string> TakeRecoveryNotice(const std::string& folder)
{
    const std::string notice = folder + kRecoveryNoticeName;
    std::vector<std::string> paths = NoticeLines(notice);
    if (Platform::FileExists(notice))
        Platform::RemoveFile(notice);
    return paths;
}

std::string RecoveryMessage(const std::vector<std::string>& recoveryPaths)
{
    std::string message = "Когда сеанс работы завершался, в редакторе оставался несохранённый текст. Он записан в ";
    message += recoveryPaths.size() == 1 ? "файл:\n" : "файлы:\n";
    for (const std::string& path : recoveryPaths)
        message += path + "\n";
    message += recoveryPaths.size() == 1 ? "Откройте его" : "Откройте их";
    message += " кнопкой «Открыть», чтобы продолжить работу.";
    return message;
}

} // namespace Routines
