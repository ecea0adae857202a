#pragma once
// Text that could not be asked about when the system session ended: it is
// written to a recovery file, and a notice beside it names that file until
// the next start has told the pupil.

#include "core/document/DocumentKind.h"
#include "platform/FileSystem.h"

#include <string>
#include <vector>

namespace Routines {

// The notice's name in its folder.
inline constexpr const char* kRecoveryNoticeName = "zevra-recovery.txt";

// Writes editorText as a document of the kind to a new file in folder (which
// ends with a delimiter): "zevra-recovery.cpp", or "zevra-recovery-2.cpp" and
// so on when that exists, never replacing a file. Adds the file's path to
// the folder's notice and returns it. The text is CP866, or UTF-8 when
// CP866 cannot hold all of it. Throws IoError.
std::string WriteRecoveryFile(const std::string& folder, DocumentKind kind, const std::string& editorText);

// Keeps the old bytes of a document that a save writes into the file itself:
// a new file "zevra-recovery" + the document's extension (numbered as above)
// in folder holds them exactly, and the notice names it together with the
// document until DropKeptText. Returns the copy's path. Throws IoError.
std::string KeepOldText(const std::string& folder, const std::string& documentPath, const std::string& oldBytes);

// The save that KeepOldText guarded is whole: removes the copy and its line.
void DropKeptText(const std::string& folder, const std::string& copyPath);

// KeepOldText and DropKeptText on folder, for Platform::SetInPlaceKeeper.
Platform::InPlaceKeeper OldTextKeeper(const std::string& folder);

// The lines of the folder's notice, oldest first, and removes the notice;
// empty when there is none. A line is a recovery file's path, or a kept
// copy's path, a tab and its document's path.
std::vector<std::string> TakeRecoveryNotice(const std::string& folder);

// What the next start tells the pupil about those files.
std::string RecoveryMessage(const std::vector<std::string>& noticeLines);

} // namespace Routines
