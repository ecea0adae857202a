#include "core/build/BatchFileNames.h"

#include "base/Errors.h"
#include "core/build/BuildNames.h"
#include "core/text/CodePages.h"
#include "core/PathRules.h"

#include <cstdint>
#include <cstdio>

namespace Routines {
namespace {

// The code point of one UTF-8 character; 0 for anything else (a malformed
// byte is named as "\xNN" text).
std::uint32_t CodePoint(const std::string& character)
{
    if (character.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(character[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length != character.size())
        return 0;
    std::uint32_t c = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(character[i]) & 0x3Fu);
    return c;
}

// Blanks and marks that show as nothing or as an ordinary blank.
bool Invisible(std::uint32_t c)
{
    return c == 0x00A0 || c == 0x00AD || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

// «в кодировке DOS (CP866) нет знака "«"»: the sign in straight quotes, so
// that a quotation mark or a bracket is not read as the end of the text;
// an invisible one is named by its number as well.
std::string MissingSign(const std::string& character)
{
    std::string text = "в кодировке DOS (CP866) нет знака \"" + character + "\"";
    if (const std::uint32_t c = CodePoint(character); Invisible(c)) {
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
        text += std::string(" (невидимый знак ") + number + ")";
    }
    return text + ".";
}

void Check(const std::string& what, const std::string& value, const char* advice)
{
    const std::vector<UnheldCharacter> unheld = CharactersNotHeld(value, TextEncoding::Cp866, 1);
    if (unheld.empty())
        return;
    throw ZevraError(what + " \"" + value + "\" нельзя записать в bat-файл: " + MissingSign(unheld.front().text) + "\n" +
                     advice);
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
