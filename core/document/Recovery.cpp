/*
 * Keeps text from being lost by writing it to numbered recovery files and listing them in a
 * notice, a plain list of lines in the same folder. WriteRecoveryFile adds a bare path;
 * KeepOldText adds a path, a tab and the document's path, and DropKeptText takes that line out
 * again. The lines still there at the next start are handed over by TakeRecoveryNotice and turned
 * into one text by RecoveryMessage, which tells the two sorts apart by the tab.
 */
#include "core/document/Recovery.h"

#include "base/Errors.h"

#include "core/text/CodePages.h"
#include "core/document/Document.h"
#include "core/PathRules.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

std::vector<std::string> NoticeLines(const std::string& notice)
{
    std::vector<std::string> lines;
    // A link planted in the notice's place names no file of ours.
    if (!Platform::FileExists(notice) || Platform::IsLink(notice))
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
        // For a last line without a line break end is text.size(), so start passes the size and
        // the loop ends.
        start = end + 1;
    }
    return lines;
}

// Rewrites the whole notice as its old lines plus the new one, so blank lines vanish and every
// line ends with CR LF.
void AddNoticeLine(const std::string& notice, const std::string& line)
{
    std::string noticeText;
    for (const std::string& old : NoticeLines(notice))
        noticeText += old + "\r\n";
    Platform::ReplaceWholeFile(notice, noticeText + line + "\r\n");
}

} // namespace

std::string WriteRecoveryFile(const std::string& folder, DocumentKind kind, const std::string& editorText)
{
    const std::string extension = KindExtension(kind);
    std::string path = folder + "zevra-recovery" + extension;
    // The first file has no number and the second gets 2; a folder of that name counts as taken
    // too.
    for (int number = 2; Platform::FileExists(path) || Platform::DirectoryExists(path); ++number)
        path = folder + "zevra-recovery-" + std::to_string(number) + extension;
    // CP866 as every document was, unless that would lose a character: a
    // recovery copy must hold the whole text.
    const bool cp866Holds = CharactersNotHeld(editorText, TextEncoding::Cp866, 1).empty();
    SaveDocument(path, editorText, {cp866Holds ? TextEncoding::Cp866 : TextEncoding::Utf8, false, false});

    // Comes after the save, so that a save that throws leaves no line naming a missing file.
    AddNoticeLine(folder + kRecoveryNoticeName, path);
    return path;
}

std::string KeepOldText(const std::string& folder, const std::string& documentPath, const std::string& oldBytes)
{
    const std::string extension = ExtractFileExt(documentPath);
    std::string path = folder + "zevra-recovery" + extension;
    // Creating the file is itself the test for a free name: false moves on to the next number.
    for (int number = 2; !Platform::WriteNewFile(path, oldBytes); ++number)
        path = folder + "zevra-recovery-" + std::to_string(number) + extension;
    // A copy that the notice does not name would never be offered to the pupil, so it is removed
    // again and the error goes on to the caller.
    try {
        AddNoticeLine(folder + kRecoveryNoticeName, path + "\t" + documentPath);
    } catch (...) {
        Platform::RemoveFileIfPresent(path);
        throw;
    }
    return path;
}

void DropKeptText(const std::string& folder, const std::string& copyPath)
{
    const std::string notice = folder + kRecoveryNoticeName;
    std::string noticeText;
    for (const std::string& line : NoticeLines(notice)) {
        // The tab belongs to the prefix, so a line that holds the same path alone, as
        // WriteRecoveryFile writes it, stays.
        if (line.rfind(copyPath + "\t", 0) != 0)
            noticeText += line + "\r\n";
    }
    if (noticeText.empty())
        Platform::RemoveFileIfPresent(notice);
    else
        Platform::ReplaceWholeFile(notice, noticeText);
    // The copy goes after its line: if rewriting the notice throws, the old text is still there.
    Platform::RemoveFileIfPresent(copyPath);
}

Platform::InPlaceKeeper OldTextKeeper(const std::string& folder)
{
    // Both functions hold their own copy of folder, since they are called after this one has
    // returned.
    return {
        [folder](const std::string& path, const std::string& oldBytes) { return KeepOldText(folder, path, oldBytes); },
        [folder](const std::string& copyPath) {
            try {
                DropKeptText(folder, copyPath);
            } catch (const ZevraError&) {
                // The save itself is whole; the copy is offered once more.
            }
        },
    };
}

std::vector<std::string> TakeRecoveryNotice(const std::string& folder)
{
    const std::string notice = folder + kRecoveryNoticeName;
    std::vector<std::string> paths = NoticeLines(notice);
    // NoticeLines reads nothing through a link, but the link is removed all the same and frees the
    // notice's name.
    if (Platform::FileExists(notice) || Platform::IsLink(notice))
        Platform::RemoveFile(notice);
    return paths;
}

std::string RecoveryMessage(const std::vector<std::string>& noticeLines)
{
    std::vector<std::string> recoveryPaths;
    std::string message;
    for (const std::string& line : noticeLines) {
        const std::size_t tab = line.find('\t');
        // Bare paths wait for the closing paragraph, while kept copies are told of at once. Given
        // "a.cpp" and then "b.cpp", a tab and "d.cpp", the message speaks of d.cpp and its copy
        // b.cpp first and of a.cpp last.
        if (tab == std::string::npos) {
            recoveryPaths.push_back(line);
            continue;
        }
        if (!message.empty())
            message += "\n";
        message += "Сохранение файла \"" + line.substr(tab + 1) +
                   "\" было прервано, и файл может быть испорчен. Его прежний текст записан в файл:\n" +
                   line.substr(0, tab) + "\nОткройте его кнопкой «Открыть» и сравните с файлом.\n";
    }
    if (recoveryPaths.empty())
        return message;
    if (!message.empty())
        message += "\n";
    message += "Когда сеанс работы завершался, в редакторе оставался несохранённый текст. Он записан в ";
    message += recoveryPaths.size() == 1 ? "файл:\n" : "файлы:\n";
    for (const std::string& path : recoveryPaths)
        message += path + "\n";
    message += recoveryPaths.size() == 1 ? "Откройте его" : "Откройте их";
    message += " кнопкой «Открыть», чтобы продолжить работу.";
    return message;
}

} // namespace Routines
