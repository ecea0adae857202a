#pragma once
// Which lines of C/C++ text the editor's highlighter counts as an inactive
// #if branch. The branches look the same as active code, but the
// highlighter restarts its colouring at the start of each inactive line,
// which a number continued over a line end by a backslash shows. The rules
// are the lexer's own, simplified C preprocessor: #if, #ifdef, #ifndef,
// #elif, #else, #endif, and #define/#undef in active code, with integer
// expressions, defined(), and macros with arguments.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Routines {

class CppConditions {
public:
    // A preprocessor line whose directive word starts at at in text.
    void Directive(std::string_view text, std::size_t at);
    // Whether the lines after the directives so far are inactive.
    bool Inactive() const { return state_ != 0; }

private:
    struct Symbol {
        std::string value;
        std::string arguments; // of a macro: names separated by commas
    };
    using Symbols = std::map<std::string, Symbol>;

    bool CurrentIfTaken() const { return (ifTaken_ & MaskLevel()) != 0; }
    int MaskLevel() const { return level_ >= 0 ? 1 << (level_ & 31) : 1; }
    bool ValidLevel() const { return level_ >= 0 && level_ < 32; }
    void StartSection(bool on);
    void EndSection();
    void InvertCurrentLevel();

    bool Evaluate(const std::string& expression) const;
    void EvaluateTokens(std::vector<std::string>& tokens, int depth) const;
    void EvaluateBrackets(std::vector<std::string>& tokens, int depth) const;
    void FinishBracketsAsTheLexer(std::vector<std::string>& tokens, int depth) const;
    bool Affordable(std::ptrdiff_t size, int depth) const;

    // Bit per nesting level: inactive, and a branch already taken.
    int state_ = 0;
    int ifTaken_ = 0;
    int level_ = -1;
    Symbols symbols_;
    mutable std::size_t budget_ = 0; // tokens the expression may still be worked on
};

} // namespace Routines
