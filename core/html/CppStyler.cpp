#include "core/html/CppStyler.h"


#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// The rules follow Scintilla's LexCPP.cxx (QScintilla 2.13) step by step,
// including its quirks, because the page must show what the editor shows:
// the lexer walks the text character by character (UTF-8 decoded the way
// Scintilla decodes it) with a state, a "segment" that is coloured when the
// state is set and can be re-coloured as a whole before that (a number that
// meets "_" turns into a user literal from its first digit), and a line
// counter of its own that the line-continuation rule can put out of step.
// Only the looks are kept. The editor's lexer does not follow #if branches
// (following them overflows its stack on a macro that names itself), so
// neither does this.

namespace Routines {
namespace {

// The lexer's states (SCE_C_*).
enum State : int {
    kDefault = 0,
    kComment = 1,
    kCommentLine = 2,
    kCommentDoc = 3,
    kNumber = 4,
    kWord = 5,
    kString = 6,
    kCharacter = 7,
    kPreprocessor = 9,
    kOperator = 10,
    kIdentifier = 11,
    kStringEol = 12,
    kVerbatim = 13,
    kRegex = 14,
    kCommentLineDoc = 15,
    kCommentDocKeyword = 17,
    kCommentDocKeywordError = 18,
    kStringRaw = 20,
    kPreprocessorComment = 23,
    kPreprocessorCommentDoc = 24,
    kUserLiteral = 25,
};

constexpr unsigned char LookOf(int state)
{
    switch (state) {
    case kComment:
    case kCommentLine:
    case kCommentDoc:
    case kCommentLineDoc:
    case kCommentDocKeyword:
    case kCommentDocKeywordError:
    case kPreprocessorComment:
    case kPreprocessorCommentDoc:
        return CppLookStyle::Comment;
    case kPreprocessor:
        return CppLookStyle::Preprocessor;
    case kWord:
        return CppLookStyle::ReservedWord;
    case kNumber:
        return CppLookStyle::Number;
    case kString:
    case kCharacter:
    case kStringEol:
    case kVerbatim:
    case kStringRaw:
        return CppLookStyle::String;
    default:
        return CppLookStyle::Plain;
    }
}

struct LookTable {
    std::array<unsigned char, 32> look{};
    constexpr LookTable()
    {
        for (int state = 0; state < 32; ++state)
            look[state] = LookOf(state);
    }
};

constexpr LookTable kLooks;

// States the lexer treats like white space when it looks back for the
// character before a "/".
constexpr std::uint32_t kSpaceEquivalentStates = (1u << kDefault) | (1u << kComment) | (1u << kCommentLine) |
                                                  (1u << kCommentDoc) | (1u << kCommentLineDoc) |
                                                  (1u << kCommentDocKeyword) | (1u << kCommentDocKeywordError);

bool IsSpaceEquivalent(int state)
{
    return ((kSpaceEquivalentStates >> (static_cast<unsigned>(state) & 31)) & 1) != 0;
}

constexpr std::string_view kReservedWords =
    "and and_eq asm auto bitand bitor bool break case "
    "catch char class compl const const_cast continue "
    "default delete do double dynamic_cast else enum "
    "explicit export extern false float for friend goto if "
    "inline int long mutable namespace new not not_eq "
    "operator or or_eq private protected public register "
    "reinterpret_cast return short signed sizeof static "
    "static_cast struct switch template this throw true "
    "try typedef typeid typename union unsigned using "
    "virtual void volatile wchar_t while xor xor_eq";

// The reserved words by first letter and length, for a look-up without
// allocation: every word is a lower-case ASCII word of 2 to 16 letters.
class ReservedWordTable {
public:
    static constexpr std::size_t kLongest = 16;
    static constexpr std::size_t kPerSlot = 6;

    constexpr ReservedWordTable()
    {
        std::size_t at = 0;
        while (at < kReservedWords.size()) {
            std::size_t end = kReservedWords.find(' ', at);
            if (end == std::string_view::npos)
                end = kReservedWords.size();
            const std::string_view word = kReservedWords.substr(at, end - at);
            Slot& slot = slots_[SlotOf(word)];
            slot.words[slot.count++] = word;
            at = end + 1;
        }
    }

    constexpr bool Contains(std::string_view word) const
    {
        if (word.size() < 2 || word.size() > kLongest || word[0] < 'a' || word[0] > 'z')
            return false;
        const Slot& slot = slots_[SlotOf(word)];
        for (std::size_t i = 0; i < slot.count; ++i) {
            const std::string_view candidate = slot.words[i];
            std::size_t k = 1; // the first letters agree: same slot
            while (k < word.size() && candidate[k] == word[k])
                ++k;
            if (k == word.size())
                return true;
        }
        return false;
    }

private:
    struct Slot {
        std::array<std::string_view, kPerSlot> words{};
        std::size_t count = 0;
    };
    static constexpr std::size_t SlotOf(std::string_view word)
    {
        return static_cast<std::size_t>(word[0] - 'a') * (kLongest + 1) + word.size();
    }
    std::array<Slot, 26 * (kLongest + 1)> slots_{};
};

constexpr ReservedWordTable kReservedWordTable;

const ReservedWordTable& ReservedWords()
{
    return kReservedWordTable;
}

// Character classes of the lexer for ASCII; every character from 0x80 on is
// a word character and nothing else. "$" starts a name but does not go on
// with one: the lexer adds it to its word characters only when the editor's
// dollar setting changes, and the editor sets it to what it already is.
enum ClassBit : std::uint16_t {
    kWordChar = 1,       // continues a name or a number: letters, digits, "._"
    kWordStart = 2,      // starts a name: letters, "_$"
    kOperatorChar = 4,   // isoperator
    kSpace = 8,          // IsASpace: space, \t..\r
    kDoxygen = 16,       // continues a documentation keyword
    kInvalidRawFirst = 32, // cannot follow R" in a raw string
    kBeforeRegex = 64,   // a "/" after it starts a regular expression
};

struct ClassTable {
    std::array<std::uint16_t, 128> bits{};
    constexpr ClassTable()
    {
        for (int c = 0; c < 128; ++c) {
            const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            std::uint16_t b = 0;
            if (alpha || digit || c == '.' || c == '_')
                b |= kWordChar;
            if (alpha || c == '_' || c == '$')
                b |= kWordStart;
            if (c == ' ' || (c >= 0x09 && c <= 0x0d))
                b |= kSpace;
            if (alpha)
                b |= kDoxygen;
            bits[c] = b;
        }
        for (const char c : std::string_view("%^&*()-+=|{}[]:;<>,/?!.~"))
            bits[static_cast<unsigned char>(c)] |= kOperatorChar;
        for (const char c : std::string_view("$@\\&<>#{}[]"))
            bits[static_cast<unsigned char>(c)] |= kDoxygen;
        for (const char c : std::string_view(" )\\\t\v\f\n"))
            bits[static_cast<unsigned char>(c)] |= kInvalidRawFirst;
        for (const char c : std::string_view("([{=,:;!%^&*|?~+-"))
            bits[static_cast<unsigned char>(c)] |= kBeforeRegex;
    }
};

constexpr ClassTable kClasses;

// Up to six bytes to look for; the places past count repeat the first.
struct StopBytes {
    std::array<unsigned char, 6> bytes{};
    int count = 0;
};

// The first byte from p on (before end) that is one of stops: sixteen bytes
// at a time with SSE2, then one by one.
const unsigned char* FindStop(const unsigned char* p, const unsigned char* end, const StopBytes& stops,
                              const bool* isStop)
{
#if defined(__SSE2__) || defined(_M_X64)
    if (end - p >= 16) {
        // Always six: the unused places repeat the first byte.
        auto wanted = [&stops](std::size_t i) { return _mm_set1_epi8(static_cast<char>(stops.bytes[i])); };
        const __m128i w0 = wanted(0), w1 = wanted(1), w2 = wanted(2), w3 = wanted(3), w4 = wanted(4), w5 = wanted(5);
        for (; end - p >= 16; p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hit = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, w0), _mm_cmpeq_epi8(block, w1)),
                             _mm_or_si128(_mm_cmpeq_epi8(block, w2), _mm_cmpeq_epi8(block, w3))),
                _mm_or_si128(_mm_cmpeq_epi8(block, w4), _mm_cmpeq_epi8(block, w5)));
            const int mask = _mm_movemask_epi8(hit);
            if (mask != 0)
                return p + std::countr_zero(static_cast<unsigned>(mask));
        }
    }
#endif
    while (p != end && !isStop[*p])
        ++p;
    return p;
}

// Bytes that a state passes over without doing anything, so that runs of
// them can be skipped at once instead of character by character. Line ends
// and backslashes are never quiet: the line counting and the line
// continuation see each of them. Every byte from 0x80 on is quiet where the
// state takes any character alike, so a skip always stops at an ASCII byte,
// which is always the start of a character.
enum Quiet : int {
    kQuietNone,
    kQuietComment,          // /* */: all but "*"
    kQuietCommentDoc,       // /** */: all but "*" and "@"
    kQuietCommentLine,      // //: all
    kQuietCommentLineDoc,   // ///: all but "@"
    kQuietString,           // all but the quote
    kQuietIncludeString,    // <...> after #include: all but ">" and the quote
    kQuietCharacter,        // all but the apostrophe
    kQuietPreprocessor,     // all but quotes, "<" and "/"
    kQuietPreprocessorText, // inside a quoted part: all but quotes and ">"
    kQuietName,             // letters, digits, "_" and 0x80 on
    kQuietNumber,           // letters, digits, ".", "'" and 0x80 on, but "_"
    kQuietUserLiteral,      // letters, digits, "._" and 0x80 on
    kQuietBlanks,           // spaces and tabs between tokens
    kQuietRegex,            // all but "/", "[" and "]"
    kQuietVerbatim,         // all but the quote
    kQuietRaw,              // all but ")"
    kQuietKinds
};

struct QuietTable {
    std::array<std::array<bool, 256>, kQuietKinds> quiet{};
    constexpr QuietTable()
    {
        auto all = [this](int kind, std::string_view except) {
            for (int b = 0; b < 256; ++b)
                quiet[kind][b] = b != '\\' && b != '\r' && b != '\n' && except.find(static_cast<char>(b)) == std::string_view::npos;
        };
        all(kQuietComment, "*");
        all(kQuietCommentDoc, "*@");
        all(kQuietCommentLine, "");
        all(kQuietCommentLineDoc, "@");
        all(kQuietString, "\"");
        all(kQuietIncludeString, "\">");
        all(kQuietCharacter, "'");
        all(kQuietPreprocessor, "\"</");
        all(kQuietPreprocessorText, "\">");
        all(kQuietRegex, "/[]");
        all(kQuietVerbatim, "\"");
        all(kQuietRaw, ")");
        for (int b = 0; b < 256; ++b) {
            const bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
            quiet[kQuietName][b] = alnum || b == '_' || b >= 0x80;
            quiet[kQuietNumber][b] = alnum || b == '.' || b == '\'' || b >= 0x80;
            quiet[kQuietUserLiteral][b] = alnum || b == '.' || b == '_' || b >= 0x80;
            quiet[kQuietBlanks][b] = b == ' ' || b == '\t' || b == '\v' || b == '\f';
        }
    }
};

constexpr QuietTable kQuiet;

// The same for the kinds where few bytes are not quiet, as bytes to look
// for; none for the others.
struct QuietStops {
    std::array<StopBytes, kQuietKinds> stops{};
    constexpr QuietStops()
    {
        for (int kind = 0; kind < kQuietKinds; ++kind) {
            int count = 0;
            for (int b = 0; b < 256 && count <= 6; ++b)
                count += kQuiet.quiet[kind][b] ? 0 : 1;
            if (count > 6 || kind == kQuietNone)
                continue;
            StopBytes& stop = stops[kind];
            for (int b = 0; b < 256; ++b) {
                if (!kQuiet.quiet[kind][b])
                    stop.bytes[static_cast<std::size_t>(stop.count++)] = static_cast<unsigned char>(b);
            }
            for (int i = stop.count; i < 6; ++i)
                stop.bytes[static_cast<std::size_t>(i)] = stop.bytes[0];
        }
    }
};

constexpr QuietStops kQuietStops;

struct NotQuietTable {
    std::array<std::array<bool, 256>, kQuietKinds> table{};
    constexpr NotQuietTable()
    {
        for (int kind = 0; kind < kQuietKinds; ++kind) {
            for (int b = 0; b < 256; ++b)
                table[kind][b] = !kQuiet.quiet[kind][b];
        }
    }
};

constexpr NotQuietTable kNotQuiet;

struct LineEndTable {
    std::array<bool, 256> isStop{};
    constexpr LineEndTable()
    {
        isStop['\r'] = isStop['\n'] = true;
    }
};

constexpr LineEndTable kLineEndTable;
constexpr StopBytes kLineEndBytes{{'\r', '\n', '\n', '\n', '\n', '\n'}, 2};

inline bool Has(int ch, std::uint16_t bit)
{
    if (ch < 0)
        return false;
    if (ch >= 0x80)
        return (bit & (kWordChar | kWordStart)) != 0;
    return (kClasses.bits[static_cast<std::size_t>(ch)] & bit) != 0;
}

inline bool IsDigit(int ch)
{
    return ch >= '0' && ch <= '9';
}

inline bool IsTrail(unsigned char b)
{
    return b >= 0x80 && b < 0xc0;
}

// Where a line starts, where its line end starts, and where the next line
// starts; the last line has no line end.
struct LineSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    bool last = true;
};

constexpr std::size_t kRunBatch = 1024;

class Lexer {
public:
    Lexer(std::string_view text, CppRunSink& sink, bool stepByStep)
        : s_(reinterpret_cast<const unsigned char*>(text.data()))
        , len_(text.size())
        , sink_(sink)
        , stepByStep_(stepByStep)
    {
    }

    void Run();

private:
    // The text as the lexer reads it: 0 past the end.
    unsigned char At(std::size_t p) const { return p < len_ ? s_[p] : 0; }

    // The character at p as Scintilla decodes UTF-8: a malformed byte is
    // one character 0xDC80 + byte.
    int Decode(std::size_t p, std::size_t& width) const
    {
        width = 1;
        if (p >= len_)
            return 0;
        const unsigned char b = s_[p];
        if (b < 0x80)
            return b;
        return DecodeMultiByte(p, width);
    }
    int DecodeMultiByte(std::size_t p, std::size_t& width) const;

    LineSpan LineFrom(std::size_t start);
    // The lexer's LineEnd(line) for the comparisons it makes with it: any
    // line before the current one ends before the current position.
    std::size_t LineEndOf(std::size_t line);

    // StyleContext.
    void GetNextChar()
    {
        chNext_ = Decode(pos_ + width_, widthNext_);
        atLineEnd_ = pos_ >= lineEndAt_;
    }
    void Forward()
    {
        if (pos_ < len_ + 1) {
            atLineStart_ = atLineEnd_;
            if (atLineStart_)
                EnterNextLine();
            chPrev_ = ch_;
            pos_ += width_;
            ch_ = chNext_;
            width_ = widthNext_;
            GetNextChar();
        } else {
            atLineStart_ = false;
            chPrev_ = ' ';
            ch_ = ' ';
            chNext_ = ' ';
            atLineEnd_ = true;
        }
    }
    void EnterNextLine();
    // Where atLineEnd starts to hold on the current line: at its line end
    // character (the LF of CR LF), or past the last character.
    void SetLineEndAt() { lineEndAt_ = cur_.last ? cur_.next : cur_.next - 1; }
    void ColourUpTo(std::size_t stop, int state)
    {
        if (stop <= startSeg_)
            return;
        lastRunState_ = state;
        startSeg_ = stop;
        const unsigned char style = kLooks.look[static_cast<std::size_t>(state) & 31];
        if (style == lastStyle_) {
            runs_[runCount_ - 1].end = stop;
            return;
        }
        if (runCount_ == kRunBatch)
            Flush();
        runs_[runCount_++] = CppStyleRun{stop, style};
        lastStyle_ = style;
    }
    void SetState(int state)
    {
        ColourUpTo(std::min(pos_, len_), state_);
        state_ = state;
    }
    void ChangeState(int state) { state_ = state; }
    void ForwardSetState(int state)
    {
        Forward();
        SetState(state);
    }
    bool Match(char c0) const { return ch_ == static_cast<unsigned char>(c0); }
    bool Match(char c0, char c1) const
    {
        return ch_ == static_cast<unsigned char>(c0) && chNext_ == static_cast<unsigned char>(c1);
    }
    bool Match(std::string_view s) const;
    int StyleBefore(std::size_t p) const { return p < startSeg_ ? lastRunState_ : kDefault; }

    bool FollowsReturnKeyword() const;
    bool FollowsPostfixOperator();
    int QuietKind() const;
    void SkipQuiet();
    void Advance();
    void NameEnds();
    void StartToken();
    bool MatchRawTerminator() const;
    void StartPreprocessor();
    void Flush();

    // The loop's step in each state at the current character (the default
    // state has none of its own: StartToken follows every step).
    void InNumber();
    void InUserLiteral();
    void InIdentifier();
    void InPreprocessor();
    bool InPreprocessorCommentEnds();
    void InComment();
    void InCommentDoc();
    void InCommentLine();
    void InCommentLineDoc();
    void InCommentDocKeyword();
    void InString();
    void InStringRaw();
    void InCharacter();
    void InRegex();
    void InStringEol();
    void InVerbatim();

    const unsigned char* s_;
    std::size_t len_;
    CppRunSink& sink_;
    bool stepByStep_;

    std::size_t pos_ = 0;
    std::size_t width_ = 1;
    std::size_t widthNext_ = 1;
    int ch_ = 0;
    int chNext_ = 0;
    int chPrev_ = 0;
    bool atLineStart_ = true;
    bool atLineEnd_ = false;
    std::size_t curLine_ = 0;
    LineSpan cur_;
    std::size_t lineEndAt_ = 0;
    std::size_t aheadLine_ = 0;
    LineSpan ahead_;

    std::size_t startSeg_ = 0;
    int state_ = kDefault;
    int lastRunState_ = kDefault;

    // The lexer's own.
    std::size_t lineCurrent_ = 0;
    std::size_t lineEndNext_ = 0;
    int chPrevNonWhite_ = ' ';
    int visibleChars_ = 0;
    int styleBeforeDocKeyword_ = kDefault;
    bool continuationLine_ = false;
    bool isIncludePreprocessor_ = false;
    bool isStringInPreprocessor_ = false;
    bool inRegexRange_ = false;
    bool seenDocKeyBrace_ = false;
    std::size_t rawStart_ = 0;     // the raw string's delimiter in the text
    std::size_t rawDelimiter_ = 0; // its length

    // The last "+" or "-" seen before pmScanned_ (0: none), for the look
    // back after "+" or "-".
    std::size_t pmScanned_ = 1;
    std::size_t lastPlusMinus_ = 0;

    std::array<CppStyleRun, kRunBatch> runs_{};
    std::size_t runCount_ = 0;
    unsigned lastStyle_ = 256; // of the last run; none yet
};

int Lexer::DecodeMultiByte(std::size_t p, std::size_t& width) const
{
    const unsigned char b0 = s_[p];
    const int invalid = 0xDC80 + b0;
    int count = 1;
    if (b0 >= 0xc2 && b0 <= 0xdf)
        count = 2;
    else if (b0 >= 0xe0 && b0 <= 0xef)
        count = 3;
    else if (b0 >= 0xf0 && b0 <= 0xf4)
        count = 4;
    if (count == 1)
        return invalid;
    const unsigned char b1 = At(p + 1);
    if (!IsTrail(b1))
        return invalid;
    if (count == 2) {
        width = 2;
        return ((b0 & 0x1f) << 6) | (b1 & 0x3f);
    }
    const unsigned char b2 = At(p + 2);
    if (count == 3) {
        if (!IsTrail(b2))
            return invalid;
        if (b0 == 0xe0 && (b1 & 0xe0) == 0x80)
            return invalid; // overlong
        if (b0 == 0xed && (b1 & 0xe0) == 0xa0)
            return invalid; // surrogate
        if (b0 == 0xef && b1 == 0xbf && (b2 == 0xbe || b2 == 0xbf))
            return invalid; // U+FFFE, U+FFFF
        if (b0 == 0xef && b1 == 0xb7 && ((b2 & 0xf0) == 0x90 || (b2 & 0xf0) == 0xa0))
            return invalid; // U+FDD0..U+FDEF
        width = 3;
        return ((b0 & 0x0f) << 12) | ((b1 & 0x3f) << 6) | (b2 & 0x3f);
    }
    const unsigned char b3 = At(p + 3);
    if (!IsTrail(b2) || !IsTrail(b3))
        return invalid;
    if ((b1 & 0x0f) == 0x0f && b2 == 0xbf && (b3 == 0xbe || b3 == 0xbf))
        return invalid; // *FFFE, *FFFF
    if (b0 == 0xf4 && b1 > 0x8f)
        return invalid; // beyond U+10FFFF
    if (b0 == 0xf0 && (b1 & 0xf0) == 0x80)
        return invalid; // overlong
    width = 4;
    return ((b0 & 0x07) << 18) | ((b1 & 0x3f) << 12) | ((b2 & 0x3f) << 6) | (b3 & 0x3f);
}

LineSpan Lexer::LineFrom(std::size_t start)
{
    LineSpan line;
    line.start = start;
    if (start >= len_) {
        line.start = line.end = line.next = len_;
        return line;
    }
    const unsigned char* const stop = s_ + len_;
    const unsigned char* const p = FindStop(s_ + start, stop, kLineEndBytes, kLineEndTable.isStop.data());
    line.end = static_cast<std::size_t>(p - s_);
    if (p == stop) {
        line.next = len_;
        return line;
    }
    line.last = false;
    line.next = line.end + ((*p == '\r' && p + 1 != stop && p[1] == '\n') ? 2 : 1);
    return line;
}

std::size_t Lexer::LineEndOf(std::size_t line)
{
    if (line < curLine_)
        return 0;
    if (line == curLine_)
        return cur_.end;
    if (aheadLine_ <= curLine_ || aheadLine_ > line) {
        aheadLine_ = curLine_;
        ahead_ = cur_;
    }
    while (aheadLine_ < line) {
        if (ahead_.last) {
            // Lines past the end start and end at the end.
            aheadLine_ = line;
            ahead_ = LineFrom(len_);
            break;
        }
        ahead_ = LineFrom(ahead_.next);
        ++aheadLine_;
    }
    return ahead_.end;
}

void Lexer::EnterNextLine()
{
    const bool wasLast = cur_.last;
    ++curLine_;
    if (aheadLine_ == curLine_)
        cur_ = ahead_;
    else
        cur_ = wasLast ? LineFrom(len_) : LineFrom(cur_.next);
    SetLineEndAt();
}

void Lexer::Flush()
{
    // The last run may still grow: it goes with the next batch.
    if (runCount_ <= 1)
        return;
    sink_.Runs(runs_.data(), runCount_ - 1);
    runs_[0] = runs_[runCount_ - 1];
    runCount_ = 1;
}

bool Lexer::Match(std::string_view s) const
{
    if (s.empty() || ch_ != static_cast<unsigned char>(s[0]))
        return false;
    if (s.size() == 1)
        return true;
    if (chNext_ != static_cast<unsigned char>(s[1]))
        return false;
    for (std::size_t n = 2; n < s.size(); ++n) {
        if (s[n] != static_cast<char>(At(pos_ + n)))
            return false;
    }
    return true;
}

// "return" ahead of the "/" on its line, blanks between.
bool Lexer::FollowsReturnKeyword() const
{
    const auto lineStart = static_cast<std::ptrdiff_t>(cur_.start);
    auto p = static_cast<std::ptrdiff_t>(pos_);
    while (--p > lineStart) {
        const unsigned char c = At(static_cast<std::size_t>(p));
        if (c != ' ' && c != '\t')
            break;
    }
    const char* s = "nruter";
    while (*s && p >= lineStart && p >= 0 && At(static_cast<std::size_t>(p)) == static_cast<unsigned char>(*s)) {
        ++s;
        --p;
    }
    return *s == 0;
}

// Whether the nearest "+" or "-" before the current position (never the
// first byte) doubles the byte before it.
bool Lexer::FollowsPostfixOperator()
{
    for (std::size_t p = pmScanned_; p < pos_ && p < len_; ++p) {
        if (s_[p] == '+' || s_[p] == '-')
            lastPlusMinus_ = p;
    }
    pmScanned_ = std::max(pmScanned_, pos_);
    if (lastPlusMinus_ == 0)
        return false;
    return s_[lastPlusMinus_ - 1] == s_[lastPlusMinus_];
}

// The quiet bytes of each state; strings and preprocessor lines have two.
struct QuietOfState {
    std::array<unsigned char, 32> kind{};
    constexpr QuietOfState()
    {
        kind[kComment] = kind[kPreprocessorComment] = kind[kPreprocessorCommentDoc] = kQuietComment;
        kind[kCommentDoc] = kQuietCommentDoc;
        kind[kCommentLine] = kind[kStringEol] = kQuietCommentLine;
        kind[kCommentLineDoc] = kQuietCommentLineDoc;
        kind[kString] = kQuietString;
        kind[kCharacter] = kQuietCharacter;
        kind[kPreprocessor] = kQuietPreprocessor;
        kind[kIdentifier] = kQuietName;
        kind[kNumber] = kQuietNumber;
        kind[kUserLiteral] = kQuietUserLiteral;
        kind[kDefault] = kQuietBlanks;
        kind[kRegex] = kQuietRegex;
        kind[kVerbatim] = kQuietVerbatim;
        kind[kStringRaw] = kQuietRaw;
    }
};

constexpr QuietOfState kQuietOfState;

int Lexer::QuietKind() const
{
    const int kind = kQuietOfState.kind[static_cast<std::size_t>(state_) & 31];
    if (kind == kQuietString && isIncludePreprocessor_)
        return kQuietIncludeString;
    if (kind == kQuietPreprocessor && isStringInPreprocessor_)
        return kQuietPreprocessorText;
    return kind;
}

// Passes over the quiet bytes from the current character on as the loop
// would, one character at a time: the state stays, and only the character
// before the next "/" and the count of visible characters take note of them.
void Lexer::SkipQuiet()
{
    if (atLineStart_ || pos_ >= len_)
        return;
    const int kind = QuietKind();
    if (kind == kQuietNone)
        return;
    const bool* const quiet = kQuiet.quiet[kind].data();
    const unsigned char* p = s_ + pos_;
    const unsigned char* const end = s_ + len_;
    const StopBytes& stops = kQuietStops.stops[static_cast<std::size_t>(kind)];
    if (stops.count != 0 && quiet[*p]) {
        p = FindStop(p, end, stops, kNotQuiet.table[static_cast<std::size_t>(kind)].data());
    } else {
        while (p != end && quiet[*p])
            ++p;
    }
    const auto q = static_cast<std::size_t>(p - s_);
    if (q == pos_)
        return;
    if (!IsSpaceEquivalent(state_)) {
        std::size_t last = q;
        while (last > pos_ && Has(s_[last - 1], kSpace))
            --last;
        if (last > pos_) {
            const unsigned char b = s_[last - 1];
            chPrevNonWhite_ = b < 0x80 ? b : 0x80;
            ++visibleChars_;
        }
    }
    // Any character from 0x80 on stands for the one before: the lexer only
    // ever compares it with ASCII.
    const unsigned char before = s_[q - 1];
    chPrev_ = before < 0x80 ? before : 0x80;
    pos_ = q;
    ch_ = Decode(q, width_);
    GetNextChar();
}

void Lexer::Advance()
{
    Forward();
    if (stepByStep_)
        return;
    for (;;) {
        SkipQuiet();
        if (atLineStart_ || pos_ >= len_ || !(ch_ == ' ' || ch_ == '\t' || ch_ == '\v' || ch_ == '\f'))
            return;
        // A blank ends a name, a number or an operator and starts nothing:
        // the loop's step for it, then the blanks after it.
        switch (state_) {
        case kOperator:
        case kNumber:
        case kUserLiteral:
            SetState(kDefault);
            break;
        case kIdentifier:
            NameEnds();
            break;
        default:
            return;
        }
    }
}

void Lexer::NameEnds()
{
    // The name as the lexer copies it: at most 999 bytes, up to a NUL.
    const std::size_t copied = std::min<std::size_t>(pos_ - startSeg_, 999);
    const auto* name = reinterpret_cast<const char*>(s_ + startSeg_);
    std::size_t length = 0;
    while (length < copied && name[length] != 0)
        ++length;
    if (ReservedWords().Contains(std::string_view(name, length)))
        ChangeState(kWord);
    const bool literalString = ch_ == '"';
    if (!literalString && ch_ != '\'') {
        SetState(kDefault);
        return;
    }
    std::size_t prefix = length;
    const bool raw = literalString && chPrev_ == 'R' && !Has(chNext_, kInvalidRawFirst);
    if (raw)
        prefix = prefix == 0 ? SIZE_MAX : prefix - 1;
    const bool valid = prefix == 0 || (prefix == 1 && (name[0] == 'L' || name[0] == 'u' || name[0] == 'U')) ||
                       (prefix == 2 && literalString && name[0] == 'u' && name[1] == '8');
    if (!valid) {
        SetState(kDefault);
    } else if (!literalString) {
        ChangeState(kCharacter);
    } else if (raw) {
        // The prefix is styled as the raw string; the quote then starts it.
        ChangeState(kStringRaw);
        SetState(kDefault);
    } else {
        ChangeState(kString);
    }
}

void Lexer::StartPreprocessor()
{
    SetState(kPreprocessor);
    do {
        Forward();
    } while ((ch_ == ' ' || ch_ == '\t') && pos_ < len_ + 1);
    if (atLineEnd_)
        SetState(kDefault);
    else if (Match(std::string_view("include")))
        isIncludePreprocessor_ = true;
}

// What may start at a character in the default state, by its first byte.
enum Start : unsigned char {
    kStartNothing,
    kStartAt,         // @"verbatim" or a name
    kStartDigit,
    kStartDot,        // a number or an operator
    kStartName,
    kStartSlash,      // a comment, a regular expression or an operator
    kStartQuote,
    kStartAngle,      // a string after #include, else an operator
    kStartApostrophe,
    kStartHash,
    kStartOperator,
};

struct StartTable {
    std::array<Start, 256> start{};
    constexpr StartTable()
    {
        for (int b = 0; b < 256; ++b) {
            const bool alpha = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
            if (alpha || b == '_' || b == '$' || b >= 0x80)
                start[b] = kStartName;
            else if (b >= '0' && b <= '9')
                start[b] = kStartDigit;
        }
        for (const char c : std::string_view("%^&*()-+=|{}[]:;>,?!~"))
            start[static_cast<unsigned char>(c)] = kStartOperator;
        start['@'] = kStartAt;
        start['.'] = kStartDot;
        start['/'] = kStartSlash;
        start['"'] = kStartQuote;
        start['<'] = kStartAngle;
        start['\''] = kStartApostrophe;
        start['#'] = kStartHash;
    }
};

constexpr StartTable kStarts;

void Lexer::StartToken()
{
    const Start start = ch_ < 0x80 ? kStarts.start[static_cast<std::size_t>(ch_)] : kStartName;
    switch (start) {
    case kStartNothing:
        return;
    case kStartAt:
        if (chNext_ == '"') {
            SetState(kVerbatim);
            Forward();
        } else if (!atLineEnd_) {
            SetState(kIdentifier);
        }
        return;
    case kStartDigit:
        SetState(kNumber);
        return;
    case kStartDot:
        SetState(IsDigit(chNext_) ? kNumber : kOperator);
        return;
    case kStartName:
        if (!atLineEnd_)
            SetState(kIdentifier);
        return;
    case kStartSlash:
        if (chNext_ == '*') {
            const unsigned char third = At(pos_ + 2);
            SetState(third == '*' || third == '!' ? kCommentDoc : kComment);
            Forward(); // the "*" cannot end the comment
        } else if (chNext_ == '/') {
            const unsigned char third = At(pos_ + 2);
            SetState((third == '/' && At(pos_ + 3) != '/') || third == '!' ? kCommentLineDoc : kCommentLine);
        } else if ((Has(chPrevNonWhite_, kBeforeRegex) || FollowsReturnKeyword()) &&
                   (!(chPrevNonWhite_ == '+' || chPrevNonWhite_ == '-') || !FollowsPostfixOperator())) {
            SetState(kRegex);
            inRegexRange_ = false;
        } else {
            SetState(kOperator);
        }
        return;
    case kStartQuote:
        if (chPrev_ == 'R' && pos_ > 0 && StyleBefore(pos_ - 1) == kStringRaw) {
            // R"delimiter( ... )delimiter": the delimiter runs up to "(",
            // or to the end of the text.
            SetState(kStringRaw);
            const void* paren = std::memchr(s_ + pos_ + 1, '(', len_ - (pos_ + 1));
            rawStart_ = pos_ + 1;
            rawDelimiter_ = (paren ? static_cast<const unsigned char*>(paren) - s_ : len_) - rawStart_;
        } else {
            SetState(kString);
        }
        isIncludePreprocessor_ = false;
        return;
    case kStartAngle:
        SetState(isIncludePreprocessor_ ? kString : kOperator);
        return;
    case kStartApostrophe:
        SetState(kCharacter);
        return;
    case kStartHash:
        if (visibleChars_ == 0)
            StartPreprocessor();
        return;
    case kStartOperator:
        SetState(kOperator);
        return;
    }
}

// The raw string's terminator ")delimiter\"" matched as the lexer matches it:
// as a C string, so only up to a NUL in the delimiter.
bool Lexer::MatchRawTerminator() const
{
    if (ch_ != ')')
        return false;
    const std::size_t size = rawDelimiter_ + 2;
    auto byte = [this](std::size_t i) -> unsigned char { return i <= rawDelimiter_ ? s_[rawStart_ + i - 1] : '"'; };
    if (byte(1) == 0)
        return true;
    if (chNext_ != byte(1))
        return false;
    for (std::size_t n = 2; n < size; ++n) {
        const unsigned char want = byte(n);
        if (want == 0)
            return true;
        if (want != At(pos_ + n))
            return false;
    }
    return true;
}

// One step of the lexer's loop in each state, at the current character.

void Lexer::InNumber()
{
    if (ch_ == '_') {
        ChangeState(kUserLiteral);
    } else if (!(Has(ch_, kWordChar) || ch_ == '\'' ||
                 ((ch_ == '+' || ch_ == '-') && (chPrev_ == 'e' || chPrev_ == 'E' || chPrev_ == 'p' || chPrev_ == 'P')))) {
        SetState(kDefault);
    }
}

void Lexer::InUserLiteral()
{
    if (!Has(ch_, kWordChar))
        SetState(kDefault);
}

void Lexer::InIdentifier()
{
    if (atLineStart_ || atLineEnd_ || !Has(ch_, kWordChar) || ch_ == '.')
        NameEnds();
}

void Lexer::InPreprocessor()
{
    if (isStringInPreprocessor_ && (Match('>') || Match('"') || atLineEnd_)) {
        isStringInPreprocessor_ = false;
    } else if (!isStringInPreprocessor_) {
        if ((isIncludePreprocessor_ && Match('<')) || Match('"')) {
            isStringInPreprocessor_ = true;
        } else if (Match('/', '*')) {
            if (Match(std::string_view("/**")) || Match(std::string_view("/*!")))
                SetState(kPreprocessorCommentDoc);
            else
                SetState(kPreprocessorComment);
            Forward();
        } else if (Match('/', '/')) {
            SetState(kDefault);
        }
    }
}

// Whether the comment ends here; the loop then goes on from the character
// after it without the rest of its step.
bool Lexer::InPreprocessorCommentEnds()
{
    if (!Match('*', '/'))
        return false;
    Forward();
    ForwardSetState(kPreprocessor);
    return true;
}

void Lexer::InComment()
{
    if (Match('*', '/')) {
        Forward();
        ForwardSetState(kDefault);
    }
}

void Lexer::InCommentDoc()
{
    if (Match('*', '/')) {
        Forward();
        ForwardSetState(kDefault);
    } else if (ch_ == '@' || ch_ == '\\') {
        if ((Has(chPrev_, kSpace) || chPrev_ == '*') && !Has(chNext_, kSpace)) {
            styleBeforeDocKeyword_ = kCommentDoc;
            SetState(kCommentDocKeyword);
        }
    }
}

void Lexer::InCommentLine()
{
    if (atLineStart_ && !continuationLine_)
        SetState(kDefault);
}

void Lexer::InCommentLineDoc()
{
    if (atLineStart_ && !continuationLine_) {
        SetState(kDefault);
    } else if (ch_ == '@' || ch_ == '\\') {
        if ((Has(chPrev_, kSpace) || chPrev_ == '/' || chPrev_ == '!') && !Has(chNext_, kSpace)) {
            styleBeforeDocKeyword_ = kCommentLineDoc;
            SetState(kCommentDocKeyword);
        }
    }
}

void Lexer::InCommentDocKeyword()
{
    if (styleBeforeDocKeyword_ == kCommentDoc && Match('*', '/')) {
        ChangeState(kCommentDocKeywordError);
        Forward();
        ForwardSetState(kDefault);
        seenDocKeyBrace_ = false;
    } else if (ch_ == '[' || ch_ == '{') {
        seenDocKeyBrace_ = true;
    } else if (!Has(ch_, kDoxygen) && !(seenDocKeyBrace_ && (ch_ == ',' || ch_ == '.'))) {
        SetState(styleBeforeDocKeyword_);
        seenDocKeyBrace_ = false;
    }
}

void Lexer::InString()
{
    if (atLineEnd_) {
        ChangeState(kStringEol);
    } else if (isIncludePreprocessor_) {
        if (ch_ == '>') {
            ForwardSetState(kDefault);
            isIncludePreprocessor_ = false;
        }
    } else if (ch_ == '\\') {
        Forward();
    } else if (ch_ == '"') {
        if (chNext_ == '_')
            ChangeState(kUserLiteral);
        else
            ForwardSetState(kDefault);
    }
}

void Lexer::InStringRaw()
{
    if (MatchRawTerminator()) {
        // As many characters as the terminator has bytes.
        for (std::size_t n = rawDelimiter_ + 2; n != 0; --n)
            Forward();
        SetState(kDefault);
    }
}

void Lexer::InCharacter()
{
    if (atLineEnd_) {
        ChangeState(kStringEol);
    } else if (ch_ == '\\') {
        if (chNext_ == '"' || chNext_ == '\'' || chNext_ == '\\')
            Forward();
    } else if (ch_ == '\'') {
        if (chNext_ == '_')
            ChangeState(kUserLiteral);
        else
            ForwardSetState(kDefault);
    }
}

void Lexer::InRegex()
{
    if (atLineStart_) {
        SetState(kDefault);
    } else if (!inRegexRange_ && ch_ == '/') {
        Forward();
        while (ch_ >= 'a' && ch_ <= 'z')
            Forward();
        SetState(kDefault);
    } else if (ch_ == '\\' && pos_ + 1 < lineEndNext_) {
        Forward();
    } else if (ch_ == '[') {
        inRegexRange_ = true;
    } else if (ch_ == ']') {
        inRegexRange_ = false;
    }
}

void Lexer::InStringEol()
{
    if (atLineStart_)
        SetState(kDefault);
}

void Lexer::InVerbatim()
{
    if (ch_ == '"') {
        if (chNext_ == '"')
            Forward();
        else
            ForwardSetState(kDefault);
    }
}

void Lexer::Run()
{
    cur_ = LineFrom(0);
    SetLineEndAt();
    aheadLine_ = 0;
    ahead_ = cur_;
    ch_ = Decode(0, width_);
    GetNextChar();
    lineEndNext_ = LineEndOf(0);

    while (pos_ < len_ + 1) {
        if (atLineStart_) {
            // A string going on after a line continuation keeps what it had
            // on the line before.
            if (state_ == kString || state_ == kCharacter)
                SetState(state_);
            if (state_ == kPreprocessor && !continuationLine_)
                SetState(kDefault);
            visibleChars_ = 0;
            isIncludePreprocessor_ = false;
            inRegexRange_ = false;
        }
        if (atLineEnd_) {
            ++lineCurrent_;
            lineEndNext_ = LineEndOf(lineCurrent_);
        }
        // A backslash before the line end joins the next line.
        if (ch_ == '\\' && pos_ + 1 >= lineEndNext_) {
            ++lineCurrent_;
            lineEndNext_ = LineEndOf(lineCurrent_);
            Forward();
            if (ch_ == '\r' && chNext_ == '\n')
                Forward();
            continuationLine_ = true;
            Forward();
            continue;
        }

        const bool atLineEndBeforeSwitch = atLineEnd_;
        switch (state_) {
        case kOperator:
            SetState(kDefault);
            break;
        case kNumber:
            InNumber();
            break;
        case kUserLiteral:
            InUserLiteral();
            break;
        case kIdentifier:
            InIdentifier();
            break;
        case kPreprocessor:
            InPreprocessor();
            break;
        case kPreprocessorComment:
        case kPreprocessorCommentDoc:
            if (InPreprocessorCommentEnds())
                continue;
            break;
        case kComment:
            InComment();
            break;
        case kCommentDoc:
            InCommentDoc();
            break;
        case kCommentLine:
            InCommentLine();
            break;
        case kCommentLineDoc:
            InCommentLineDoc();
            break;
        case kCommentDocKeyword:
            InCommentDocKeyword();
            break;
        case kString:
            InString();
            break;
        case kStringRaw:
            InStringRaw();
            break;
        case kCharacter:
            InCharacter();
            break;
        case kRegex:
            InRegex();
            break;
        case kStringEol:
            InStringEol();
            break;
        case kVerbatim:
            InVerbatim();
            break;
        default:
            break; // the default state: StartToken below
        }

        if (atLineEnd_ && !atLineEndBeforeSwitch) {
            ++lineCurrent_;
            lineEndNext_ = LineEndOf(lineCurrent_);
        }

        if (state_ == kDefault)
            StartToken();

        if (!Has(ch_, kSpace) && !IsSpaceEquivalent(state_)) {
            chPrevNonWhite_ = ch_;
            ++visibleChars_;
        }
        continuationLine_ = false;
        Advance();
    }
    ColourUpTo(std::min(pos_, len_), state_);
    if (runCount_ != 0)
        sink_.Runs(runs_.data(), runCount_);
    runCount_ = 0;
}

} // namespace

void StyleCppText(std::string_view text, CppRunSink& sink, CppStyling styling)
{
    Lexer lexer(text, sink, styling == CppStyling::StepByStep);
    lexer.Run();
}

bool IsCppReservedWord(std::string_view word)
{
    return ReservedWords().Contains(word);
}

std::string_view CppReservedWords()
{
    return kReservedWords;
}

} // namespace Routines
