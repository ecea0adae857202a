#pragma once
// The rules every explanation keeps, so that a pupil of twelve reads it:
// at most two short sentences, no words of the compiler's own trade.

#include <string>
#include <string_view>

namespace TestSupport {

// "" when text keeps the rules, else what is wrong with it.
inline std::string ExplanationTextProblem(std::string_view text)
{
    if (text.empty())
        return {};
    // Sentences end with . ! ? … before a blank and a capital letter or a
    // quote, or at the end of the text.
    int sentences = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if ((c == '.' || c == '!' || c == '?') && text[i + 1] == ' ' && i + 2 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 2]);
            // A capital: Latin A-Z, Cyrillic А-Я (D0 90 … D0 AF), or «
            const bool capital = (next >= 'A' && next <= 'Z') ||
                                 (next == 0xD0 && i + 3 < text.size() &&
                                  static_cast<unsigned char>(text[i + 3]) >= 0x90 &&
                                  static_cast<unsigned char>(text[i + 3]) <= 0xAF) ||
                                 (next == 0xC2 && i + 3 < text.size() && static_cast<unsigned char>(text[i + 3]) == 0xAB);
            if (capital)
                ++sentences;
        }
    }
    if (sentences > 2)
        return "more than two sentences";
    std::size_t letters = 0;
    for (char c : text)
        letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (letters > 220)
        return "longer than 220 characters";
    for (std::string_view word : {"lvalue", "scope", "token", "primary-expression", "identifier", "идентификатор",
                                  "литерал", "инициализ", "директив", "препроцессор", "аргумент", "компоновщ", "линкер",
                                  "заголовочн", "области видимости", "лексем", "оператор", "undeclared", "namespace std::"}) {
        if (text.find(word) != std::string_view::npos)
            return "uses the word «" + std::string(word) + "»";
    }
    return {};
}

} // namespace TestSupport
