/*
 * Builds the warning shown before a save that would lose characters. CharactersNotHeld supplies
 * the characters with their lines, FindReplacedCharacters cuts that list to what the question
 * shows, and ReplacedCharactersQuestion turns it into text. No state is kept between the two
 * calls, so both must be given the same encoding.
 */
#include "core/text/EncodingQuestion.h"

#include <cstdio>

namespace Routines {
namespace {

// "U+00E9" for a character, nothing for a malformed byte.
std::string CodeOf(const std::string& character)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(character.data());
    char32_t c = 0;
    // Length and lead byte are tested together. "é" is C3 A9, giving 0xC0 | 0x29 = 0xE9, while the
    // four-character text "\xNN" starts with a backslash, fails the 0xF0 test and gets no code.
    if (character.size() == 2 && bytes[0] >= 0xC0)
        c = ((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F);
    else if (character.size() == 3 && bytes[0] >= 0xE0)
        c = ((bytes[0] & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
    else if (character.size() == 4 && bytes[0] >= 0xF0)
        c = ((bytes[0] & 0x07) << 18) | ((bytes[1] & 0x3F) << 12) | ((bytes[2] & 0x3F) << 6) | (bytes[3] & 0x3F);
    else
        return {};
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

} // namespace

ReplacedCharacters FindReplacedCharacters(std::string_view editorText, TextEncoding encoding)
{
    ReplacedCharacters replaced;
    // One more than is shown: a sixth hit proves that there are others without collecting them
    // all.
    replaced.first = CharactersNotHeld(editorText, encoding, kQuestionCharacters + 1);
    if (replaced.first.size() > kQuestionCharacters) {
        replaced.first.pop_back();
        replaced.more = true;
    }
    return replaced;
}

std::string ReplacedCharactersQuestion(TextEncoding encoding, const ReplacedCharacters& replaced)
{
    std::string text = std::string("В кодировке ") + EncodingName(encoding) +
                       " нельзя сохранить эти символы, они были бы заменены другими:\n";
    for (const UnheldCharacter& character : replaced.first) {
        const std::string code = CodeOf(character.text);
        text += "    «" + character.text + "»" + (code.empty() ? "" : " (" + code + ")") + " в строке " +
                std::to_string(character.line) + "\n";
    }
    if (replaced.more)
        text += "    и другие.\n";
    text += "\nСохранить файл в кодировке UTF-8? Кодировка файла сменится на UTF-8.\n"
            "Или отмените и уберите эти символы из текста.";
    return text;
}

} // namespace Routines
