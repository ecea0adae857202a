#pragma once
// The look of every byte of C/C++ source text as the editor's highlighter
// draws it, without the editor: the same rules as Scintilla's C++ lexer in
// the configuration the editor gives it (QsciLexerCPP's defaults: keyword
// set 1, dollars in names, no styling inside preprocessor lines, no escape,
// triple-, hash- or back-quoted strings), reduced to the six looks the
// editor draws (comment, preprocessor, reserved word, number, string, plain).
// Each byte gets one of the lexer's style numbers below that stands for its
// look, so the lexer's look table applies unchanged. The text is UTF-8 as
// the editor holds it; malformed sequences, NUL bytes and lone CR line ends
// are taken as the lexer takes them.

#include <cstddef>
#include <string_view>

namespace Routines {

// One of the lexer's style numbers for each look.
namespace CppLookStyle {
constexpr unsigned char Plain = 0;         // SCE_C_DEFAULT
constexpr unsigned char Comment = 1;       // SCE_C_COMMENT
constexpr unsigned char Number = 4;        // SCE_C_NUMBER
constexpr unsigned char ReservedWord = 5;  // SCE_C_WORD
constexpr unsigned char String = 6;        // SCE_C_STRING
constexpr unsigned char Preprocessor = 9;  // SCE_C_PREPROCESSOR
} // namespace CppLookStyle

// A run of bytes of one look: from the end of the run before it up to end.
struct CppStyleRun {
    std::size_t end;
    unsigned char style;
};

// Receives the runs in order, a batch at a time; runs next to each other
// have different styles, and the last one ends at the text's end.
class CppRunSink {
public:
    virtual void Runs(const CppStyleRun* runs, std::size_t count) = 0;

protected:
    ~CppRunSink() = default;
};

enum class CppStyling {
    Quick,      // runs of bytes that change nothing are passed over at once
    StepByStep, // every character in turn, as the lexer goes: for checking
};

// Styles the whole text in one pass. Linear in the text; keeps nothing of
// it. Both stylings give the same runs.
void StyleCppText(std::string_view text, CppRunSink& sink, CppStyling styling = CppStyling::Quick);

// Whether word is one of the highlighter's reserved words (keyword set 1).
bool IsCppReservedWord(std::string_view word);

// The reserved words separated by single spaces, as the highlighter lists
// them.
std::string_view CppReservedWords();

} // namespace Routines
