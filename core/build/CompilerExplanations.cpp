/*
 * Explains one compiler message in Russian by trying a table of wildcard patterns in order and
 * letting the first that matches the whole message decide. ExplainCompilerText turns away overlong
 * and translated messages, then has MatchPattern clear the capture list and run the recursive
 * Match for each rule. The pieces that stars and choices matched are collected from left to right.
 * ReadingAdvice is offered these raw captures first; if it declines, each goes through QuotedName
 * and Filled puts them into the rule's text at {1}, {2} and so on. Nothing is kept here between
 * calls except the table, which is built once.
 */
#include "core/build/CompilerExplanations.h"

#include <algorithm>

namespace Routines {
namespace {

// Messages longer than this are not matched (a pattern never needs more,
// and it keeps the matching quick on whatever a tool prints).
constexpr std::size_t kLongestMatched = 2100;

// Choices stand in guillemets, which gcc's English messages never hold
// (they do hold braces, brackets and "<<").
constexpr std::string_view kChoiceStart = "«";
// Each mark takes more than one byte in UTF-8, so the code steps over it by size() and not by one.
constexpr std::string_view kChoiceEnd = "»";

bool StartsChoice(std::string_view pattern)
{
    return pattern.substr(0, kChoiceStart.size()) == kChoiceStart;
}

// The length of the plain text at the pattern's start.
std::size_t LiteralLength(std::string_view pattern)
{
    const std::size_t star = pattern.find('*');
    const std::size_t choice = pattern.find(kChoiceStart);
    // npos is the largest size_t, so the smaller of the two finds is the nearer special mark, and
    // npos is left only when neither occurs. "expected ';' before *" gives 20, the place of its
    // star; a pattern that starts with a star or a choice gives 0.
    const std::size_t end = std::min(star, choice);
    return end == std::string_view::npos ? pattern.size() : end;
}

// Matches the whole text, not just a beginning of it, by handling the first element of the pattern
// and calling itself for the remainder. On success captures has gained one entry for each star and
// each choice, in pattern order; on failure it is back to what the caller passed, since each
// branch removes what it added. A star cannot be escaped: a literal asterisk in a message has to
// be taken by a wildcard, as in the rule for "unary '*'".
bool Match(std::string_view pattern, std::string_view text, std::vector<std::string>& captures)
{
    if (pattern.empty())
        return text.empty();
    // A star takes the shortest stretch that lets the rest match, and may take nothing. For
    // "redefinition of '*(*)'" and "redefinition of 'int f(int)'" the first star stops at the "("
    // and takes "int f", the second takes "int".
    if (pattern.front() == '*') {
        const std::string_view rest = pattern.substr(1);
        // The literal that follows the star, to try only where it occurs.
        const std::string_view literal = rest.substr(0, LiteralLength(rest));
        // The bound includes text.size() so that a star can take all that is left. A star at the
        // pattern's end succeeds only there, because the empty rest matches nothing but an empty
        // text.
        for (std::size_t at = 0; at <= text.size(); ++at) {
            if (!literal.empty()) {
                // Moves at forward to the next occurrence; after a failed try the loop's ++at
                // resumes the search one byte further, so overlapping occurrences are tried too.
                at = text.find(literal, at);
                if (at == std::string_view::npos)
                    return false;
            }
            // Added before the recursive call, because the captures of the rest are appended
            // behind it and their order is what {1} and {2} count.
            captures.emplace_back(text.substr(0, at));
            if (Match(rest, text.substr(at), captures))
                return true;
            // The failed call has already taken away its own entries, so the last one is ours.
            captures.pop_back();
        }
        return false;
    }
    // A choice tries its alternatives in the order written and keeps the first that also lets the
    // rest of the pattern match. The alternatives are compared as plain text: a star inside a
    // choice would not be a wildcard.
    if (StartsChoice(pattern)) {
        // A choice that is never closed makes the pattern match nothing; without the check the
        // lengths below would be computed from npos.
        const std::size_t close = pattern.find(kChoiceEnd);
        if (close == std::string_view::npos)
            return false;
        const std::string_view choices = pattern.substr(kChoiceStart.size(), close - kChoiceStart.size());
        std::size_t start = 0;
        // The last alternative ends at choices.size(), which sets start one past it and ends the
        // loop. With <= an empty alternative after a final bar is still tried, and so is the
        // single empty one of an empty choice.
        while (start <= choices.size()) {
            std::size_t bar = choices.find('|', start);
            if (bar == std::string_view::npos)
                bar = choices.size();
            const std::string_view choice = choices.substr(start, bar - start);
            if (text.substr(0, choice.size()) == choice) {
                captures.emplace_back(choice);
                // A fitting beginning is not enough: for «main|WinMain|WinMain@16» and the text
                // "WinMain@16'" the alternative WinMain fits, but the rest of the pattern, "'",
                // fails against "@16'". Its capture is dropped and WinMain@16 is tried, so a
                // shorter alternative may stand before a longer one.
                if (Match(pattern.substr(close + kChoiceEnd.size()), text.substr(choice.size()), captures))
                    return true;
                captures.pop_back();
            }
            start = bar + 1;
        }
        return false;
    }
    // Neither a star nor a choice starts the pattern here, so the literal holds at least one byte
    // and the recursion below moves on.
    const std::string_view literal = pattern.substr(0, LiteralLength(pattern));
    if (text.substr(0, literal.size()) != literal)
        return false;
    return Match(pattern.substr(literal.size()), text.substr(literal.size()), captures);
}

// Copies the explanation and replaces {1} to {9} with the captures, counted from 1. A number
// beyond the captures leaves nothing in its place; inserted text is not scanned again, so braces
// in a capture stay as they are.
std::string Filled(std::string_view explanation, const std::vector<std::string>& captures)
{
    std::string out;
    for (std::size_t i = 0; i < explanation.size(); ++i) {
        // The size test comes before the reads of i + 1 and i + 2. Only a single digit from 1 to 9
        // between the braces counts, so the "{ }" that some explanations show as program text is
        // copied unchanged.
        if (explanation[i] == '{' && i + 2 < explanation.size() && explanation[i + 2] == '}' && explanation[i + 1] >= '1' &&
            explanation[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(explanation[i + 1] - '1');
            if (index < captures.size())
                out += captures[index];
            // Together with the loop's ++i this passes all three characters of the mark.
            i += 2;
        } else {
            out.push_back(explanation[i]);
        }
    }
    return out;
}

// gcc's English messages quote with "'", a translated one with guillemets:
// no English pattern may guess at a message translated even in part
// (expected primary-expression before «}» token).
bool InAnotherLanguage(std::string_view text)
{
    // One mark of either kind is enough to reject the text. This also keeps the choice marks,
    // which mean something only in patterns, out of the texts that are matched.
    return text.find(kChoiceStart) != std::string_view::npos || text.find(kChoiceEnd) != std::string_view::npos;
}

} // namespace

// The table, in the order ExplainCompilerText tries it. A specific pattern must stand above a
// general one that also fits: "iostream.h: No such file or directory" would otherwise fall to "*:
// No such file or directory", and the "did you mean" form to the plain "was not declared" rule,
// whose closing star takes any tail. Check a new row against those above it, which may catch its
// messages first.
const std::vector<ExplanationRule>& ExplanationRules()
{
    // Built on the first call and kept until the program ends. A row holds the id, the pattern,
    // the text and, for some, a cause that rows of one mistake share, such as close-brace. Numbers
    // in the text count stars and choices alike from the left: in "«redeclaration|redefinition» of
    // '*'*" the word itself is {1} and the name {2}; in the format rule the argument's number is
    // {3} and its actual type {4}. A wildcard added in front therefore shifts the numbers in the
    // text, and ReadingAdvice receives the same shifted captures.
    static const std::vector<ExplanationRule> rules = {
        // Semicolons, brackets, quotes
        {"semicolon-after-type", "expected ';' after «class|struct|union|enum» definition*",
         "После «}» в конце описания {1} нужна точка с запятой: };"},
        {"semicolon", "expected ';' before *",
         "Пропущена точка с запятой «;». Чаще всего её забыли в конце предыдущей строки."},
        {"semicolon-declaration", "expected «',' or ';'|'=', ',', ';', 'asm' or '__attribute__'» before *",
         "Пропущена точка с запятой «;» в конце объявления. Чаще всего её забыли в конце предыдущей строки."},
        {"semicolon-end", "expected ';' at end of *", "Пропущена точка с запятой «;» в конце строки."},
        {"brace-missing", "expected '}' at end of input",
         "Не хватает закрывающей скобки «}». Проверьте, что у каждой «{» функции, if и цикла есть своя «}».", "close-brace"},
        {"brace-extra", "expected declaration before '}' token",
         "Лишняя скобка «}»: для неё нет открывающей «{». Удалите её или найдите, где пропущена «{».", "outside-function"},
        {"brace-before", "expected '}' before *", "Перед этим местом не хватает закрывающей скобки «}»."},
        {"paren-missing", "expected ')' «before|at end of» *",
         "Не закрыта круглая скобка: у каждой «(» должна быть своя «)»."},
        {"paren-open", "expected '(' before *",
         "Здесь нужна открывающая скобка «(». Условие в if, while и for пишут в скобках: if (a > b)."},
        {"value-missing", "expected «primary-expression|expression» before *",
         "Здесь должно стоять значение (число, переменная), а его нет. Проверьте, не лишний ли знак перед этим "
         "местом."},
        {"name-starts-with-digit", "expected unqualified-id before numeric constant",
         "Имя не может начинаться с цифры. Начните его с буквы: x2, а не 2x."},
        {"digit-then-letters", "unable to find numeric literal operator 'operator\"\"*'",
         "Сразу за числом стоят буквы «{1}». Имя не может начинаться с цифры, а между числом и именем нужен знак: 2*x."},
        {"number-suffix", "invalid suffix \"*\" on «integer|floating» constant",
         "Сразу за числом стоят буквы «{1}». Имя не может начинаться с цифры, а между числом и именем нужен знак: 2*x."},
        {"outside-function", "expected unqualified-id before '«return|if|for|while|else|do|switch|cout|cin»'",
         "Эта команда стоит вне функции. Команды пишут внутри main, между «{» и «}»: проверьте, не закрыла ли лишняя "
         "«}» функцию раньше времени.", "outside-function"},
        {"name-expected", "expected «unqualified-id|identifier or '('» before *",
         "Здесь должно стоять имя. Проверьте, как оно написано, и не закрыла ли лишняя «}» функцию раньше времени."},
        {"initializer-expected", "expected initializer before *",
         "Перед этим местом что-то пропущено: «;» в конце предыдущей строки, «()» после имени функции, или в имени "
         "есть пробел."},
        {"string-open", "missing terminating \" character",
         "Текст в кавычках не закрыт: в конце нет кавычки «\"». Кавычки открывают и закрывают в одной строке."},
        {"char-open", "missing terminating ' character",
         "Не закрыта одинарная кавычка. Одну букву пишут так: 'a', а текст — в двойных кавычках: \"abc\"."},
        {"char-too-long", "«character constant too long for its type|multi-character character constant»*",
         "В одинарных кавычках пишут только одну букву: 'a'. Текст пишут в двойных кавычках: \"abc\"."},
        {"stray-character", "stray '*' in program",
         "Вне кавычек стоит знак, которого нет в языке: русская буква, «ёлочки» или тире из документа. Наберите это "
         "место заново в английской раскладке."},
        {"bad-character", "extended character * is not valid in an identifier",
         "Вне кавычек стоит знак {1}, которого нет в языке. Наберите это место заново в английской раскладке."},
        // Names: the advice reads the program (ExplanationAdvice); the texts
        // here stand where it is not at hand.
        {"std-name", "'«cout|cin|endl|cerr|string|getline|vector|fixed|setprecision|setw»' was not declared in this scope*",
         "Имя «{1}» из стандартной библиотеки не найдено. Проверьте строки #include и using namespace std; в начале "
         "программы."},
        {"misspelled-name", "'*' was not declared in this scope; did you mean '*'?",
         "Может быть, вы имели в виду «{2}»?"},
        {"undeclared-name", "'*' was not declared in this scope*",
         "Имя «{1}» нигде не объявлено. Если это переменная, объявите её выше с типом, например: int {1} = 0;"},
        {"misspelled-name-c", "'*' undeclared (first use in this function); did you mean '*'?",
         "Может быть, вы имели в виду «{2}»?"},
        {"undeclared-name-c", "'*' undeclared *",
         "Имя «{1}» нигде не объявлено. Если это переменная, объявите её выше с типом, например: int {1} = 0;"},
        {"not-declared", "'*' has not been declared*", "Имя «{1}» нигде не объявлено. Проверьте, как оно написано."},
        {"not-in-std", "'*' is not a member of 'std'*",
         "В стандартной библиотеке нет имени «{1}» или не подключён его файл #include. Проверьте, как оно написано."},
        {"forgot-include", "'*' is defined in header '*'; did you forget to '#include *'?",
         "Добавьте в начало программы строку #include {2}"},
        {"not-a-type-suggested", "'*' does not name a type; did you mean '*'?", "Может быть, вы имели в виду «{2}»?"},
        {"not-a-type", "'*' does not name a type*",
         "Слово «{1}» стоит там, где пишут тип (int, double, string), но такого типа нет. Проверьте, как оно написано."},
        {"unknown-type-suggested", "unknown type name '*'; did you mean '*'?", "Может быть, вы имели в виду «{2}»?"},
        {"unknown-type", "unknown type name '*'*",
         "Слово «{1}» стоит там, где пишут тип (int, double, char), но такого типа нет. Проверьте, как оно написано."},
        {"implicit-function", "implicit declaration of function '*'*",
         "Функция «{1}» не описана выше этой строки. Проверьте, как она написана, и опишите её выше main."},
        {"not-a-function", "'*' cannot be used as a function",
         "«{1}» — не функция, после неё скобки ( ) не ставят. Может быть, пропущен знак умножения: 2*(a+b), а не "
         "2(a+b)."},
        {"function-twice", "redefinition of '*(*)'",
         "Функция «{1}» описана второй раз. Оставьте одно описание или дайте второй функции другое имя."},
        {"redeclared", "«redeclaration|redefinition» of '*'*",
         "Имя «{2}» объявлено второй раз. Если это переменная, уберите тип перед вторым использованием; если функция — "
         "оставьте одно описание."},
        {"conflicting-declaration", "conflicting declaration '*'*",
         "«{1}» объявлено второй раз. Уберите тип перед вторым использованием или дайте новое имя."},
        {"conflicting-types", "conflicting types for '*'*",
         "Функция «{1}» описана два раза по-разному. Сравните её заголовок выше и описание."},
        // A toolchain folder with parts missing: copied in part, or an antivirus took a program away
        {"toolchain-part-missing", "cannot execute '*': *",
         "Не найдена часть компилятора — программа «{1}»: папку скопировали не целиком или файл забрал антивирус. "
         "Скопируйте папку компилятора заново целиком или выберите другую: «Сервис» → «Настройки»."},
        {"toolchain-linker-missing", "cannot find '«ld|as»'",
         "Не найдена часть компилятора — программа «{1}». Скопируйте папку компилятора заново целиком или выберите "
         "другую: «Сервис» → «Настройки»."},
        // Header files and lines with #
        {"old-header", "iostream.h: No such file or directory",
         "Файла iostream.h больше нет: пишите #include <iostream>, без .h."},
        {"conio-header", "conio.h: No such file or directory",
         "Файл conio.h есть не у всех компиляторов. Чтобы программа ждала нажатия клавиши, пишите cin.get(); или "
         "getchar();"},
        {"standard-header-missing",
         "«iostream|cstdio|cstdlib|cmath|cstring|ctime|string|vector|algorithm|iomanip|fstream|sstream|stdio.h|stdlib.h|"
         "math.h|string.h|time.h»: No such file or directory",
         "Компилятор не нашёл свой стандартный файл {1}: он установлен не полностью."},
        {"header-missing", "*: No such file or directory",
         "Файл «{1}» не найден. Проверьте имя в строке #include: стандартные файлы пишут в угловых скобках, <iostream>."},
        {"directive-suggested", "invalid preprocessing directive #*; did you mean #*?",
         "Может быть, вы имели в виду «#{2}»?"},
        {"directive-unknown", "invalid preprocessing directive #*",
         "Слова «#{1}» в языке нет. Файлы подключают строкой #include <iostream>."},
        {"include-brackets", "#include expects \"FILENAME\" or <FILENAME>",
         "Имя файла после #include пишут в угловых скобках: #include <iostream>."},
        // Conditions and operators
        {"assignment-in-condition", "suggest parentheses around assignment used as truth value*",
         "В условии стоит «=», а это присваивание. Для сравнения пишут два знака: if (a == 5)."},
        {"assign-to-value", "lvalue required as left operand of assignment",
         "Слева от «=» должна стоять переменная: a = 5, а не 5 = a. Для сравнения пишут два знака: «==»."},
        {"read-only", "assignment of read-only variable '*'", "«{1}» объявлена как const: её значение менять нельзя."},
        {"else-without-if", "'else' without a previous 'if'",
         "У else нет своего if. Проверьте, нет ли «;» сразу после if (...) и стоят ли команды if в скобках { }."},
        {"cin-arrows", "no match for 'operator<<' (operand types are 'std::istream'*",
         "Для ввода с cin стрелки пишут в другую сторону: cin >> a;"},
        {"cin-text", "no match for 'operator>>' (operand types are 'std::istream'*and 'const char [*]')",
         "В cin текст в кавычках не пишут: его выводят через cout. Сначала cout << \"Введите число: \"; потом cin >> a;"},
        {"cout-arrows", "no match for 'operator>>' (operand types are 'std::ostream'*",
         "Для вывода в cout стрелки пишут в другую сторону: cout << a;"},
        {"endl-with-cin", "no match for 'operator>>' (operand types are '*istream*and '<unresolved overloaded function type>')",
         "endl пишут только при выводе: cout << endl. Уберите >> endl из строки с cin."},
        {"operator-types", "no match for 'operator*' (operand types are*",
         "Знак {1} не подходит к значениям этих типов. Например, строку нельзя сравнить с числом."},
        {"modulo-double", "invalid operands of types '*' and '*' to binary 'operator%'",
         "Остаток «%» считают только для целых чисел (int). Для дробных есть функция fmod из <cmath>."},
        {"add-quoted-texts", "invalid operands of types 'const char [*]' and 'const char [*]' to binary 'operator+'",
         "Два текста в кавычках знаком «+» не складывают. Напишите их одним текстом или положите первый в переменную "
         "string."},
        {"compare-char-string", "ISO C++ forbids comparison between pointer and integer*",
         "Букву сравнивают с буквой в одинарных кавычках: c == 'a', а не c == \"a\"."},
        {"switch-string", "switch quantity not an integer",
         "switch работает только с целыми числами и буквами (int, char). Для строк и дробных чисел пишите if и else."},
        {"duplicate-case", "duplicate case value",
         "Два case с одним и тем же значением. Каждое значение пишут только в одном case."},
        // Arrays and strings
        {"member-of-array", "request for member '*' in '*', which is of non-class type '*[*]'",
         "«{2}» — массив, и «.{1}» у него нет. Размер массива — число в [ ] при его объявлении."},
        {"member-of-simple", "request for member '*' in '*', which is of non-class type '*'",
         "У «{2}» нет «.{1}»: точку и имя после переменной пишут у string и vector, например s.length()."},
        {"power-stars", "invalid type argument of unary '*'*",
         "Перед значением стоит лишняя звёздочка «*». Проверьте знаки умножения в этой строке."},
        {"not-an-array", "invalid types '*' for array subscript",
         "Квадратные скобки [ ] ставят только после массива. Проверьте, что переменная объявлена с размером в [ ]."},
        {"too-many-initializers", "too many initializers for '*'",
         "В фигурных скобках больше значений, чем мест в массиве. Увеличьте размер в [ ] или уберите лишние значения."},
        {"array-assignment", "invalid array assignment",
         "Массив нельзя записать в другой знаком «=». Копируйте его по одному элементу в цикле."},
        {"char-array-assignment", "incompatible types in assignment of 'const char [*]' to 'char [*]'",
         "Текст в массив char знаком «=» не записывают. Объявите переменную как string или пишите strcpy."},
        {"array-size-unknown", "storage size of '*' isn't known",
         "У «{1}» не указан размер. Напишите размер массива в квадратных скобках, например [10]."},
        // Types and values
        {"conversion-to-string", "conversion from '*' to non-scalar type 'std::string'*",
         "Число в string так не записывают. Текст пишут в кавычках: \"5\", а число в текст превращает to_string(5)."},
        {"quotes-for-char", "invalid conversion from 'const char*' to 'char'*",
         "Одну букву пишут в одинарных кавычках: 'a', а не \"a\"."},
        {"quotes-for-number", "invalid conversion from 'const char*' to '«int|double|float|long int|bool»'*",
         "Число пишут без кавычек: 5, а не \"5\"."},
        {"cannot-convert", "cannot convert *",
         "Значение не того типа: например, строку нельзя записать в переменную int. Проверьте типы переменной и "
         "значения."},
        {"invalid-conversion", "invalid conversion from '*' to '*'*",
         "Значение типа {1} нельзя записать туда, где нужен {2}. Проверьте типы переменных и значений."},
        {"format-type", "format '*' expects argument of type '*', but argument * has type '*'*",
         "Формат {1} не подходит к значению типа {4}. В printf для int пишут %d, для double — %f."},
        {"uninitialized", "'*' is used uninitialized*",
         "У «{1}» ещё нет значения, а её уже используют. Задайте значение при объявлении: {1} = 0."},
        {"unused-variable", "unused variable '*'*", "Переменная «{1}» объявлена, но нигде не используется."},
        {"const-uninitialized", "uninitialized 'const *'*",
         "Постоянной (const) «{1}» нужно задать значение сразу при объявлении, после знака «=»."},
        {"void-value", "void value not ignored as it ought to be",
         "Функция void ничего не возвращает, поэтому её результат некуда записать. Верните значение через return и "
         "смените void на int."},
        // Functions
        {"too-few-arguments", "too few arguments to function '*'",
         "Функции {1} передано меньше значений, чем она ждёт. Сравните вызов с её заголовком."},
        {"too-many-arguments", "too many arguments to function '*'",
         "Функции {1} передано больше значений, чем она ждёт. Сравните вызов с её заголовком."},
        {"no-matching-function", "no matching function for call to '*'",
         "Функцию вызвали с неподходящими значениями: их число или типы не те. Сравните вызов с её заголовком."},
        {"no-return-type", "ISO C++ forbids declaration of '*' with no type*",
         "Перед «{1}» не указан тип. Тип пишут перед именем функции: int {1}()."},
        {"main-returns-int", "'::main' must return 'int'", "Функция main должна возвращать int: пишите int main()."},
        {"missing-return",
         "«no return statement in function returning non-void|control reaches end of non-void function»*",
         "Функция должна вернуть значение, а команды return в ней нет. Добавьте return в конце функции."},
        {"return-in-void", "return-statement with a value, in function returning 'void'*",
         "Функция void ничего не возвращает, а здесь return со значением. Уберите значение или смените void на int."},
        {"nested-function", "a function-definition is not allowed here before '{' token",
         "Функцию нельзя описать внутри другой функции. Скорее всего, выше у функции не хватает закрывающей «}».", "close-brace"},
        {"jump-to-case", "jump to case label*",
         "Переменная, объявленная в case, видна и в следующих case. Возьмите команды этого case в скобки { }."},
        {"break-outside", "break statement not within loop or switch", "break пишут только внутри цикла или switch."},
        {"continue-outside", "continue statement not within a loop", "continue пишут только внутри цикла."},
        {"colon-missing", "expected ':' before *", "Здесь нужно двоеточие «:»."},
        {"do-without-while", "expected 'while' before *", "После do { ... } нужен while (условие);"},
        // Building the program
        {"no-main", "undefined reference to '«main|WinMain|WinMain@16»'",
         "В программе нет функции main, с которой всё начинается. Проверьте, что она есть и написана маленькими "
         "буквами: int main()."},
        {"no-function-body", "undefined reference to '*'",
         "У функции {1} нет тела в { }, или её имя в описании и в вызове написано по-разному."},
        {"output-busy", "cannot open output file *: Permission denied",
         "Программу {1} не удалось записать. Закройте её окно, если она работает, и скомпилируйте снова."},
        {"link-failed", "ld returned * exit status", "Программу не удалось собрать: причина — в сообщении выше."},
    };
    return rules;
}

// Tells whether the pattern fits the whole text. captures may be null when only the answer
// matters; otherwise it is overwritten, holding the pieces on success and nothing on failure.
bool MatchPattern(std::string_view pattern, std::string_view text, std::vector<std::string>* captures)
{
    std::vector<std::string> own;
    std::vector<std::string>& into = captures ? *captures : own;
    // Match only appends, so entries the caller left in the vector would shift the numbering of
    // {1} and {2}.
    into.clear();
    return Match(pattern, text, into);
}

// Gives the explanation of the first rule that matches, or a default Explanation when the text is
// refused or no rule fits. The id is the rule's in both branches, whether the wording comes from
// ReadingAdvice or from the table, so it tells which pattern matched but not which wording was
// used.
Explanation ExplainCompilerText(std::string_view text, const ExplanationContext& context)
{
    // Exactly 2100 bytes are still matched. The cheap length test stands first, so an overlong
    // text is not searched for guillemets either.
    if (text.size() > kLongestMatched || InAnotherLanguage(text))
        return {};
    std::vector<std::string> captures;
    for (const ExplanationRule& rule : ExplanationRules()) {
        if (!MatchPattern(rule.pattern, text, &captures))
            continue;
        Explanation explanation;
        explanation.id = rule.id;
        Advice advice;
        // ReadingAdvice sees the captures as the compiler wrote them, which is why QuotedName is
        // applied only in the other branch. When it returns true, its text and cause are taken
        // together; the rule's own cause is not used, even if the advice has none. On false,
        // whatever it may have put into advice is ignored.
        if (ReadingAdvice(rule.id, captures, context, advice)) {
            explanation.text = advice.text;
            explanation.cause = advice.cause;
        } else {
            for (std::string& capture : captures)
                capture = QuotedName(capture);
            // Captures the text does not mention are left out, such as the tail taken by a closing
            // star. For "expected ';' after class definition" the pieces are "class" and an empty
            // tail, and {1} becomes "class" as QuotedName returned it.
            explanation.text = Filled(rule.explanation, captures);
            // Rows without a cause hold null here; for them the cause of the new Explanation stays
            // at its default.
            if (rule.cause != nullptr)
                explanation.cause = rule.cause;
        }
        return explanation;
    }
    return {};
}

// For callers without a program to read: a default context goes through the same path, and
// ReadingAdvice still gets the first say on each match.
Explanation ExplainCompilerText(std::string_view text)
{
    return ExplainCompilerText(text, ExplanationContext());
}

} // namespace Routines
