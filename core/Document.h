#pragma once
// Loading and saving the current document.

#include "core/ProgramState.h"

#include <string>

namespace Routines {

// Writes the editor's whole text (UTF-8) to FilePath in CP866, every line
// ended by CR LF, the last one too. Throws IoError; the old file stays whole.
void SaveDocument(const ProgramState& state, const std::string& editorText);

} // namespace Routines
