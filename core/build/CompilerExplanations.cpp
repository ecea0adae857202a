#include "core/build/CompilerExplanations.h"

#include <algorithm>

namespace Routines {
namespace {

// Messages longer than this are not matched (a pattern never needs more,
// and it keeps the matching quick on whatever a tool prints).
constexpr std::size_t kLongestMatched = 600;

// Choices stand in guillemets, which gcc's English messages never hold
// (they do hold braces, brackets and "<<").
constexpr std::string_view kChoiceStart = "«";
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
    const std::size_t end = std::min(star, choice);
    return end == std::string_view::npos ? pattern.size() : end;
}

bool Match(std::string_view pattern, std::string_view text, std::vector<std::string>& captures)
{
    if (pattern.empty())
        return text.empty();
    if (pattern.front() == '*') {
        const std::string_view rest = pattern.substr(1);
        // The literal that follows the star, to try only where it occurs.
        const std::string_view literal = rest.substr(0, LiteralLength(rest));
        for (std::size_t at = 0; at <= text.size(); ++at) {
            if (!literal.empty()) {
                at = text.find(literal, at);
                if (at == std::string_view::npos)
                    return false;
            }
            captures.emplace_back(text.substr(0, at));
            if (Match(rest, text.substr(at), captures))
                return true;
            captures.pop_back();
        }
        return false;
    }
    if (StartsChoice(pattern)) {
        const std::size_t close = pattern.find(kChoiceEnd);
        if (close == std::string_view::npos)
            return false;
        const std::string_view choices = pattern.substr(kChoiceStart.size(), close - kChoiceStart.size());
        std::size_t start = 0;
        while (start <= choices.size()) {
            std::size_t bar = choices.find('|', start);
            if (bar == std::string_view::npos)
                bar = choices.size();
            const std::string_view choice = choices.substr(start, bar - start);
            if (text.substr(0, choice.size()) == choice) {
                captures.emplace_back(choice);
                if (Match(pattern.substr(close + kChoiceEnd.size()), text.substr(choice.size()), captures))
                    return true;
                captures.pop_back();
            }
            start = bar + 1;
        }
        return false;
    }
    const std::string_view literal = pattern.substr(0, LiteralLength(pattern));
    if (text.substr(0, literal.size()) != literal)
        return false;
    return Match(pattern.substr(literal.size()), text.substr(literal.size()), captures);
}

std::string Filled(std::string_view explanation, const std::vector<std::string>& captures)
{
    std::string out;
    for (std::size_t i = 0; i < explanation.size(); ++i) {
        if (explanation[i] == '{' && i + 2 < explanation.size() && explanation[i + 2] == '}' && explanation[i + 1] >= '1' &&
            explanation[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(explanation[i + 1] - '1');
            if (index < captures.size())
                out += captures[index];
            i += 2;
        } else {
            out.push_back(explanation[i]);
        }
    }
    return out;
}

} // namespace

const std::vector<ExplanationRule>& ExplanationRules()
{
    static const std::vector<ExplanationRule> rules = {
        // Semicolons, brackets, quotes
        {"semicolon-after-type", "expected ';' after «class|struct|union|enum» definition*",
         "После закрывающей скобки «}» описания {1} нужна точка с запятой: };"},
        {"semicolon", "expected ';' before *",
         "Пропущена точка с запятой «;». Каждая команда заканчивается знаком «;» — чаще всего его забыли в конце "
         "предыдущей строки."},
        {"semicolon-declaration", "expected «',' or ';'|'=', ',', ';', 'asm' or '__attribute__'» before *",
         "Пропущена точка с запятой «;» в конце объявления — скорее всего, в конце предыдущей строки."},
        {"semicolon-end", "expected ';' at end of *",
         "Пропущена точка с запятой «;» в конце строки."},
        {"brace-missing", "expected '}' at end of input",
         "Не хватает закрывающей фигурной скобки «}». У каждой «{» должна быть своя «}»: проверьте, что закрыты "
         "все блоки — функции, if и циклы."},
        {"brace-extra", "expected declaration before '}' token",
         "Лишняя закрывающая скобка «}»: для неё нет открывающей «{». Удалите её или найдите, где пропущена «{»."},
        {"brace-before", "expected '}' before *",
         "Перед этим местом не хватает закрывающей фигурной скобки «}»."},
        {"paren-missing", "expected ')' «before|at end of» *",
         "Не закрыта круглая скобка: у каждой «(» должна быть своя «)»."},
        {"paren-open", "expected '(' before *",
         "Здесь нужна открывающая скобка «(». Условие в if, while и for пишут в скобках: if (a > b)."},
        {"value-missing", "expected «primary-expression|expression» before *",
         "Здесь должно стоять значение — число, переменная или выражение, а его нет. Проверьте, не пропущено ли "
         "что-то перед этим знаком и не лишний ли он сам."},
        {"name-expected", "expected «unqualified-id|identifier or '('» before *",
         "Здесь ожидалось имя переменной или функции. Возможно, слово написано с ошибкой, лишняя «}» раньше времени "
         "закрыла функцию или имя совпадает со служебным словом (int, for, if)."},
        {"initializer-expected", "expected initializer before *",
         "Перед этим местом что-то пропущено: часто это «;» в конце предыдущей строки или скобки «()» в заголовке "
         "функции."},
        {"string-open", "missing terminating \" character",
         "Текст в кавычках не закрыт: в конце строки нет закрывающей кавычки «\"»."},
        {"char-open", "missing terminating ' character",
         "Не закрыта одинарная кавычка. В одинарных кавычках пишут один символ: 'a'; текст из нескольких букв "
         "пишут в двойных кавычках: \"abc\"."},
        {"char-too-long", "«character constant too long for its type|multi-character character constant»*",
         "В одинарных кавычках несколько символов. Один символ пишут так: 'a', а текст — в двойных кавычках: "
         "\"abc\"."},
        {"stray-character", "stray '*' in program",
         "В тексте программы (вне кавычек) стоит символ, которого нет в языке. Часто это русская буква, «ёлочки» "
         "или кавычки, скопированные из документа: напишите этот знак заново в английской раскладке."},
        {"bad-character", "extended character * is not valid in an identifier",
         "В тексте программы (вне кавычек) стоит знак {1}, которого нет в языке. Часто это кавычки или тире, "
         "скопированные из документа: напишите этот знак заново в английской раскладке."},
        // Names
        {"std-name", "'«cout|cin|endl|cerr|string|getline|vector|fixed|setprecision»' was not declared in this scope*",
         "Имя «{1}» из стандартной библиотеки не найдено. Добавьте после строк #include строку using namespace std; "
         "(или пишите std::{1}) и проверьте, что подключён нужный файл: #include <iostream> для cout и cin."},
        {"misspelled-name", "'*' was not declared in this scope; did you mean '*'?",
         "Имя «{1}» нигде не объявлено. Может быть, вы имели в виду «{2}»? Большие и маленькие буквы в именах "
         "различаются."},
        {"undeclared-name", "'*' was not declared in this scope*",
         "Имя «{1}» нигде не объявлено. Если это переменная, объявите её выше, например: int {1}; Проверьте и "
         "написание: cuot вместо cout или Cout вместо cout — это уже другое имя."},
        {"undeclared-name-c", "'*' undeclared *",
         "Переменная «{1}» не объявлена. Объявите её выше, например: int {1}; и проверьте, как написано имя."},
        {"not-declared", "'*' has not been declared*",
         "Имя «{1}» нигде не объявлено: проверьте написание и подключённые файлы #include."},
        {"not-in-std", "'*' is not a member of 'std'*",
         "В стандартной библиотеке не найдено «std::{1}»: либо имя написано с ошибкой, либо не подключён файл, где "
         "оно описано (#include <iostream> для cout, #include <string> для string)."},
        {"forgot-include", "'*' is defined in header '*'; did you forget to '#include *'?",
         "«{1}» описан в заголовочном файле {2}: добавьте в начало программы строку #include {2}"},
        {"not-a-type", "'*' does not name a type*",
         "Слово «{1}» стоит там, где должен быть тип (int, double, string), но такого типа нет. Проверьте написание, "
         "подключён ли нужный #include и не стоит ли команда вне функции main."},
        {"implicit-function", "implicit declaration of function '*'*",
         "Функция «{1}» не объявлена. Для printf и scanf нужна строка #include <stdio.h>, для sqrt и pow — "
         "#include <math.h>; свою функцию опишите выше main. Проверьте и написание имени."},
        {"not-a-function", "'*' cannot be used as a function",
         "«{1}» — не функция, поэтому после него нельзя ставить скобки ( ). Может быть, пропущен знак умножения: "
         "2*(a+b), а не 2(a+b)."},
        {"redeclared", "«redeclaration|redefinition» of '*'*",
         "Имя объявлено второй раз ({2}). В одном блоке имя объявляют один раз: уберите тип перед вторым "
         "использованием."},
        {"conflicting-declaration", "conflicting declaration '*'*",
         "Имя объявлено второй раз ({1}). В одном блоке имя объявляют один раз: уберите тип перед вторым "
         "использованием."},
        {"conflicting-types", "conflicting types for '*'*",
         "Функция «{1}» описана два раза по-разному: сравните её объявление и описание."},
        // A toolchain folder with parts missing: copied half, or an antivirus took a program away
        {"toolchain-part-missing", "cannot execute '*': *",
         "Не найдена часть компилятора — программа «{1}» (она лежит в папке компилятора, в libexec или bin). Папка "
         "компилятора скопирована не целиком, или файл забрал антивирус. Скопируйте папку компилятора заново "
         "целиком (для «Встроенного» — папку MinGW из архива Zevra) или выберите другую: «Сервис» → «Настройки». "
         "Если файл в карантине антивируса, верните его и добавьте папку компилятора в исключения."},
        {"toolchain-linker-missing", "cannot find '«ld|as»'",
         "Не найдена часть компилятора — программа «{1}». Скопируйте папку компилятора заново целиком (для «Встроенного» — "
         "папку MinGW из архива Zevra) или выберите другую: «Сервис» → «Настройки»."},
        // Header files
        {"old-header", "iostream.h: No such file or directory",
         "Файла iostream.h в современном C++ нет: пишите #include <iostream> (без .h) и добавьте строку using "
         "namespace std;"},
        {"conio-header", "conio.h: No such file or directory",
         "Файл conio.h есть только в некоторых компиляторах для Windows. Чтобы окно программы ждало клавишу, "
         "используйте cin.get() или getchar()."},
        {"standard-header-missing",
         "«iostream|cstdio|cstdlib|cmath|string|vector|algorithm|stdio.h|stdlib.h|math.h|string.h»: No such file or "
         "directory",
         "Компилятор не нашёл свой стандартный файл {1}. Имя написано верно — значит, компилятор установлен не "
         "полностью или в «Настройках» выбрана не та папка MinGW."},
        {"header-missing", "*: No such file or directory",
         "Файл «{1}» не найден. Проверьте имя в строке #include: стандартные файлы пишут в угловых скобках и без "
         "ошибок (<iostream>, <cmath>), а свои — в кавычках, и они должны лежать в папке программы."},
        // Conditions and operators
        {"assignment-in-condition", "suggest parentheses around assignment used as truth value*",
         "В условии стоит знак «=» — это присваивание. Для сравнения пишут два знака: if (a == 5)."},
        {"assign-to-value", "lvalue required as left operand of assignment",
         "Слева от «=» должна стоять переменная. Может быть, перепутаны стороны (5 = a вместо a = 5) или в условии "
         "нужен знак сравнения «==»."},
        {"read-only", "assignment of read-only variable '*'",
         "Переменная «{1}» объявлена как const, её значение менять нельзя."},
        {"else-without-if", "'else' without a previous 'if'",
         "У else нет своего if. Частые причины: точка с запятой сразу после if (...) или несколько команд в if без "
         "фигурных скобок { }."},
        {"cin-arrows", "no match for 'operator<<' (operand types are 'std::istream'*",
         "Для ввода с cin стрелки пишут в другую сторону: cin >> a;"},
        {"cout-arrows", "no match for 'operator>>' (operand types are 'std::ostream'*",
         "Для вывода в cout стрелки пишут в другую сторону: cout << a;"},
        {"operator-types", "no match for 'operator*' (operand types are*",
         "Знак {1} нельзя применить к значениям таких типов. Проверьте типы: например, строку нельзя сравнить с "
         "числом."},
        {"modulo-double", "invalid operands of types '*' and '*' to binary 'operator%'",
         "Остаток от деления «%» считают только для целых чисел (int). Для дробных чисел есть функция fmod из "
         "<cmath>."},
        {"not-an-array", "invalid types '*' for array subscript",
         "Квадратные скобки [ ] стоят после переменной, которая не массив. Проверьте, что она объявлена как "
         "массив, например: int a[10];"},
        // Types and values
        {"cannot-convert", "cannot convert *",
         "Значение одного типа нельзя превратить в другой: проверьте, что в переменную записывается значение "
         "подходящего типа (например, строку нельзя записать в переменную int)."},
        {"invalid-conversion", "invalid conversion from '*' to '*'*",
         "Значение типа {1} нельзя просто так превратить в {2}: проверьте типы переменных и значений."},
        {"format-type", "format '*' expects argument of type '*', but argument * has type '*'*",
         "Формат {1} в printf или scanf не подходит к значению. В scanf перед именем переменной нужен знак &: "
         "scanf(\"%d\", &a);"},
        {"uninitialized", "'*' is used uninitialized*",
         "Переменной «{1}» ещё не присвоено значение, а её уже используют. Задайте начальное значение, например: "
         "int {1} = 0;"},
        {"unused-variable", "unused variable '*'*",
         "Переменная «{1}» объявлена, но нигде не используется."},
        // Functions
        {"too-few-arguments", "too few arguments to function '*'",
         "Функции {1} передано меньше значений, чем она ждёт. Сравните вызов с её описанием."},
        {"too-many-arguments", "too many arguments to function '*'",
         "Функции {1} передано больше значений, чем она ждёт. Сравните вызов с её описанием."},
        {"no-return-type", "ISO C++ forbids declaration of '*' with no type*",
         "Перед «{1}» не указан тип. Тип результата пишут перед именем функции: int {1}()."},
        {"main-returns-int", "'::main' must return 'int'",
         "Функция main должна возвращать int: пишите int main(), а не void main()."},
        {"missing-return", "«no return statement in function returning non-void|control reaches end of non-void function»*",
         "Функция должна вернуть значение командой return, но её нет. Добавьте return в конце функции."},
        {"return-in-void", "return-statement with a value, in function returning 'void'*",
         "Функция объявлена как void (ничего не возвращает), а return возвращает значение. Уберите значение после "
         "return или смените тип функции."},
        {"nested-function", "a function-definition is not allowed here before '{' token",
         "Функцию нельзя описать внутри другой функции. Скорее всего, выше не хватает закрывающей «}» у предыдущей "
         "функции."},
        {"jump-to-case", "jump to case label*",
         "Переменная, объявленная внутри case, видна и в следующих case. Возьмите команды этого case в фигурные "
         "скобки { }."},
        {"break-outside", "break statement not within loop or switch",
         "break можно писать только внутри цикла или switch."},
        {"do-without-while", "expected 'while' before *",
         "После do { ... } нужен while (условие);"},
        // Building the program
        {"no-main", "undefined reference to '«main|WinMain|WinMain@16»'",
         "В программе нет функции main — с неё начинается выполнение. Проверьте, что она есть и написана маленькими "
         "буквами: int main()."},
        {"no-function-body", "undefined reference to '*'",
         "Функция {1} объявлена, но нигде не написано, что она делает (нет её тела в { }), или имя в описании и в "
         "вызове написано по-разному."},
        {"output-busy", "cannot open output file *: Permission denied",
         "Программу {1} нельзя записать: скорее всего, она ещё работает. Закройте окно программы и скомпилируйте "
         "снова. Если окна нет, значит, в эту папку нельзя записывать — сохраните программу в другую папку."},
        {"link-failed", "ld returned * exit status",
         "Программу не удалось собрать из скомпилированных частей; причина — в сообщении перед этим."},
    };
    return rules;
}

bool MatchPattern(std::string_view pattern, std::string_view text, std::vector<std::string>* captures)
{
    std::vector<std::string> own;
    std::vector<std::string>& into = captures ? *captures : own;
    into.clear();
    return Match(pattern, text, into);
}

Explanation ExplainCompilerText(std::string_view text)
{
    if (text.size() > kLongestMatched)
        return {};
    std::vector<std::string> captures;
    for (const ExplanationRule& rule : ExplanationRules()) {
        if (MatchPattern(rule.pattern, text, &captures))
            return {rule.id, Filled(rule.explanation, captures)};
    }
    return {};
}

} // namespace Routines
