#include "core/Document.h"

#include "core/CodePages.h"
#include "platform/FileSystem.h"

namespace Routines {

void SaveDocument(const ProgramState& state, const std::string& editorText)
{
    Platform::WriteWholeFile(state.FilePath, EncodeCp866(editorText));
}

} // namespace Routines
