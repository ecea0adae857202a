#include "core/build/BatchFileNames.h"

#include "base/Errors.h"
#include "core/build/BuildNames.h"
#include "core/text/CodePages.h"
#include "core/PathRules.h"

namespace Routines {
namespace {

void Check(const std::string& what, const std::string& value, const char* advice)
{
    const std::vector<UnheldCharacter> unheld = CharactersNotHeld(value, TextEncoding::Cp866, 1);
    if (unheld.empty())
        return;
    throw ZevraError(what + " \"" + value + "\" нельзя записать в bat-файл: " + unheld.front().text + "\n" + advice);
}

} // namespace

void CheckNamesForBatchFile(const ProgramState& state, BatchFileParts parts)
{
    Check("Имя файла", SourceName(state.FilePath),
          "Переименуйте файл или компилируйте и запускайте его без bat-файла.");
    Check("Имя папки", ExtractFileDir(state.FilePath),
          "Перенесите файл в другую папку или компилируйте и запускайте его без bat-файла.");
    if (parts.toolchain)
        Check("Папку компилятора", state.DirGCC, "Выберите в настройках папку MinGW без этого символа.");
    if (parts.programFolder)
        Check("Папку программы Zevra", state.ExeDir,
              "Перенесите Zevra в другую папку или снимите флажок «Сжать».");
}

} // namespace Routines
