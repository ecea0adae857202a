// The core's C/C++ styler (core/html/CppStyler.h) against the editor's own
// highlighter: an editor set up as Zevra's (ConfigureEditor) styles each
// text with QScintilla's lexer, and every byte must get the same look from
// the styler. Tricky snippets, a pupil-like program of a few hundred KB and
// thousands of random programs, the same ones on every run.

#include "core/html/CppStyler.h"
#include "ui/editor/EditorSetup.h"
#include "ui/editor/EditorStyles.h"
#include "ui/editor/EditorText.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QFile>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the editor draws for a style, as one comparable number.
std::uint32_t LookKey(int style)
{
    // The alpha byte is masked away and the colour fills the low 24 bits, so bold can take bit 24
    // and italic bit 25. Two keys are equal exactly when colour, bold and italic agree: bold pure
    // red gives 0x1FF0000, the same red in italic 0x2FF0000.
    const Ui::TextLook look = Ui::LookOfStyle(style);
    return (static_cast<std::uint32_t>(look.color.rgb()) & 0xFFFFFFu) | (look.bold ? 1u << 24 : 0u) |
           (look.italic ? 1u << 25 : 0u);
}

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N])
{
    // N counts the literal's closing NUL, which is cut off again: Bytes("a\0b") has N = 4 and
    // gives 3 bytes. The constructor that takes a pointer alone would stop at the first NUL and
    // lose the rest.
    return std::string(literal, N - 1);
}

// Turns the styler's runs back into one style per byte, the form in which the lexer's answer is
// read. A run carries only its end; it starts where the run before it ended, which is the current
// size of the vector.
class StyleCollector final : public Routines::CppRunSink {
public:
    // The vector outlives the call, so runs handed over in several batches join up, and both
    // checks also hold between the last run of one batch and the first of the next.
    void Runs(const Routines::CppStyleRun* runs, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i) {
            // An end equal to the size would be an empty run and a smaller one would go back over
            // styled bytes: with 3 bytes styled, the next end must be 4 or more.
            EXPECT_GT(runs[i].end, styles.size()) << "runs must move forward";
            // The first run has no neighbour, and a run that did not move forward has been
            // reported just above, so neither is compared.
            if (!styles.empty() && runs[i].end > styles.size())
                EXPECT_NE(styles.back(), runs[i].style) << "neighbouring runs of one style";
            // Only the added bytes take the run's style: ends 3 and 5 with styles 1 and 2 leave 1
            // 1 1 2 2.
            styles.resize(runs[i].end, runs[i].style);
        }
    }
    std::vector<unsigned char> styles;
};

std::vector<unsigned char> StylerStyles(const std::string& text, Routines::CppStyling styling)
{
    StyleCollector collector;
    Routines::StyleCppText(text, collector, styling);
    return collector.styles;
}

// Bytes as C string literal text, for failure messages.
std::string Shown(const std::string& text, std::size_t from, std::size_t to)
{
    // The end may lie past the text, since the loop also stops at the text's size. Difference
    // relies on this when it asks for the 40 bytes from a place near the end.
    std::string shown;
    for (std::size_t i = from; i < to && i < text.size(); ++i) {
        // Where char is signed, a Cyrillic byte would be negative, pass for a control character
        // and later give a negative index into the hex digits.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\\')
            shown += "\\\\";
        else if (c == '"')
            shown += "\\\"";
        else if (c < 0x20 || c >= 0x7f) {
            // Always two digits: 0xD0 has 13 in its high half and 0 in its low half and becomes
            // \xD0. When pasting this into a test, split the literal if a hex digit follows,
            // because a C++ hex escape takes in every digit after it.
            static const char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// Holds the real editor that gives the expected styles. A text goes through LexerStyles once and
// through the styler in both of its modes, and Difference compares what would be drawn rather than
// the style numbers, because the styler uses one number for several of the lexer's.
class CppStylerMatchesEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh editor. The lexer is its QObject child and is deleted with it, so
        // the plain pointer must not be deleted here nor used after the editor is gone.
        editor = std::make_unique<QsciScintilla>();
        lexer = new QsciLexerCPP(editor.get());
        Ui::ConfigureEditor(editor.get(), lexer);
        // Filled for all 256 values, so any style held in an unsigned char can index the table
        // without a range check.
        for (int style = 0; style < 256; ++style)
            looks[style] = LookKey(style);
    }

    // Returns the lexer's style for each byte, indexed like the text. This needs the editor to
    // hold exactly the bytes given, because its positions are used as indexes into the text.
    std::vector<unsigned char> LexerStyles(const std::string& text)
    {
        Ui::SetWholeText(editor.get(), text);
        // Scintilla styles text lazily, as it needs it for drawing. This styles from 0 to the end,
        // which -1 stands for, at once; otherwise bytes never drawn could be read back with no
        // style yet.
        editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
        // Scintilla writes a character and a style for each byte and closes with two NULs: "ab"
        // needs 2 * 2 + 2 = 6 bytes. A smaller buffer would be written past its end.
        std::string styled(2 * text.size() + 2, '\0');
        editor->SendScintilla(QsciScintilla::SCI_GETSTYLEDTEXT, 0UL, static_cast<long>(text.size()), styled.data());
        std::vector<unsigned char> styles(text.size());
        // The styles sit at the odd places: byte 0 has its style at 1, byte 1 at 3.
        for (std::size_t i = 0; i < text.size(); ++i)
            styles[i] = static_cast<unsigned char>(styled[2 * i + 1]);
        return styles;
    }

    // The first byte whose look differs in either styling, described; empty
    // when all agree.
    std::string Difference(const std::string& text)
    {
        // The editor's answer is the slow part to set up and does not depend on the styling mode,
        // so it is taken once and both modes are held against it.
        const std::vector<unsigned char> expected = LexerStyles(text);
        for (const auto styling : {Routines::CppStyling::Quick, Routines::CppStyling::StepByStep}) {
            const std::string difference = Difference(text, expected, StylerStyles(text, styling));
            // The first mode that differs ends the check, so a "quick" failure says nothing about
            // whether the step by step mode agrees.
            if (!difference.empty())
                return (styling == Routines::CppStyling::Quick ? "quick: " : "step by step: ") + difference;
        }
        return {};
    }

    std::string Difference(const std::string& text, const std::vector<unsigned char>& expected,
                           const std::vector<unsigned char>& actual)
    {
        // Must come before the loop, which reads a style for every byte of the text and would run
        // past the end of a shorter result.
        if (actual.size() != text.size())
            return "styled " + std::to_string(actual.size()) + " bytes of " + std::to_string(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A // comment may be CommentLine to the lexer and plain Comment to the styler; that
            // is no difference as long as both are drawn alike.
            if (looks[expected[i]] == looks[actual[i]])
                continue;
            // The index is unsigned, so subtracting 40 from 10 would wrap to a huge number; near
            // the start the excerpt begins at 0. At byte 100 the message shows bytes 60 to 99 as
            // "before" and 100 to 139 as "at".
            const std::size_t from = i < 40 ? 0 : i - 40;
            std::ostringstream out;
            // The styles are cast to int because a stream prints an unsigned char as a character,
            // not as a number.
            out << "byte " << i << " of " << text.size() << ": lexer style " << int(expected[i]) << ", styler style "
                << int(actual[i]) << "\n  before: \"" << Shown(text, from, i) << "\"\n  at:     \"" << Shown(text, i, i + 40)
                << "\"";
            // Short texts are shown whole, so that a failing random program can be copied into
            // TrickySnippets; the large ones would bury the message.
            if (text.size() <= 400)
                out << "\n  whole:  \"" << Shown(text, 0, text.size()) << "\"";
            return out.str();
        }
        return {};
    }

    std::unique_ptr<QsciScintilla> editor;
    QsciLexerCPP* lexer = nullptr;
    std::array<std::uint32_t, 256> looks{};
};

TEST_F(CppStylerMatchesEditorTest, ReservedWordsAreTheHighlightersFirstSet)
{
    // Compared as whole strings, so the order of the words and the blanks between them must match
    // as well. QScintilla numbers its keyword sets from 1.
    EXPECT_EQ(std::string(Routines::CppReservedWords()), std::string(lexer->keywords(1)));
    // The list follows the highlighter and not the current language, which is why nullptr is no
    // reserved word here. "Int" pins that case matters.
    EXPECT_TRUE(Routines::IsCppReservedWord("wchar_t"));
    EXPECT_FALSE(Routines::IsCppReservedWord("nullptr"));
    EXPECT_FALSE(Routines::IsCppReservedWord("Int"));
}

// Each look the styler gives stands for one kind, and the six are told apart.
TEST_F(CppStylerMatchesEditorTest, RepresentativeStylesHaveTheLooksOfTheirKinds)
{
    namespace S = Routines::CppLookStyle;
    // The first of each pair is the style that stands for the kind; the list after it holds lexer
    // styles that must be drawn the same. A change of the editor's colours that splits such a
    // group fails here, with the two style numbers, before it shows up as puzzling differences in
    // the other tests.
    const std::vector<std::pair<int, std::vector<int>>> kinds = {
        {S::Comment,
         {QsciLexerCPP::CommentLine, QsciLexerCPP::CommentDoc, QsciLexerCPP::CommentLineDoc, QsciLexerCPP::CommentDocKeyword,
          QsciLexerCPP::CommentDocKeywordError, QsciLexerCPP::PreProcessorComment, QsciLexerCPP::InactiveComment}},
        {S::Preprocessor, {QsciLexerCPP::InactivePreProcessor}},
        {S::ReservedWord, {QsciLexerCPP::InactiveKeyword}},
        {S::Number, {QsciLexerCPP::InactiveNumber}},
        {S::String,
         {QsciLexerCPP::SingleQuotedString, QsciLexerCPP::UnclosedString, QsciLexerCPP::VerbatimString, QsciLexerCPP::RawString,
          QsciLexerCPP::InactiveDoubleQuotedString}},
        {S::Plain,
         {QsciLexerCPP::Identifier, QsciLexerCPP::Operator, QsciLexerCPP::Regex, QsciLexerCPP::UserLiteral,
          QsciLexerCPP::InactiveDefault}},
    };
    for (const auto& [style, same] : kinds) {
        for (const int other : same)
            EXPECT_EQ(looks[style], looks[other]) << style << " and " << other;
        // Without this half the comparison by look could prove too little: if numbers and strings
        // were drawn alike, a styler that mixed them up would still pass every other test.
        for (const auto& [otherStyle, unused] : kinds) {
            if (otherStyle != style)
                EXPECT_NE(looks[style], looks[otherStyle]) << style << " and " << otherStyle;
        }
    }
}

TEST_F(CppStylerMatchesEditorTest, TrickySnippets)
{
    // The texts are std::string so that they can hold NUL bytes; a case with a NUL must go through
    // Bytes, or it would be cut short without any failure. The name serves only to tell the cases
    // apart in a message.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"reserved words and names", "int main() { return 0; }\nint_x intx xint for(;;) while do if else"},
        {"reserved word at the very end", "return"},
        {"reserved word before a line end", "int\r\nchar\rlong\n"},
        {"line comment", "a = 1; // comment int 5 \"x\"\nb = 2;"},
        {"line comment continued", "// one \\\n two\nthree"},
        {"line comment continued with CR LF", "// one \\\r\n two\r\nthree"},
        {"line comment continued with lone CR", "// one \\\r two\rthree"},
        {"block comment", "a /* b\n c */ d /*/ e */ f /**/ g /***/ h"},
        {"unclosed block comment", "a /* b\n c"},
        {"doc comments", "/** @param x \\brief y */ x; /*! z */ y; /// doc\nz; //! doc\nw; //// not doc\nv;"},
        {"doc keyword before the end", "/** @*/ int a; /** x @ */ int b; /**@x*/ int c;"},
        {"doc keyword continued", "/// @x\\\nint y\nint z"},
        {"doc keyword with braces", "/** @param[in,out] x {a.b} */ int q;"},
        {"preprocessor", "#include <stdio.h>\n#define X 1 // c\n  #  if X /* c */ > 0\nint a;\n#endif\n"},
        {"preprocessor continued", "#define M(a) \\\n  (a + 1) \\\r\n  * 2\nint m;"},
        {"preprocessor comment over lines", "#define X /* one\ntwo */ int y;\nint z;"},
        {"preprocessor doc comment", "#define X /** one */ 2\n#define Y /*! two */ 3\n"},
        {"preprocessor string hides comments", "#define S \"/* not */ // no\" after\n#include \"a//b.h\" // c\n"},
        {"preprocessor angle string", "#include <a/*b>/*c*/\n#include <x//y>\n#define L < /* c */\n"},
        {"preprocessor quote ended by >", "#define Q \">\" /* c */ \"x\n"},
        {"hash after code or comment", "int a; # not\n/* c */ # yes\n  \t# yes\nx # no\n"},
        {"bare hash", "#\nint a;\n#   \nint b\\\nc;\n# \\\nint d;\n"},
        {"hash followed at once", "#/* c */x\n#\"s\" /* d */\n#\\\nint e;\n"},
        {"strings", "s = \"a\\\"b\" + \"c\\\\\" + \"\" + \"d\";"},
        {"unclosed strings", "s = \"abc\nint x = 'q\nint y = \"\\\n continued\nz"},
        {"string continued", "s = \"one \\\r\ntwo\" int"},
        {"characters", "c = 'a' + '\\'' + '\\\\' + '\\n' + '\"' + 'ab';"},
        {"prefixed strings", "L\"a\" u\"b\" U\"c\" u8\"d\" x\"e\" u9\"f\" L'g' u'h' U'i' u8'j' Lu\"k\""},
        {"raw strings",
         "a = R\"(x \" y)\" int; b = R\"d(a)\" )d\" int; c = LR\"(q)\" u8R\"(w)\" uR\"(e)\" UR\"(r)\" xR\"(t)\" int;"},
        {"raw string over lines", "R\"--(one\n\"two\" /* three\n)--\" int end;"},
        {"raw string not raw", "R\" (x)\" R\")x\" R\"\\(x)\" R\"\n(x)\""},
        {"raw string unclosed", "R\"ab(xyz"},
        {"raw string without paren", "R\"abc def"},
        {"raw delimiter with a new line", "R\"a\nb(x)a\nb\" int y;\nint z;"},
        {"raw delimiter with Cyrillic", "R\"ж(x)ж\" int y; R\"aж(x)aж\" int z;"},
        {"raw delimiter with NUL", Bytes("R\"a\0b(x)a\0b\" int y; int z;")},
        {"verbatim", "s = @\"a \"\" b\nc\" int; @x @\"\" int"},
        {"user literals", "1_km 2.5_m \"abc\"_s 'x'_c 0x1F_u \"q\"s 12ms"},
        {"user literal after continuation", "x = 12\\\n_km;\ny = \"ab\\\n\"_s;"},
        {"numbers",
         "0 7 10 .5 5. 1e10 1E+5 1e-5 0x1F 0X1f 0b101 1'000'000 0x1p-3 0x1P+3 1.5f 10UL 3.14L 1.e5 .e5 a.5 1..2 5+5 5e+5e+5"},
        {"number then word", "123abc 1$ 1ж x1 _1"},
        {"regular expressions",
         "a = /re[/]x/g; b = (/x/); c = b / 2; return /x\\/y/i;\nx = y++ /z/; x = a+ /r/; x = a- /r/; z = !/q/.test(s);"},
        {"regular expression after return", "f() { return /a\"b/; }\n  return  /c/; xreturn /d/; returnx /e/;"},
        {"regular expression over the line end", "x = /abc\nint y = \"s\";"},
        {"postfix look back", "a++ / b; c-- / d; e+-/f/; g -- x / h; +/i/; -/j/;"},
        {"postfix look back over a comment", "x = a+ /* - */ /k/; y = b- /* -- */ /l/;"},
        {"dollars and at", "$x = 1; a$b = 2; @interface q; int$ if$"},
        {"names with Cyrillic", "int переменная = 5; // комментарий\nauto длина_строки = \"строка\"; while x"},
        {"Cyrillic before quotes", "ж\"s\" ж'c' жR\"(r)\""},
        {"malformed UTF-8", "int \xD0 x; \x80\xBF int \xFF\xFE if \xC0\xAF for \xE0\x80\x80 int \xED\xA0\x80 do \xF5 x"},
        {"non-characters", "int \xEF\xBF\xBE x \xEF\xBF\xBF y \xEF\xB7\x90 z \xF0\x9F\xBF\xBF w \xF4\x90\x80\x80 v"},
        {"truncated sequences at the end", "int x \xE2\x82"},
        {"four-byte characters", "int \xF0\x9F\x98\x80 = 1; \"\xF0\x9F\x98\x80\" /* \xF0\x9F\x98\x80 */"},
        {"NUL bytes", Bytes("int\0x = 1;\0// c\0d\n\"s\0t\" 'a\0' #\0 x\nfor\0")},
        {"Unicode separators are no line ends", "// a\xE2\x80\xA8 int b\n// c\xC2\x85 int d\nint e;"},
        {"lone CR line ends", "#define A 1\rint a; // c\rint b; \"s\rint c;"},
        {"mixed line ends", "a\r\n\r\nb\n\rc\r\r\nd // x\r\n# y\n\r# z\r"},
        {"backslash at the very end", "int a; \\"},
        {"backslash in code", "int a \\ b; x\\y \\\\\nint c;"},
        {"backslash before line end in a character", "'\\\nx' int"},
        {"escaped line end inside a string and a comment", "\"a\\\n\" int /* \\\n */ int"},
        {"operators", "a+=b-c*d/e%f^g&h|i~j!k<l>m?n:o;p,q.r(s)[t]{u}"},
        {"slash after a name or number", "a / b; 5 / 2; (a) / b; a[1] / 2; x = a /b/ c;"},
        {"if zero region", "#if 0\nint a = 12\\\n_x;\n#else\nint b;\n#endif\n"},
        {"conditions with macros",
         "#define A 1\n#define F(x) (x + 1)\n#if F(A) > 1 && !defined(B)\nint a = 1\\\n_x;\n#else\nint b = 2\\\n_y;\n#endif\n"
         "#undef A\n#ifdef A\nint c = 3\\\n_z;\n#elif defined A || (2 * 3 == 6)\nint d = 4\\\n_w;\n#endif\n"
         "#ifndef A\n# if 0\nint e = 5\\\n_v;\n# endif\n#endif\n"},
    };
    // EXPECT lets the remaining cases run after one fails, so a single run shows every snippet
    // that a change to the styler has broken.
    for (const auto& [name, text] : cases)
        EXPECT_EQ(Difference(text), "") << name;
}

// The same kind of program as bench/generate-source.py writes: functions,
// loops and output lines with Russian comments and strings, CR LF.
std::string PupilProgram(std::size_t bytes)
{
    static const std::vector<std::string> words = {
        "число",    "сумма",   "ответ",   "ввод",     "вывод",    "массив",   "строка",  "счётчик", "результат",
        "значение", "программа", "ученик", "задача",   "пример",   "проверка", "длина",   "ширина",  "высота",
        "площадь",  "минимум", "максимум", "среднее", "остаток",  "делитель", "квадрат", "куб",     "корень"};
    static const std::vector<std::string> names = {"a", "b",   "c",     "i",     "j",      "k",     "n",    "m",    "x",
                                                   "y", "sum", "count", "total", "value", "result", "index", "left", "right"};
    // The standard fixes the numbers mt19937 gives for a start value, while the results of its
    // distributions may differ between libraries. That is why the picks below use a plain
    // remainder.
    std::mt19937 random(20261221);
    auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    // Both ends are included: number(2, 9) adds a remainder of 0 to 7 to 2. The high end must not
    // be below the low one.
    auto number = [&random](int low, int high) { return std::to_string(low + static_cast<int>(random() % (high - low + 1))); };
    auto phrase = [&](int low, int high) {
        std::string text;
        // number returns text, ready for the program's lines, so the count is turned back into an
        // int here.
        const int count = std::stoi(number(low, high));
        for (int i = 0; i < count; ++i)
            text += (i ? " " : "") + pick(words);
        return text;
    };
    std::string text = "#include <iostream>\r\n#include <cstdio>\r\nusing namespace std;\r\n\r\n";
    // The size is looked at between functions, so the result ends with a whole function and
    // exceeds the wanted size by less than one.
    for (int task = 1; text.size() < bytes; ++task) {
        // One name is picked per function and used in its parameter, condition, output and return.
        // The task number goes into the names, as in "int task7(int sum, int limit)".
        const std::string var = pick(names);
        const std::string n = std::to_string(task);
        // The elements of a braced list in a range-for must all have one type. Lines made by + are
        // std::string, so the fixed ones are wrapped to match; a bare literal among them would not
        // compile.
        for (const std::string& line : {
                 "// " + phrase(4, 9) + ".",
                 "int task" + n + "(int " + var + ", int limit)",
                 std::string("{"),
                 "    int " + pick(names) + "_" + n + " = " + number(0, 999) + "; // " + phrase(2, 5),
                 std::string("    for (int i = 0; i < limit; ++i) {"),
                 "        if (" + var + " % " + number(2, 9) + " == 0)",
                 "            cout << \"" + phrase(2, 6) + ": \" << " + var + " << endl;",
                 std::string("        else"),
                 "            " + var + " += i * " + number(1, 50) + ";",
                 std::string("    }"),
                 "    /* " + phrase(5, 12) + " */",
                 "    printf(\"%d " + phrase(1, 4) + "\\n\", " + var + ");",
                 "    return " + var + ";",
                 std::string("}"),
                 std::string(),
             })
            text += line + "\r\n";
    }
    return text;
}

TEST_F(CppStylerMatchesEditorTest, PupilProgramOfAFewHundredKilobytes)
{
    // At least 307200 bytes, long enough for an error in state carried over many lines to show
    // itself.
    const std::string text = PupilProgram(300 * 1024);
    EXPECT_EQ(Difference(text), "");
}

// Short programs of C/C++ fragments that meet in every order.
class TokenSoup {
public:
    // The same start gives the same programs on every run.
    explicit TokenSoup(std::uint32_t start) : random_(start) {}

    std::string Program(int maxFragments)
    {
        // Many fragments are halves on purpose: "/" then "*" opens a comment, "\xD0" then "\x80"
        // joins into one valid two-byte character, and a lone quote may close far away or never.
        // The NUL is built with a count, since a "\0" literal would become an empty string.
        static const std::vector<std::string> fragments = {
            "\"", "'", "/", "*", "\\", "#", "\n", "\r", "\r\n", " ", "  ", "\t", "0", "1", "9", "e", "E", "x", "p", "P",
            "+", "-", ".", "R\"", "R", "u8", "u", "U", "L", "@", "_", "$", "(", ")", "<", ">", "=", "!", ",", ";", "[", "]",
            "{", "}", "|", "~", "?", ":", "%", "^", "&", "++", "--", "return", "int", "if", "for", "include", "define",
            "/*", "*/", "//", "///", "//!", "/**", "/*!", "@param", "\\n", "\\\"", "\\\n", "\\\r\n", "R\"x(", ")x\"",
            "R\"(", ")\"", "a", "b", "abc", "Привет", "й", "\xD0", "\x80", "\xFF", "\xEF\xBF\xBE", std::string(1, '\0'),
            "0x1F", "1'000", "1e+5", "_km", "\"_s", "'_c", "#if 0\n", "#else\n", "#endif\n", "#define X\n", "#ifdef X\n",
            "#elif 1\n", "#undef X\n", "\xE2\x80\xA8", "\xC2\x85", "ж\"", "@\"", "\"\"", "''", "/re/g",
        };
        std::string text;
        // From 1 to maxFragments, so never an empty program: with 30, the remainder is 0 to 29.
        // maxFragments must be above zero.
        const int count = 1 + static_cast<int>(random_() % static_cast<std::uint32_t>(maxFragments));
        for (int i = 0; i < count; ++i)
            text += fragments[random_() % fragments.size()];
        return text;
    }

private:
    // Every draw moves the generator on, so a program depends on all those drawn before it. Adding
    // a fragment or changing a limit replaces the whole sequence, and an earlier failure's program
    // number then names another text.
    std::mt19937 random_;
};

TEST_F(CppStylerMatchesEditorTest, RandomProgramsOneByOne)
{
    TokenSoup soup(12345);
    int failures = 0;
    // Stops after five failures, since one mistake in the styler tends to break thousands of
    // programs in the same way.
    for (int i = 0; i < 20000 && failures < 5; ++i) {
        const std::string text = soup.Program(30);
        const std::string difference = Difference(text);
        if (!difference.empty()) {
            // To get program i again, draw i + 1 programs from the same start with the same limit.
            // ADD_FAILURE does not leave the test, so the count above decides when to stop.
            ADD_FAILURE() << "program " << i << ": " << difference;
            ++failures;
        }
    }
}

TEST_F(CppStylerMatchesEditorTest, RandomProgramsInOneText)
{
    // Here up to 500 * 60 = 30000 fragments share one text, so a comment, raw string or #if left
    // open by one program reaches into the next. The short programs above cannot show such
    // long-range effects.
    TokenSoup soup(54321);
    for (int round = 0; round < 20; ++round) {
        std::string text;
        for (int i = 0; i < 500; ++i)
            text += soup.Program(60);
        const std::string difference = Difference(text);
        // ASSERT ends the test at the first bad round.
        ASSERT_EQ(difference, "") << "round " << round;
    }
}

// Real sources: the stored CP866 document and two of Zevra's own C++ files
// (a lexer and an exporter, full of quotes, escapes and directives), or any
// file named by ZEVRA_STYLER_FILE instead (a file to check by hand, such as
// the benchmark's generated sources), each compared as its bytes.
TEST_F(CppStylerMatchesEditorTest, RealSourceFiles)
{
    std::vector<QString> paths;
    // A file named in the environment replaces the built-in list, so the stored sources are not
    // compared in that run.
    if (const char* path = std::getenv("ZEVRA_STYLER_FILE"))
        paths.push_back(QString::fromLocal8Bit(path));
    else
        for (const char* relative : {"/documents/cyrillic_cp866.cpp", "/../../core/html/CppStyler.cpp", "/../../ui/editor/HtmlExporter.cpp"})
            paths.push_back(QString::fromUtf8(ZEVRA_FIXTURES_DIR) + QString::fromLatin1(relative));
    for (const QString& path : paths) {
        QFile file(path);
        // A file that cannot be opened must fail here: read as empty, it would agree with the
        // editor and pass unnoticed.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(Difference(bytes.toStdString()), "") << path.toStdString();
    }
}

} // namespace
