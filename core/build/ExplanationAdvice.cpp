/*
 * Turns a compiler message that has already been matched to an id, with the texts captured from
 * it, into Russian advice that fits the pupil's own program. ReadingAdvice is the entry: it picks
 * a branch by id and passes names, headers and missing semicolons to NameAdvice, HeaderAdvice and
 * SemicolonAdvice, while smaller cases are settled in place. ExplanationContext goes through all
 * of them; its source may be absent, so what depends on the pupil's lines is asked only after
 * Known or an equal test. An Advice carries the text and sometimes a cause, a short key such as
 * "include:cmath" that names what is wrong apart from the wording. Nothing is kept between calls
 * except constant word lists.
 */
#include "core/build/ExplanationAdvice.h"

#include "core/build/NameSuggestions.h"
#include "core/text/Utf8Encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace Routines {
namespace {

// Counted in bytes, not letters: a name in Russian letters takes two bytes each in UTF-8, so 40
// bytes hold 20 of them.
constexpr std::size_t kLongestQuotedName = 40;

// substr clamps the length to what the text has, so a text shorter than the prefix just compares
// unequal. An empty prefix matches everything.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The size test must come first: with a suffix longer than the text the unsigned subtraction would
// wrap to a huge position and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// True when the program's text is at hand and the message names a line in it. The pointer is
// tested first, so callers may dereference context.source once this has said yes.
bool Known(const ExplanationContext& context)
{
    return context.source != nullptr && context.source->known && context.line > 0;
}

// The text around the error's column. When the line or the column is missing, the place keeps its
// default state, so a caller that needs the difference between "nothing stands before" and "not
// known" has to look at place.known.
WordPlace PlaceOf(const ExplanationContext& context)
{
    WordPlace place;
    if (!Known(context) || context.column <= 0)
        return place;
    place.known = true;
    place.before = BeforeColumn(*context.source, context.line, context.column);
    place.after = AfterWordAt(*context.source, context.line, context.column);
    return place;
}

// Empty when the line is not known, so searches in it simply find nothing.
std::string_view Line(const ExplanationContext& context)
{
    return Known(context) ? CodeLine(*context.source, context.line) : std::string_view();
}

// "\U0000043e" and "\u043e" turned into the letters they stand for.
std::string WithoutUniversalNames(std::string_view text)
{
    // Whatever does not form a complete, valid escape is copied through byte by byte, so ordinary
    // names come out unchanged.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t digits = i + 1 < text.size() && text[i] == '\\' ? (text[i + 1] == 'U' ? 8 : text[i + 1] == 'u' ? 4 : 0) : 0;
        if (digits != 0 && i + 2 + digits <= text.size() &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i + 2),
                        text.begin() + static_cast<std::ptrdiff_t>(i + 2 + digits),
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
            // stoul cannot throw here: the digits have just been checked, and eight of them at
            // most fit 32 bits.
            const std::uint32_t code = static_cast<std::uint32_t>(std::stoul(std::string(text.substr(i + 2, digits)), nullptr, 16));
            // Zero, the surrogates and numbers past 0x10FFFF are not characters that UTF-8 can
            // carry; such an escape stays in the text as it was written.
            if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                AppendUtf8(out, static_cast<char32_t>(code));
                i += 1 + digits;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// True for names such as "Main" and "main", which differ in letter case and nothing else; equal
// names give false. The size test keeps std::equal from running past the end of b. The comparison
// goes byte by byte, so it is meant for Latin names.
bool CaseOnly(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && a != b &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The sentence about letter case is added only when case is the whole difference, since otherwise
// the pupil would look for the wrong mistake.
std::string DidYouMean(std::string_view name, const std::string& meant)
{
    std::string text = "Может быть, вы имели в виду «" + meant + "»?";
    if (CaseOnly(name, meant))
        text += " Большие и маленькие буквы в именах различаются.";
    return text;
}

// Whether the program already includes a header that gives this name. A C document is asked about
// the C header alone; a C++ one may have the name from its C++ header, from the C header or from
// any header listed in alsoIn.
bool HeaderPresent(const SourceFacts& facts, const StandardName& standard, bool cDocument)
{
    // This header brings in the whole C++ library, so in C++ it settles the question at once; in a
    // C document it does not count as giving the name.
    if (HasInclude(facts, "bits/stdc++.h"))
        return !cDocument;
    if (cDocument)
        return standard.cHeader != nullptr && HasInclude(facts, standard.cHeader);
    if (standard.header != nullptr && HasInclude(facts, standard.header))
        return true;
    if (standard.cHeader != nullptr && HasInclude(facts, standard.cHeader))
        return true;
    // alsoIn holds header names separated by single blanks. Each turn tests the part before the
    // first blank, then drops that part and the blank; the last name has no blank after it and
    // ends the loop.
    std::string_view also = standard.alsoIn;
    while (!also.empty()) {
        const std::size_t blank = also.find(' ');
        if (HasInclude(facts, also.substr(0, blank)))
            return true;
        if (blank == std::string_view::npos)
            break;
        also.remove_prefix(blank + 1);
    }
    return false;
}

// A standard name that the compiler did not find, qualified says that the
// line writes std:: in front.
Advice StandardNameAdvice(const StandardName& standard, const ExplanationContext& context, bool qualified)
{
    const std::string name = standard.name;
    Advice advice;
    const bool c = context.cDocument;
    // A name without a C header cannot be had in a C program by any #include, so the advice is to
    // change the language and not to add a line.
    if (c && standard.cHeader == nullptr) {
        advice.text = "«" + name + "» есть только в C++, а это программа на C. Сохраните её как .cpp («Файл» → "
                      "«Сохранить Как») и отметьте «C++» на панели кнопок.";
        advice.cause = "c-program";
        return advice;
    }
    const char* header = c ? standard.cHeader : standard.header;
    // An empty text tells the caller that nothing is known to say, and it goes on to its other
    // guesses.
    if (header == nullptr)
        return advice;
    const std::string include = std::string("#include <") + header + ">";
    if (!Known(context)) {
        // The program is not at hand: say what the name needs, not what to add.
        advice.text = "Для «" + name + "» нужна строка " + include +
                      (standard.inStd && !c && !qualified ? " и using namespace std; (или std::" + name + ")" : "") +
                      ": проверьте, что это есть в начале программы.";
        advice.cause = std::string("include:") + header;
        return advice;
    }
    const SourceFacts& facts = *context.source;
    const bool present = HeaderPresent(facts, standard, c);
    // The std:: part is asked for only when the name lives in std, the document is C++ and the
    // line does not write std:: already.
    const bool needsStd = standard.inStd && !c && !qualified;
    // A using line helps only from where it stands downwards, so it must not be below the error. A
    // usingStdLine of 0 means that the program has none.
    const bool usingAbove = facts.usingStdLine > 0 && facts.usingStdLine <= context.line;
    // A missing header is reported before a missing using line. Both are named in one sentence
    // when the program has no using line at all; if one stands anywhere, even too low, only the
    // #include is asked for here.
    if (!present) {
        advice.text = needsStd && facts.usingStdLine == 0
                          ? "Для «" + name + "» нужны строки " + include + " и using namespace std; в начале программы."
                          : "Для «" + name + "» нужна строка " + include + " в начале программы.";
        advice.cause = std::string("include:") + header;
        return advice;
    }
    // Header and std:: are both in order, so the name itself is not what is missing. The cause
    // stays empty on purpose: NameAdvice reads that as the sign that a command may be standing
    // outside a function.
    if (!needsStd || usingAbove) {
        advice.text = "Проверьте написание этой строки и строк #include в начале программы.";
        return advice;
    }
    // Reached only when the header is there and the using line is below the error: moving the line
    // is enough, and a second one would be needless.
    if (facts.usingStdLine > context.line) {
        advice.text = "Строка using namespace std; стоит ниже, в строке " + std::to_string(facts.usingStdLine) +
                      ": перенесите её в начало, сразу за строки #include.";
        advice.cause = "using-std";
        return advice;
    }
    advice.text = "«" + name + "» — имя из стандартной библиотеки: добавьте после строк #include строку using namespace "
                  "std; или пишите std::" + name + ".";
    advice.cause = "using-std";
    return advice;
}

// What the compiler said about the name. NotAType opens the "command outside a function" advice
// and the remark about types, and stops the search for a declaration; Unknown changes only the
// last, most general sentence.
enum class NameProblem {
    Undeclared, // was not declared / undeclared
    NotAType,   // does not name a type / unknown type name
    Unknown,    // has not been declared: often a type in a function's heading
};

// A word that is not a type of the program stands where a type belongs:
// a command outside every function.
bool IsCommandWord(std::string_view name)
{
    // A name of the library is judged by its shape, so a type such as string is no command while a
    // function or an object is. The few language words that begin a command are listed by hand.
    const StandardName* standard = FindStandardName(name);
    if (standard != nullptr)
        return standard->shape != WordShape::Type;
    return name == "return" || name == "if" || name == "for" || name == "while" || name == "else";
}

// Tries explanations one after another and returns the first that fits: Russian letters in the
// name, a standard name without its header or std::, the compiler's own suggestion, two words run
// together, a close known word, a close word of the program, and last where the name is declared.
// The order matters, because later steps are weaker guesses or rely on what the earlier ones have
// excluded.
Advice NameAdvice(std::string_view printedName, std::string_view printedSuggestion, NameProblem problem,
                  const ExplanationContext& context)
{
    // Outside a UTF-8 locale gcc writes letters beyond ASCII as \U0000043e.
    const std::string decodedName = WithoutUniversalNames(printedName);
    const std::string decodedSuggestion = WithoutUniversalNames(printedSuggestion);
    // Both views point into the decoded strings above, which must therefore live as long as the
    // views do.
    const std::string_view name = decodedName;
    const std::string_view compilerSuggestion = decodedSuggestion;
    Advice advice;
    const std::string quoted = QuotedName(name);
    const WordPlace place = PlaceOf(context);
    const bool known = Known(context);
    static const std::vector<std::string> none;
    // Without a source the list is the empty one, so inProgram answers false for every word
    // instead of needing its own test.
    const std::vector<std::string>& words = known ? CodeWords(*context.source) : none;
    const auto inProgram = [&](std::string_view word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };

    // Every path in this block returns, so the steps below deal only with names free of such
    // letters.
    if (HasNonLatin(name)) {
        const std::string latin = LatinLookalike(name);
        // The Latin twin is offered only if it is a word that means something here: a library
        // name, a keyword or a word the program uses. Otherwise the advice would send the pupil to
        // retype a name that is not declared either.
        if (!latin.empty() && (FindStandardName(latin) != nullptr || IsPupilKeyword(latin) || inProgram(latin))) {
            advice.text = "В слове «" + quoted + "» есть русские буквы, похожие на латинские. Наберите его заново в "
                          "английской раскладке: «" + latin + "».";
            return advice;
        }
        if (!compilerSuggestion.empty() && inProgram(compilerSuggestion)) {
            advice.text = "Может быть, вы имели в виду «" + std::string(compilerSuggestion) +
                          "»? И пишите имена латинскими буквами: русские буквы в именах понимает не каждый компилятор.";
            return advice;
        }
        advice.text = "Имена пишут латинскими буквами (a–z), цифрами и знаком «_». Русские буквы годятся только "
                      "внутри кавычек.";
        return advice;
    }

    // Clearing the pointer makes the name an ordinary one, open to the guesses below. An entry
    // with no header at all has no #include to recommend.
    const StandardName* standard = FindStandardName(name);
    if (standard != nullptr && standard->header == nullptr && standard->cHeader == nullptr)
        standard = nullptr; // main
    // In a C document such an entry stays, since there the words do need the header that cHeader
    // names.
    if (standard != nullptr && !context.cDocument && standard->header == nullptr)
        standard = nullptr; // bool, true, false are C++'s own words
    // A library name standing where its shape does not fit is passed over: the pupil probably
    // means something else, and an #include would not cure the line.
    if (standard != nullptr && ShapeFits(standard->shape, place)) {
        Advice found = StandardNameAdvice(*standard, context, false);
        if (problem == NameProblem::NotAType && IsCommandWord(name) && found.cause.empty()) {
            // Its header and std:: are there: the command stands outside a function.
            found.text = "Эта команда стоит вне функции. Команды пишут внутри main, между «{» и «}»: проверьте, не "
                         "закрыла ли лишняя «}» функцию раньше времени.";
            found.cause = "outside-function";
        }
        if (!found.text.empty())
            return found;
    }
    // The compiler names the library's word itself. The 5 skips "std::", and the last argument is
    // false because the suggestion has the prefix while the pupil's line does not.
    if (StartsWith(compilerSuggestion, "std::")) {
        if (const StandardName* meant = FindStandardName(compilerSuggestion.substr(5)))
            return StandardNameAdvice(*meant, context, false);
    }
    // The compiler's own guess may be any name of its headers ("stdin" for
    // "strin"): taken when the program uses that name, or when the program
    // is not at hand to check.
    if (!compilerSuggestion.empty() && (inProgram(compilerSuggestion) || !known)) {
        advice.text = DidYouMean(name, std::string(compilerSuggestion));
        return advice;
    }
    // "elseif": two words written together.
    for (std::size_t cut = 2; cut + 2 <= name.size(); ++cut) {
        if (IsPupilKeyword(name.substr(0, cut)) && IsPupilKeyword(name.substr(cut))) {
            advice.text = "Может быть, вы имели в виду «" + std::string(name.substr(0, cut)) + " " +
                          std::string(name.substr(cut)) + "»? Эти слова пишут через пробел.";
            return advice;
        }
    }
    // Words pupils commonly need come before the program's own names; the place lets the search
    // take into account what stands around the word.
    const std::string ours = ClosestPupilWord(name, context.cDocument, place);
    if (!ours.empty()) {
        advice.text = DidYouMean(name, ours);
        return advice;
    }
    // Names of one or two letters are left out: nearly any other short name is only one letter
    // away, so a guess would say nothing.
    if (known && name.size() > 2) {
        std::vector<std::string> own;
        for (const std::string& word : words) {
            // Keywords and library names have had their turn in the step above, so only the names
            // the pupil made up are compared here.
            if (!IsPupilKeyword(word) && FindStandardName(word) == nullptr)
                own.push_back(word);
        }
        const std::string mine = ClosestOf(name, own);
        if (!mine.empty()) {
            advice.text = DidYouMean(name, mine);
            return advice;
        }
    }

    // Everything about types ends in this block; the search for a declaration below is for the
    // other two problems.
    if (problem == NameProblem::NotAType) {
        // Reached by language words such as return or for, which are not held back by a missing
        // header, and by library commands that the standard-name step did not settle.
        if (IsCommandWord(name)) {
            advice.text = "Эта команда стоит вне функции. Команды пишут внутри main, между «{» и «}»: проверьте, не "
                          "закрыла ли лишняя «}» функцию раньше времени.";
            advice.cause = "outside-function";
            return advice;
        }
        advice.text = "Слово «" + quoted + "» стоит там, где пишут тип (int, double, string), но такого типа нет. "
                      "Проверьте, как оно написано.";
        return advice;
    }

    // From here the advice depends on where the name is declared compared with the line of the
    // error: below it, in a loop's heading, in other braces or nowhere.
    if (known) {
        const NameUse use = FindDeclaration(*context.source, name, context.line);
        // Functions are asked about first because they have a second remedy: a declaration above
        // the call, which can be copied from the heading.
        if (use.line > context.line && use.function) {
            advice.text = "Функция «" + quoted + "» описана ниже, в строке " + std::to_string(use.line) +
                          ". Перенесите её выше или напишите выше её заголовок" +
                          (use.heading.empty() || use.heading.size() > 80 ? "" : ": " + use.heading + ";") +
                          (use.heading.empty() || use.heading.size() > 80 ? "." : "");
            advice.cause = "below:" + std::string(name);
            return advice;
        }
        if (use.line > context.line) {
            advice.text = "Переменная «" + quoted + "» объявлена ниже, в строке " + std::to_string(use.line) +
                          ". Объявите её до того места, где она нужна впервые.";
            advice.cause = "below:" + std::string(name);
            return advice;
        }
        const std::string_view declaredIn = CodeLine(*context.source, use.line);
        const std::size_t lastCode = declaredIn.find_last_not_of(" \t");
        if (use.line > 0 && use.line < context.line && !use.function && LineHasWord(declaredIn, "for") &&
            lastCode != std::string_view::npos && lastCode > 0 && declaredIn[lastCode] == ';' &&
            declaredIn.substr(0, lastCode).find_last_not_of(" \t") == declaredIn.substr(0, lastCode).rfind(')')) {
            advice.text = "После for (...) в строке " + std::to_string(use.line) + " стоит «;», и на ней цикл "
                          "кончился. Уберите эту «;».";
            advice.cause = "block:" + std::string(name);
            return advice;
        }
        // A variable from a for heading lives as long as that loop, so the advice speaks of the
        // loop rather than of braces the pupil may not have written.
        if (use.line > 0 && !use.function && LineHasWord(declaredIn, "for")) {
            advice.text = "Переменная «" + quoted + "» объявлена в заголовке цикла for в строке " + std::to_string(use.line) +
                          " и видна только внутри цикла. Объявите её выше, до цикла.";
            advice.cause = "block:" + std::string(name);
            return advice;
        }
        // The declaration is neither below the error nor in a for heading, yet the compiler does
        // not see it, which leaves a block that has already closed.
        if (use.line > 0 && !use.function) {
            advice.text = "Переменная «" + quoted + "» объявлена в строке " + std::to_string(use.line) +
                          " внутри других фигурных скобок { } и здесь уже не видна. Объявите её выше, до этих скобок.";
            advice.cause = "block:" + std::string(name);
            return advice;
        }
        // A «(» right after the name marks a call, so advice to declare a variable would mislead.
        if (StartsWith(place.after, "(")) {
            advice.text = "Функции «" + quoted + "» нет ни в программе, ни в подключённых файлах. Проверьте, как она "
                          "написана, или опишите её выше этой строки.";
            return advice;
        }
        const std::string_view before = place.before;
        // Recognises "for (i = 0; …": the text before the name ends with «(» and contains "for",
        // and «=» follows the name.
        if (EndsWith(before, "(") && before.find("for") != std::string_view::npos &&
            StartsWith(place.after, "=")) {
            advice.text = "Переменная «" + quoted + "» не объявлена: напишите её тип прямо в цикле, например for (int " +
                          quoted + " = 0; …).";
            return advice;
        }
    }
    if (problem == NameProblem::Unknown)
        advice.text = "Имя «" + quoted + "» нигде не объявлено. Проверьте, как оно написано, и что его описание стоит "
                      "выше.";
    else
        advice.text = "Имя «" + quoted + "» нигде не объявлено. Если это переменная, объявите её выше с типом, "
                      "например: int " + quoted + " = 0;";
    return advice;
}

// The headers pupils include, to find the one a misspelt name meant.
const std::vector<std::string>& StandardHeaders()
{
    // Built once and handed out by reference. These names serve only as candidates for a misspelt
    // header; a header absent from the list is not thereby treated as wrong.
    static const std::vector<std::string> headers = {
        "iostream", "cmath",   "string",   "vector",   "iomanip", "cstdio",  "cstdlib", "cstring", "algorithm",
        "ctime",    "fstream", "stdio.h",  "stdlib.h", "math.h",  "string.h", "time.h", "ctype.h", "cctype",
        "sstream",  "map",     "set",      "climits",  "limits",  "stdbool.h", "locale.h", "clocale"};
    return headers;
}

// Compares whole names, so "string" is a C++ header while "string.h" is not.
bool IsCppOnlyHeader(std::string_view header)
{
    static const std::array<std::string_view, 12> headers = {"iostream", "string", "vector",  "iomanip",
                                                             "algorithm", "fstream", "sstream", "map",
                                                             "set",      "limits",  "utility", "bits/stdc++.h"};
    return std::find(headers.begin(), headers.end(), header) != headers.end();
}

// Advice for an #include that the compiler could not open. standardName is true when the message
// was recognised as being about a header the compiler should bring along itself. The language and
// the system are checked first, because a correctly spelt header can still be the wrong one for
// them.
Advice HeaderAdvice(std::string_view header, bool standardName, const ExplanationContext& context)
{
    Advice advice;
    const std::string name(header);
    if (context.cDocument && IsCppOnlyHeader(header)) {
        advice.text = "Файл <" + name + "> есть только в C++, а это программа на C. Сохраните её как .cpp («Файл» → "
                      "«Сохранить Как») и отметьте «C++» на панели кнопок.";
        advice.cause = "c-program";
        return advice;
    }
    // The C++ names of C headers have a «c» in front and no ".h": "cmath" loses its first letter
    // and becomes "math.h". The size test keeps a bare "c" from turning into ".h".
    if (context.cDocument && header.size() > 1 && header.front() == 'c' && header.find('.') == std::string_view::npos) {
        advice.text = "В программе на C этот файл называется <" + name.substr(1) + ".h>: #include <" + name.substr(1) +
                      ".h>.";
        return advice;
    }
    // Must come before the search for a close name, which could otherwise offer some other header
    // for a name that is spelt correctly.
    if (header == "windows.h" && context.osTag == "linux") {
        advice.text = "Файл windows.h есть только в Windows: на этом компьютере такая программа не скомпилируется.";
        return advice;
    }
    // The pupil's line is right here and the installation is at fault, so the advice is about the
    // compiler and differs by system and, on Linux, by language.
    if (standardName) {
        if (context.osTag == "linux")
            advice.text = "Компилятор не нашёл свой стандартный файл " + name + ": он установлен не полностью. Попросите "
                          "учителя переустановить его (команда администратора: apt install " +
                          (context.cDocument ? "gcc libc6-dev" : "g++") + ").";
        else
            advice.text = "Компилятор не нашёл свой стандартный файл " + name + ": он установлен не полностью. Выберите "
                          "другую папку компилятора: «Сервис» → «Настройки».";
        return advice;
    }
    // Only a header that is not known as standard gets here, so a spelling mistake is the first
    // guess and a file of the pupil's own the second.
    const std::string closest = ClosestOf(header, StandardHeaders());
    if (!closest.empty()) {
        advice.text = "Файла «" + name + "» нет. Может быть, вы имели в виду #include <" + closest + ">?";
        return advice;
    }
    advice.text = "Файл «" + QuotedName(header) + "» не найден. Свои файлы пишут в кавычках и кладут рядом с программой, "
                  "стандартные — в угловых скобках: <iostream>.";
    return advice;
}

// Matches one bare word: "int" is a type here, "int *" or "unsigned" is not.
bool IsTypeName(std::string_view word)
{
    static const std::array<std::string_view, 9> types = {"int",  "double", "float", "char", "bool",
                                                          "long", "string", "void",  "short"};
    return std::find(types.begin(), types.end(), word) != types.end();
}

// The text between the quotes of "'x' ..." style captures: "'int'" -> "int".
std::string_view Unquoted(std::string_view text)
{
    // Text without a quote at both ends comes back whole. The size test keeps a lone quote from
    // counting as both its own opening and closing one.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return text.substr(1, text.size() - 2);
    return text;
}

// "expected ';' before ...": a missing "<<" in an output line, or commas in
// the heading of a for loop.
bool SemicolonAdvice(const ExplanationContext& context, Advice& advice)
{
    // Without the line there is nothing better to say than the general explanation, so the answer
    // is false and advice stays untouched.
    if (!Known(context))
        return false;
    const std::string_view code = Line(context);
    const WordPlace place = PlaceOf(context);
    // "else (a < 0)": gcc reads the condition as a command and wants a «;».
    const std::size_t first = code.find_first_not_of(" \t}");
    // The search skips a «}» too, so "} else (a < 0)" is recognised. With "else if (…)" the next
    // character is «i» and not «(», and the check lets it pass.
    if (first != std::string_view::npos && code.substr(first, 4) == "else") {
        const std::size_t next = code.find_first_not_of(" \t", first + 4);
        if (next != std::string_view::npos && code[next] == '(') {
            advice.text = "После else условие не пишут. Пишите else if (условие) или просто else.";
            return true;
        }
    }
    const std::size_t loop = code.find("for");
    if (loop != std::string_view::npos && LineHasWord(code, "for")) {
        const std::size_t open = code.find('(', loop);
        // A right heading has two semicolons after its «(». In "for (int i = 0, i < n, i++)" there
        // are none and there is a comma, so the commas are blamed; a heading with two semicolons
        // may use commas freely.
        const std::size_t semicolons = open == std::string_view::npos ? 0 : std::count(code.begin() + open, code.end(), ';');
        if (open != std::string_view::npos && semicolons < 2 && code.find(',', open) != std::string_view::npos) {
            advice.text = "Три части заголовка for разделяют точкой с запятой, а не запятой: for (int i = 0; i < n; "
                          "i++).";
            // The line number keeps two wrong headings in one program from sharing a cause.
            advice.cause = "for-heading:" + std::to_string(context.line);
            return true;
        }
    }
    const bool output = LineHasWord(code, "cout") && code.find("<<") != std::string_view::npos;
    const bool input = LineHasWord(code, "cin") && code.find(">>") != std::string_view::npos;
    std::size_t nextWord = 0;
    while (nextWord < place.after.size() &&
           (std::isalnum(static_cast<unsigned char>(place.after[nextWord])) || place.after[nextWord] == '_'))
        ++nextWord;
    // A keyword next, such as return, begins a new command. Then the «;» is missing and not a
    // «<<», so the check for output and input is skipped.
    const bool keywordNext = IsPupilKeyword(place.after.substr(0, nextWord));
    if ((output || input) && place.known && !place.after.empty() && !place.before.empty() && !keywordNext) {
        const char next = place.after.front();
        const char last = place.before.back();
        const bool valueNext = std::isalnum(static_cast<unsigned char>(next)) || next == '"' || next == '\'' || next == '_';
        const bool valueBefore = std::isalnum(static_cast<unsigned char>(last)) || last == '"' || last == '\'' ||
                                 last == ')' || last == ']' || last == '_';
        // Two values side by side with no sign between them: the text before ends with the quote
        // of "Ответ" and the text after begins with x. A bracket counts as the end of a value but
        // not as the beginning of one.
        if (valueNext && valueBefore) {
            advice.text = output ? "Между частями вывода нужен знак «<<», например: cout << \"Ответ: \" << x;"
                                 : "Между переменными ввода нужен знак «>>», например: cin >> a >> b;";
            return true;
        }
    }
    // Where the «;» is missing: gcc points at the end of the line that lacks
    // it, or at the next word, which may begin the following line.
    if (!place.known)
        return false;
    // The last three sentences differ in where the pupil should look. Nothing before the place
    // means the compiler has moved on to the next line, so the previous one lacks the sign;
    // nothing after it, or a «}», means the end of this line.
    const std::string_view here = FromColumn(*context.source, context.line, context.column);
    if (place.before.empty())
        advice.text = "Пропущена точка с запятой «;» в конце предыдущей строки.";
    else if (here.empty() || here.front() == '}')
        advice.text = "Пропущена точка с запятой «;» в конце этой строки.";
    else
        advice.text = "Пропущена точка с запятой «;» перед этим местом.";
    return true;
}

} // namespace

// Shortens a long name for use inside a sentence; the result may be longer than the limit by the
// dots it gets.
std::string QuotedName(std::string_view name)
{
    if (name.size() <= kLongestQuotedName)
        return std::string(name);
    std::size_t cut = kLongestQuotedName;
    // Steps back from the middle of a character, which would leave broken UTF-8. With one Latin
    // letter followed by thirty Russian ones, byte 40 is the second half of a letter, so the cut
    // moves to 39 and the name keeps 20 whole letters.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(name.substr(0, cut)) + "…";
}

// Answers true when it has dealt with the message and false when it has nothing special to say; on
// false advice is left as the caller passed it. True with an empty text is possible and means that
// the row needs no words. The ids decide what each capture holds, so a change in a message's
// pattern has to be matched here.
bool ReadingAdvice(std::string_view id, const std::vector<std::string>& captures, const ExplanationContext& context,
                   Advice& advice)
{
    // A capture that the message did not have reads as empty text, so the branches need no size
    // checks of their own.
    const auto capture = [&](std::size_t i) -> std::string_view {
        return i < captures.size() ? std::string_view(captures[i]) : std::string_view();
    };
    if (id == "misspelled-name" || id == "misspelled-name-c") {
        advice = NameAdvice(capture(0), capture(1), NameProblem::Undeclared, context);
        return true;
    }
    if (id == "std-name") {
        // "…; did you mean 'std::cin'?" after the name
        std::string_view rest = capture(1);
        const std::size_t mean = rest.find("did you mean '");
        std::string_view suggestion;
        if (mean != std::string_view::npos) {
            // 14 is the length of "did you mean '". The text is then cut at the closing quote,
            // which leaves "std::cin", a form that NameAdvice recognises by its prefix.
            suggestion = rest.substr(mean + 14);
            suggestion = suggestion.substr(0, suggestion.find('\''));
        }
        advice = NameAdvice(capture(0), suggestion, NameProblem::Undeclared, context);
        return true;
    }
    if (id == "not-declared") {
        advice = NameAdvice(capture(0), {}, NameProblem::Unknown, context);
        return true;
    }
    // Needs the text but no line, since the linker's complaint about main points at none; hence
    // the test of source itself and not Known.
    if (id == "no-main" && context.source != nullptr && context.source->known) {
        // "int mian()", "int Main()": the pupil's function that was meant to be main.
        std::vector<std::string> own;
        for (const std::string& word : CodeWords(*context.source)) {
            if (word != "main" && !IsPupilKeyword(word) && FindStandardName(word) == nullptr)
                own.push_back(word);
        }
        const std::string meant = ClosestOf("main", own);
        // A close word counts only if it is a function, so a variable that happens to be called
        // "mail" is not offered as the lost main.
        if (!meant.empty() && FindDeclaration(*context.source, meant).function) {
            advice.text = "В программе нет функции main. Может быть, это «" + meant + "»: пишите int main() маленькими "
                          "буквами.";
            return true;
        }
        return false;
    }
    if (id == "undeclared-name" || id == "undeclared-name-c" || id == "implicit-function") {
        advice = NameAdvice(capture(0), {}, NameProblem::Undeclared, context);
        return true;
    }
    if (id == "not-a-type-suggested" || id == "unknown-type-suggested") {
        advice = NameAdvice(capture(0), capture(1), NameProblem::NotAType, context);
        return true;
    }
    if (id == "not-a-type" || id == "unknown-type") {
        advice = NameAdvice(capture(0), {}, NameProblem::NotAType, context);
        return true;
    }
    if (id == "not-in-std") {
        const std::string_view name = capture(0);
        if (const StandardName* standard = FindStandardName(name)) {
            // The line already writes std::, so true keeps the advice from asking for a using
            // line; what remains is the header.
            advice = StandardNameAdvice(*standard, context, true);
            if (!advice.text.empty())
                return true;
        }
        const std::string ours = ClosestPupilWord(name, false, PlaceOf(context));
        // Only a library name can stand after std::, so a close keyword is refused here. The
        // search is told that this is no C document because std:: exists only in C++.
        if (!ours.empty() && FindStandardName(ours) != nullptr) {
            advice.text = "Может быть, вы имели в виду «std::" + ours + "»?";
            return true;
        }
        advice.text = "В стандартной библиотеке нет имени «" + QuotedName(name) + "». Проверьте, как оно написано.";
        return true;
    }
    if (id == "forgot-include") {
        // The note after the row that already named the header: only where
        // the program lacks it.
        std::string header(Unquoted(capture(1)));
        // "'<cmath>'" loses its quotes above and its angle brackets here: seven characters, of
        // which five are taken from position 1.
        if (header.size() > 2 && header.front() == '<')
            header = header.substr(1, header.size() - 2);
        if (Known(context) && HasInclude(*context.source, header)) {
            // The row counts as handled but stays without advice, because the line that it would
            // ask for is already in the program.
            advice = {};
            return true;
        }
        advice.text = "Добавьте в начало программы строку #include <" + header + ">.";
        advice.cause = "include:" + header;
        return true;
    }
    if (id == "standard-header-missing") {
        advice = HeaderAdvice(capture(0), true, context);
        return true;
    }
    if (id == "header-missing") {
        advice = HeaderAdvice(capture(0), false, context);
        return true;
    }
    // On other systems the test fails and the function ends with false, since this remedy is a
    // package command.
    if ((id == "toolchain-part-missing" || id == "toolchain-linker-missing") && context.osTag == "linux") {
        // The system's compiler from its packages: only its administrator can mend it.
        advice.text = "Не найдена часть компилятора — программа «" + QuotedName(capture(0)) + "»: он установлен не "
                      "полностью. Попросите учителя переустановить его (команда администратора: apt install --reinstall "
                      + (context.cDocument ? "gcc" : "g++") + ").";
        return true;
    }
    if (id == "output-busy") {
        const std::string program(capture(0));
        // The same failure to write the program has different usual reasons: on Linux the folder's
        // permissions, elsewhere a copy still running, because Windows does not let a running
        // program's file be replaced.
        if (context.osTag == "linux")
            advice.text = "В эту папку нельзя записывать, поэтому программу " + program + " не сохранить. Сохраните "
                          "текст в другую папку: «Файл» → «Сохранить Как».";
        else
            advice.text = "Скорее всего, программа " + program + " ещё работает: закройте её окно и скомпилируйте снова. "
                          "Если окна нет, сохраните текст в другую папку.";
        return true;
    }
    if (id == "semicolon" || id == "semicolon-declaration")
        return SemicolonAdvice(context, advice);
    if (id == "value-missing") {
        // "'int'" or "'>' token": the word or sign between the quotes
        std::string_view token = capture(1);
        if (token.size() >= 2 && token.front() == '\'') {
            // Searches for the closing quote instead of using Unquoted, since words may follow it:
            // "'>' token" gives ">", and "'int'" gives "int".
            const std::size_t close = token.find('\'', 1);
            token = close == std::string_view::npos ? token : token.substr(1, close - 1);
        }
        const WordPlace place = PlaceOf(context);
        // In "a => b" the compiler takes «=» as an assignment and stumbles over the sign after it,
        // so the sign is the token and «=» ends the text before it.
        if (place.known && EndsWith(place.before, "=") && (token == ">" || token == "<")) {
            advice.text = std::string("Знак «") + (token == ">" ? "больше" : "меньше") + " или равно» пишут так: " +
                          (token == ">" ? ">=" : "<=") + ", знак «=» — вторым.";
            return true;
        }
        // A type where a value was expected usually comes from copying a function's heading into
        // its call.
        if (IsTypeName(token)) {
            advice.text = "Тип пишут только при объявлении. При вызове функции в скобках пишут одни значения: f(a, b), "
                          "а не f(int a, int b).";
            advice.cause = "type-in-call:" + std::to_string(context.line);
            return true;
        }
        return false;
    }
    if (id == "directive-suggested") {
        static const std::array<std::string_view, 11> directives = {"include", "define", "ifdef", "ifndef", "endif",  "pragma",
                                                                    "undef",   "if",     "else",  "elif",   "error"};
        // When the suggestion is one of the known directives, it is a plain misspelling and is
        // left to the general explanation.
        if (std::find(directives.begin(), directives.end(), capture(1)) != directives.end())
            return false;
        advice.text = "Слова «#" + QuotedName(capture(0)) + "» в языке нет. Файлы подключают строкой #include <iostream>.";
        return true;
    }
    if (id == "name-starts-with-digit" || (id == "name-expected" && EndsWith(capture(1), "numeric constant"))) {
        // "float x = 3,5;": a decimal comma makes a second name of "5".
        const WordPlace place = PlaceOf(context);
        const std::string_view before = place.before;
        // For "float x = 3,5;" the text before the place is "float x = 3,": it ends with a comma
        // and has a digit one step before it. The size test guards that step back.
        if (place.known && EndsWith(before, ",") && before.size() >= 2 &&
            std::isdigit(static_cast<unsigned char>(before[before.size() - 2]))) {
            advice.text = "Дробные числа пишут с точкой: 3.5, а не 3,5.";
            return true;
        }
        // This id gets here only with a numeric constant in its second capture, so a name
        // beginning with a digit is the likely reading; the other id falls back to false.
        if (id == "name-expected") {
            advice.text = "Имя не может начинаться с цифры. Начните его с буквы: x2, а не 2x.";
            return true;
        }
        return false;
    }
    if (id == "format-type") {
        // scanf wants where to put the value: "int *" for an "int".
        if (EndsWith(capture(1), "*") && !EndsWith(capture(3), "*")) {
            advice.text = "В scanf перед именем переменной нужен знак &: scanf(\"%d\", &a);";
            return true;
        }
        // If the value is a pointer as well, or none was wanted, the types disagree for another
        // reason and an & would not help.
        return false;
    }
    if (id == "colon-missing" && Known(context)) {
        const std::string_view code = Line(context);
        if (LineHasWord(code, "case") || LineHasWord(code, "default")) {
            advice.text = "После case и его значения нужно двоеточие: case 2:";
            return true;
        }
        return false;
    }
    // C++ reads the second star as a dereference, so its message speaks of a unary «*» and does
    // not tell the pupil that the power sign does not exist. The line itself has to confirm the
    // two stars.
    if (id == "power-stars" && Known(context) && Line(context).find("**") != std::string_view::npos) {
        advice.text = "Знака степени «**» нет: пишите r * r или pow(r, 2) из <cmath>.";
        return true;
    }
    if (id == "cannot-convert") {
        // "cannot convert 'std::…::length' from type '… (std::…::)() const …'": a function named without its ( ).
        const std::string_view rest = capture(0);
        const std::size_t from = rest.find("' from type '");
        // ")(" in the printed type marks a pointer to a function, which is how a name without its
        // brackets looks to the compiler.
        if (from != std::string_view::npos && rest.find(")(", from) != std::string_view::npos) {
            std::string_view name = rest.substr(0, from);
            if (!name.empty() && name.front() == '\'')
                name.remove_prefix(1);
            // Keeps only what follows the last "::", so "std::string::length" is shown as
            // "length", the word that the pupil wrote.
            const std::size_t colons = name.rfind("::");
            if (colons != std::string_view::npos)
                name.remove_prefix(colons + 2);
            advice.text = "После «" + QuotedName(name) + "» нужны скобки: " + QuotedName(name) + "().";
            return true;
        }
        return false;
    }
    if (id == "not-a-function" && Known(context)) {
        const std::string name(capture(0));
        for (const std::string& code : context.source->lines) {
            const std::size_t at = code.find(name + "[");
            // "a[" also occurs inside "data[", so the line must contain the name as a whole word
            // too, and the program must declare it. One such line is enough to call it an array.
            if (at != std::string::npos && LineHasWord(code, name) && FindDeclaration(*context.source, name).line > 0) {
                advice.text = "«" + QuotedName(name) + "» — массив: его элементы пишут в квадратных скобках, " + name +
                              "[i], а не " + name + "(i).";
                return true;
            }
        }
        return false;
    }
    if (id == "operator-types") {
        static const std::array<std::string_view, 6> comparisons = {"==", "!=", "<", ">", "<=", ">="};
        // For comparisons the advice below would be too general, so they are passed back with
        // false.
        if (std::find(comparisons.begin(), comparisons.end(), capture(0)) != comparisons.end())
            return false;
        advice.text = "Знак " + std::string(capture(0)) + " не подходит к значениям этих типов. Проверьте, что стоит "
                      "слева и справа от него.";
        return true;
    }
    if (id == "no-matching-function" && StartsWith(capture(0), "getline(")) {
        advice.text = "getline пишут так: getline(cin, s); — сначала cin, потом переменная string.";
        return true;
    }
    return false;
}

} // namespace Routines
