#pragma once
// The names that a cmd batch file is about to hold, checked before anything
// is saved or written: the file is CP866, and a character that CP866 does
// not hold would reach cmd as its best-fit substitute, so that "«", "＆" or
// "％" became cmd's own ", & or %, and the name a command.

#include "core/ProgramState.h"

namespace Routines {

// What the batch file names besides its fixed rows.
struct BatchFileParts {
    bool toolchain = false;     // the compiler and strip rows: DirGCC
    bool programFolder = false; // the upx row: ExeDir
};

// Checks the document's name and folder (from FilePath) and the parts asked
// for. Throws ZevraError with a Russian message that names the name and the
// first character CP866 cannot hold ("… нельзя записать в bat-файл: в
// кодировке DOS (CP866) нет знака "é".").
void CheckNamesForBatchFile(const ProgramState& state, BatchFileParts parts);

} // namespace Routines
