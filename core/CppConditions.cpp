#include "core/CppConditions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Routines {
namespace {

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool OnlySpaceOrTab(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), IsSpaceOrTab);
}

// The characters of names and numbers in expressions: letters, digits, "._"
// and every byte from 0x80 on.
bool IsWordByte(unsigned char c)
{
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

bool IsWordStartByte(unsigned char c)
{
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool StartsWord(const std::string& token)
{
    return !token.empty() && IsWordStartByte(static_cast<unsigned char>(token[0]));
}

bool IsOneOf(char c, std::string_view set)
{
    return c != 0 && set.find(c) != std::string_view::npos;
}

bool Matches(std::string_view text, std::size_t at, std::string_view word)
{
    return text.substr(std::min(at, text.size()), word.size()) == word;
}

// The rest of the directive's line from start, up to a comment; blanks
// dropped unless allowSpace.
std::string RestOfLine(std::string_view text, std::size_t start, bool allowSpace)
{
    std::string rest;
    for (std::size_t p = start; p < text.size(); ++p) {
        const char c = text[p];
        if (c == '\r' || c == '\n')
            break;
        const char next = p + 1 < text.size() ? text[p + 1] : '\n';
        if (c == '/' && (next == '/' || next == '*'))
            break;
        if (allowSpace || c != ' ')
            rest += c;
    }
    return rest;
}

std::vector<std::string> Tokenize(const std::string& expression)
{
    std::vector<std::string> tokens;
    const char* cp = expression.c_str();
    auto byte = [](const char* c) { return static_cast<unsigned char>(*c); };
    while (*cp) {
        std::string word;
        if (IsWordByte(byte(cp))) {
            while (IsWordByte(byte(cp)))
                word += *cp++;
        } else if (IsSpaceOrTab(*cp)) {
            while (IsSpaceOrTab(*cp))
                word += *cp++;
        } else if (IsOneOf(*cp, "=!<>")) {
            word += *cp++;
            if (IsOneOf(*cp, "=!<>"))
                word += *cp++;
        } else if (IsOneOf(*cp, "|&")) {
            word += *cp++;
            if (IsOneOf(*cp, "|&"))
                word += *cp++;
        } else {
            word += *cp++;
        }
        tokens.push_back(word);
    }
    return tokens;
}

std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> parts(text.empty() ? 0 : 1);
    for (const char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The first "(" and its matching ")"; both end() when there is none.
std::pair<std::vector<std::string>::iterator, std::vector<std::string>::iterator> FindBracketPair(std::vector<std::string>& tokens)
{
    auto it = std::find(tokens.begin(), tokens.end(), "(");
    if (it != tokens.end()) {
        const auto open = it;
        std::size_t nest = 0;
        for (; it != tokens.end(); ++it) {
            if (*it == "(") {
                ++nest;
            } else if (*it == ")") {
                --nest;
                if (nest == 0)
                    return {open, it};
            }
        }
    }
    return {tokens.end(), tokens.end()};
}

int Value(const std::string& token)
{
    return std::atoi(token.c_str());
}

// Two's complement wrap-around as the lexer's compiled arithmetic gives it,
// without undefined behaviour.
int Wrapped(std::int64_t value)
{
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

int Apply(const std::string& op, int a, int b)
{
    const std::int64_t wa = a;
    const std::int64_t wb = b;
    if (op == "+")
        return Wrapped(wa + wb);
    if (op == "-")
        return Wrapped(wa - wb);
    if (op == "*")
        return Wrapped(wa * wb);
    if (op == "/")
        return Wrapped(wa / (wb != 0 ? wb : 1));
    if (op == "%")
        return Wrapped(wa % (wb != 0 ? wb : 1));
    if (op == "<")
        return a < b;
    if (op == "<=")
        return a <= b;
    if (op == ">")
        return a > b;
    if (op == ">=")
        return a >= b;
    if (op == "==")
        return a == b;
    if (op == "!=")
        return a != b;
    if (op == "||")
        return a || b;
    if (op == "&&")
        return a && b;
    return 0;
}

constexpr int kMaxBracketDepth = 200;

} // namespace

void CppConditions::StartSection(bool on)
{
    ++level_;
    if (ValidLevel()) {
        if (on) {
            state_ &= ~MaskLevel();
            ifTaken_ |= MaskLevel();
        } else {
            state_ |= MaskLevel();
            ifTaken_ &= ~MaskLevel();
        }
    }
}

void CppConditions::EndSection()
{
    if (ValidLevel()) {
        state_ &= ~MaskLevel();
        ifTaken_ &= ~MaskLevel();
    }
    --level_;
}

void CppConditions::InvertCurrentLevel()
{
    if (ValidLevel()) {
        state_ ^= MaskLevel();
        ifTaken_ |= MaskLevel();
    }
}

void CppConditions::Directive(std::string_view text, std::size_t at)
{
    if (Matches(text, at, "ifdef") || Matches(text, at, "ifndef")) {
        const bool isIfDef = Matches(text, at, "ifdef");
        const std::string name = RestOfLine(text, at + (isIfDef ? 5 : 6) + 1, false);
        const bool found = symbols_.count(name) != 0;
        StartSection(isIfDef == found);
    } else if (Matches(text, at, "if")) {
        StartSection(Evaluate(RestOfLine(text, at + 2, true)));
    } else if (Matches(text, at, "else")) {
        if (!CurrentIfTaken() || !Inactive())
            InvertCurrentLevel();
    } else if (Matches(text, at, "elif")) {
        if (!CurrentIfTaken()) {
            if (Evaluate(RestOfLine(text, at + 4, true)))
                InvertCurrentLevel();
        } else if (!Inactive()) {
            InvertCurrentLevel();
        }
    } else if (Matches(text, at, "endif")) {
        EndSection();
    } else if (Matches(text, at, "define")) {
        if (Inactive())
            return;
        const std::string rest = RestOfLine(text, at + 6, true);
        std::size_t startName = 0;
        while (startName < rest.size() && IsSpaceOrTab(rest[startName]))
            ++startName;
        std::size_t endName = startName;
        while (endName < rest.size() && IsWordByte(static_cast<unsigned char>(rest[endName])))
            ++endName;
        const std::string key = rest.substr(startName, endName - startName);
        if (endName < rest.size() && rest[endName] == '(') {
            std::size_t endArgs = endName;
            while (endArgs < rest.size() && rest[endArgs] != ')')
                ++endArgs;
            const std::string arguments = rest.substr(endName + 1, endArgs - endName - 1);
            std::size_t startValue = endArgs + 1;
            while (startValue < rest.size() && IsSpaceOrTab(rest[startValue]))
                ++startValue;
            std::string value;
            if (startValue < rest.size())
                value = rest.substr(startValue);
            symbols_[key] = Symbol{value, arguments};
        } else {
            std::size_t startValue = endName;
            while (startValue < rest.size() && IsSpaceOrTab(rest[startValue]))
                ++startValue;
            std::string value = rest.substr(startValue);
            if (OnlySpaceOrTab(value))
                value.assign(1, '1'); // no value defaults to 1
            symbols_[key] = Symbol{value, std::string()};
        }
    } else if (Matches(text, at, "undef")) {
        if (Inactive())
            return;
        const std::vector<std::string> tokens = Tokenize(RestOfLine(text, at + 5, false));
        if (!tokens.empty())
            symbols_.erase(tokens[0]);
    }
}

bool CppConditions::Evaluate(const std::string& expression) const
{
    std::vector<std::string> tokens = Tokenize(expression);
    budget_ = 4 * tokens.size() + 65536;
    EvaluateTokens(tokens, 0);
    // "0" or "" is false, anything else true.
    return !(tokens.empty() || (tokens.size() == 1 && (tokens[0].empty() || tokens[0] == "0")));
}

void CppConditions::EvaluateTokens(std::vector<std::string>& tokens, int depth) const
{
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(), OnlySpaceOrTab), tokens.end());

    // defined X, defined(X) and defined() to 1 or 0. Each pass below goes
    // once from left to right, building the result as the lexer's own
    // erasing and inserting in place would.
    {
        std::vector<std::string> out;
        out.reserve(tokens.size());
        const std::size_t n = tokens.size();
        std::size_t i = 0;
        while (i + 1 < n) {
            if (tokens[i] != "defined") {
                out.push_back(std::move(tokens[i++]));
                continue;
            }
            char value = '0';
            if (tokens[i + 1] == "(") {
                if (i + 2 < n && tokens[i + 2] == ")") {
                    i += 3;
                } else if (i + 3 < n && tokens[i + 3] == ")") {
                    if (symbols_.count(tokens[i + 2]) != 0)
                        value = '1';
                    i += 4;
                } else {
                    // A stray "(": dropped, which more likely gives false.
                    i += 2;
                }
            } else {
                if (symbols_.count(tokens[i + 1]) != 0)
                    value = '1';
                i += 2;
            }
            out.emplace_back(1, value);
        }
        for (; i < n; ++i)
            out.push_back(std::move(tokens[i]));
        tokens = std::move(out);
    }

    // Names to their values, a limited number of times against recursive
    // macros; unknown names are 0.
    constexpr std::size_t kMaxIterations = 100;
    std::size_t iterations = 0;
    for (std::size_t i = 0; i < tokens.size() && iterations < kMaxIterations;) {
        ++iterations;
        if (!StartsWord(tokens[i])) {
            ++i;
            continue;
        }
        const auto found = symbols_.find(tokens[i]);
        if (found == symbols_.end()) {
            tokens[i].assign(1, '0');
            continue;
        }
        std::vector<std::string> macroTokens = Tokenize(found->second.value);
        if (!Affordable(static_cast<std::ptrdiff_t>(tokens.size() + macroTokens.size()), 0))
            break;
        if (found->second.arguments.empty()) {
            tokens.erase(tokens.begin() + i);
            tokens.insert(tokens.begin() + i, macroTokens.begin(), macroTokens.end());
            continue;
        }
        if (!(i + 1 < tokens.size() && tokens[i + 1] == "(")) {
            ++i;
            continue;
        }
        const std::vector<std::string> argumentNames = SplitAtCommas(found->second.arguments);
        std::map<std::string, std::string> arguments;
        std::size_t arg = 0;
        std::size_t tok = i + 2;
        while (tok < tokens.size() && arg < argumentNames.size() && tokens[tok] != ")") {
            if (tokens[tok] != ",")
                arguments[argumentNames[arg++]] = tokens[tok];
            ++tok;
        }
        tokens.erase(tokens.begin() + i, tokens.begin() + std::min(tok + 1, tokens.size()));
        macroTokens.erase(std::remove_if(macroTokens.begin(), macroTokens.end(), OnlySpaceOrTab), macroTokens.end());
        for (std::string& token : macroTokens) {
            if (StartsWord(token)) {
                const auto argument = arguments.find(token);
                if (argument != arguments.end())
                    token = argument->second;
            }
        }
        tokens.insert(tokens.begin() + i, macroTokens.begin(), macroTokens.end());
    }

    EvaluateBrackets(tokens, depth);

    // Negations.
    {
        std::vector<std::string> out;
        out.reserve(tokens.size());
        const std::size_t n = tokens.size();
        std::size_t i = 0;
        while (i + 1 < n) {
            if (!tokens[i].empty() && tokens[i][0] == '!') {
                int isTrue = Value(tokens[i + 1]);
                if (tokens[i] == "!")
                    isTrue = !isTrue;
                out.emplace_back(1, isTrue ? '1' : '0');
                i += 2;
            } else {
                out.push_back(std::move(tokens[i++]));
            }
        }
        for (; i < n; ++i)
            out.push_back(std::move(tokens[i]));
        tokens = std::move(out);
    }

    // Arithmetic, then comparisons, then logic, three tokens at a time: an
    // operator between two tokens puts its result in their place, and that
    // result is the left side of what follows.
    for (const std::string_view operators : {std::string_view("+-/*%"), std::string_view("=!<>"), std::string_view("|&")}) {
        if (tokens.empty())
            break;
        std::vector<std::string> out;
        out.reserve(tokens.size());
        out.push_back(std::move(tokens[0]));
        const std::size_t n = tokens.size();
        std::size_t i = 1;
        while (i + 1 < n) {
            if (!tokens[i].empty() && IsOneOf(tokens[i][0], operators)) {
                out.back() = std::to_string(Apply(tokens[i], Value(out.back()), Value(tokens[i + 1])));
                i += 2;
            } else {
                out.push_back(std::move(tokens[i++]));
            }
        }
        for (; i < n; ++i)
            out.push_back(std::move(tokens[i]));
        tokens = std::move(out);
    }
}

// Whether work on size tokens may be done at depth, taken from the
// expression's budget. The lexer's own evaluation has no bound (a macro
// whose value holds itself in brackets never ends, one that holds itself
// twice doubles at each level), so here nesting deeper than
// kMaxBracketDepth, or more work on one expression than a generous multiple
// of its length, ends the evaluation where it is: a bracket counts as
// unmatched, names are left as they are.
bool CppConditions::Affordable(std::ptrdiff_t size, int depth) const
{
    const auto tokens = static_cast<std::size_t>(size);
    if (depth >= kMaxBracketDepth || tokens > budget_)
        return false;
    budget_ -= tokens;
    return true;
}

// The lexer's own way with brackets, from where a value was put in front of
// its "(": that "(" looked for anew, and each first pair taken out after its
// value is put in front of it. The lexer may go round this for ever when a
// value brings a "(" of its own; here it stops after kMaxLexerRounds rounds
// or once the tokens grow past kMaxTokens.
void CppConditions::FinishBracketsAsTheLexer(std::vector<std::string>& tokens, int depth) const
{
    constexpr int kMaxLexerRounds = 64;
    constexpr std::size_t kMaxTokens = 1 << 16;
    auto pair = FindBracketPair(tokens);
    for (int round = 0; pair.first != tokens.end() && round < kMaxLexerRounds; ++round) {
        tokens.erase(pair.first, pair.second + 1);
        pair = FindBracketPair(tokens);
        if (pair.first == tokens.end() || tokens.size() > kMaxTokens ||
            !Affordable(static_cast<std::ptrdiff_t>(tokens.size()), depth))
            return;
        std::vector<std::string> inside(pair.first + 1, pair.second);
        EvaluateTokens(inside, depth + 1);
        tokens.insert(pair.first, inside.begin(), inside.end());
        pair = FindBracketPair(tokens);
    }
}

// Each "(" with its matching ")" becomes the value of what is inside, from
// left to right; an unmatched "(" ends this, leaving it and the rest.
void CppConditions::EvaluateBrackets(std::vector<std::string>& tokens, int depth) const
{
    std::vector<std::string> out;
    out.reserve(tokens.size());
    const std::size_t n = tokens.size();
    std::size_t i = 0;
    while (i < n) {
        if (tokens[i] != "(") {
            out.push_back(std::move(tokens[i++]));
            continue;
        }
        std::size_t match = i + 1;
        for (std::size_t nest = 1; match < n; ++match) {
            if (tokens[match] == "(") {
                ++nest;
            } else if (tokens[match] == ")" && --nest == 0) {
                break;
            }
        }
        if (match >= n || !Affordable(match - i, depth))
            break;
        std::vector<std::string> inside(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                        tokens.begin() + static_cast<std::ptrdiff_t>(match));
        EvaluateTokens(inside, depth + 1);
        if (std::find(inside.begin(), inside.end(), "(") != inside.end()) {
            // A macro gave an unmatched "(": the lexer then looks for the
            // first "(" again, which is now the one in the value, and goes
            // on from there in its own way.
            out.insert(out.end(), std::make_move_iterator(inside.begin()), std::make_move_iterator(inside.end()));
            out.insert(out.end(), std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(i)),
                       std::make_move_iterator(tokens.end()));
            tokens = std::move(out);
            FinishBracketsAsTheLexer(tokens, depth);
            return;
        }
        out.insert(out.end(), std::make_move_iterator(inside.begin()), std::make_move_iterator(inside.end()));
        i = match + 1;
    }
    for (; i < n; ++i)
        out.push_back(std::move(tokens[i]));
    tokens = std::move(out);
}

} // namespace Routines
