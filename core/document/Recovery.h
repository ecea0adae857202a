#pragma once
// Text that could not be asked about when the system session ended: it is
// written to a recovery file, and a notice beside it names that file until
// the next start has told the pupil.

#include "core/document/DocumentKind.h"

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

// The paths the folder's notice names, oldest first, and removes the notice;
// empty when there is none.
std::vector<std::string> TakeRecoveryNotice(const std::string& folder);

// What the next start tells the pupil about those files.
std::string RecoveryMessage(const std::vector<std::string>& recoveryPaths);

} // namespace Routines
