// The explanation table against what the installed compilers really print:
// every case compiles a small broken program with the real gcc or g++ in a
// folder whose name has a blank and Cyrillic letters, through the captured
// run the build uses, and checks that the rule meant for it explains one of
// the messages. Every rule of the table has a case here.
#include "core/build/BuildReport.h"
#include "core/build/CommandLines.h"
#include "core/build/CompilerExplanations.h"
#include "core/build/CompilerOutput.h"
#include "platform/CapturedRun.h"
#include "ExplanationText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A row is plain data whose strings point at literals. CompileLineFor turns kind and flags into a
// shell command, CompileReport writes source to disk and runs that command, and the test looks for
// rule and says among the messages of the report. The fields are filled by position, both in
// kCases and in WholeProgramTest, so a new field belongs at the end or both places must change.
struct RealCase {
    // Compared with the explanationId of a message, and collected by the coverage test below. It
    // also becomes part of the test's name, where its hyphens turn into underscores.
    const char* rule;   // the rule that must explain one of the messages
    // Three functions read this: CompileLineFor picks the command, CanCompile the program that
    // must exist, CompileReport the file extension and the system the advice is for. A word none
    // of them knows is treated as "cpp".
    const char* kind;   // "c", "cpp", "cw" (gcc without -w: the warnings gcc 14 makes
                        // errors, or a teacher's -Wall), "mingw" (the MinGW-w64 cross g++)
    const char* flags;  // added after the compile line
    // Written to the file as it stands and also handed to the report as the document's text, so
    // the compiler and the explanations see the same bytes. Escapes such as \xE0 put single bytes
    // there, whatever the encoding of this file.
    const char* source;
    // Matched as a substring, so a row gives just the words that tell its advice from other advice
    // of the same rule: the many "undeclared-name" rows differ only here.
    const char* says;   // part of that row's explanation; "" when the row must stay silent
};

// The first rows of each group are the mistakes beginners make most, as
// studies of novices' compiler errors count them and pupils type them.
const RealCase kCases[] = {
    // Semicolons, brackets, quotes
    {"semicolon-after-type", "cpp", "", "struct A { int x; }\nint main() {}\n", "нужна точка с запятой: };"},
    {"semicolon", "c", "", "int main() { int x; x = 1 return 0; }\n", "Пропущена точка с запятой"},
    {"semicolon", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    int a;\n    cin >> a\n    cout << a;\n}\n",
     "Пропущена точка с запятой"},
    {"semicolon-declaration", "cpp", "", "#include <iostream>\nint main()\n{\n    int a = 5\n    std::cout << a;\n}\n",
     "Пропущена точка с запятой «;» в конце предыдущей строки."},
    {"semicolon", "cpp", "", "#include <iostream>\nint main()\n{\n    std::cout << \"Hello\" << std::endl\n}\n",
     "Пропущена точка с запятой «;» в конце этой строки."},
    // A keyword after the text: no "<<" is missing there.
    {"semicolon", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    int a = 1;\n"
                             "    if (a == 1) cout << \"one\" else cout << \"two\";\n}\n",
     "Пропущена точка с запятой «;» перед этим местом."},
    {"semicolon-end", "cpp", "", "struct A { int x };\nint main() {}\n", "Пропущена точка с запятой"},
    {"brace-missing", "cpp", "", "int main()\n{\n    if (1) {\n    int a;\n}\n", "Не хватает закрывающей скобки «}»"},
    {"brace-extra", "cpp", "", "int main()\n{\n    return 0;\n}\n}\n", "Лишняя скобка «}»"},
    {"brace-before", "cpp", "", "int main() { if (1) { int a = 1; else a = 2; }\n", "не хватает закрывающей скобки"},
    {"paren-missing", "cpp", "", "int main() { int a = (1 + 2; }\n", "у каждой «(» должна быть своя «)»"},
    {"paren-open", "cpp", "", "int main() { int a = 1; if a > 0 {} }\n", "if (a > b)"},
    {"value-missing", "cpp", "", "int main() { int a = ; }\n", "Здесь должно стоять значение"},
    {"value-missing", "cpp", "", "int main()\n{\n    int a = 5;\n    if (a => 3) return 1;\n}\n",
     "Знак «больше или равно» пишут так: >=, знак «=» — вторым."},
    {"value-missing", "cpp", "", "int sum(int a, int b) { return a + b; }\nint main()\n{\n    int x = sum(int a, int b);\n}\n",
     "Тип пишут только при объявлении"},
    {"name-expected", "cpp", "", "int main() { int int = 1; }\n", "Здесь должно стоять имя"},
    {"name-starts-with-digit", "cpp", "", "int main()\n{\n    int 2x = 1;\n}\n", "не может начинаться с цифры"},
    {"name-starts-with-digit", "cpp", "", "int main()\n{\n    float x = 3,5;\n}\n", "Дробные числа пишут с точкой"},
    {"name-expected", "c", "", "int main()\n{\n    float x = 3,5;\n    return 0;\n}\n", "Дробные числа пишут с точкой"},
    {"number-suffix", "c", "", "int main()\n{\n    int 2x = 1;\n    return 0;\n}\n", "Имя не может начинаться с цифры"},
    {"digit-then-letters", "cpp", "", "int main()\n{\n    int x = 1;\n    int y = 2x;\n}\n", "между числом и именем нужен знак"},
    {"outside-function", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    cout << 1;\n}\n    return 0;\n}\n",
     "Эта команда стоит вне функции"},
    {"initializer-expected", "cpp", "", "int a b;\nint main() {}\n", "Перед этим местом что-то пропущено"},
    {"string-open", "cpp", "", "#include <iostream>\nint main()\n{\n    std::cout << \"abc;\n}\n", "Текст в кавычках не закрыт"},
    {"char-open", "cpp", "", "int main()\n{\n    char c = 'ab;\n}\n", "Не закрыта одинарная кавычка"},
    {"char-too-long", "cpp", "", "int main() { char c = 'ab'; return c; }\n", "только одну букву"},
    {"stray-character", "cpp", "", "int main() { int a = 1 @; }\n", "английской раскладке"},
    // Russian letters outside quotes in a CP866 file, read by a compiler
    // that expects UTF-8 (the Windows build passes no input charset).
    {"stray-character", "cpp", "-finput-charset=utf-8", "int main()\n{\n    int a = 1; \xE0\xE1\n}\n", "русская буква"},
    {"directive-unknown", "cpp", "", "#use <iostream>\nint main() {}\n", "в языке нет"},
    {"unknown-type-suggested", "c", "", "Int main()\n{\n    return 0;\n}\n", "Может быть, вы имели в виду «int»?"},
    // The editor saves such a character as UTF-8 only in a UTF-8 document.
    {"bad-character", "cpp", "-finput-charset=utf-8", "int main() { int a = 1; \xE2\x80\x9C }\n", "английской раскладке"},
    // Names: misspelt words, standard names, names written in Russian
    {"std-name", "cpp", "", "#include <iostream>\nint main()\n{\n    cout << 1 << endl;\n}\n",
     "добавьте после строк #include строку using namespace std; или пишите std::cout"},
    {"std-name", "cpp", "", "using namespace std;\nint main()\n{\n    cout << 1;\n}\n",
     "Для «cout» нужна строка #include <iostream> в начале программы."},
    {"std-name", "cpp", "", "int main()\n{\n    cout << 1;\n}\n",
     "Для «cout» нужны строки #include <iostream> и using namespace std; в начале программы."},
    {"std-name", "cpp", "", "#include <iostream>\nint main()\n{\n    cout << 1;\n}\nusing namespace std;\n",
     "Строка using namespace std; стоит ниже, в строке 6"},
    {"std-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    cout << setw(5) << 1;\n}\n",
     "Для «setw» нужна строка #include <iomanip>"},
    {"std-name", "cpp", "", "#include <iostream>\n#include <string>\nint main()\n{\n    std::string s;\n    getline(cin, s);\n}\n",
     "добавьте после строк #include строку using namespace std; или пишите std::cin"},
    {"misspelled-name", "cpp", "", "int main() { int total = 0; return totl; }\n", "Может быть, вы имели в виду «total»?"},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    cout << 1;\n    retrun 0;\n}\n",
     "Может быть, вы имели в виду «return»?"},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    Cout << 1;\n}\n",
     "Может быть, вы имели в виду «cout»? Большие и маленькие буквы в именах различаются."},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    cuot << 1;\n}\n",
     "Может быть, вы имели в виду «cout»?"},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    int x = 1;\n    whlie (x < 5) x++;\n}\n",
     "Может быть, вы имели в виду «while»?"},
    {"misspelled-name", "cpp", "", "#include <cmath>\nint main()\n{\n    double r = sqr(4.0);\n    return r;\n}\n",
     "Может быть, вы имели в виду «sqrt»?"},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    int x = sqrt(4);\n}\n",
     "Для «sqrt» нужна строка #include <cmath> в начале программы."},
    {"undeclared-name", "cpp", "", "int main()\n{\n    summa = 1;\n}\n",
     "Имя «summa» нигде не объявлено. Если это переменная, объявите её выше с типом, например: int summa = 0;"},
    {"undeclared-name", "cpp", "", "int main()\n{\n    f();\n}\nvoid f() {}\n",
     "Функция «f» описана ниже, в строке 5. Перенесите её выше или напишите выше её заголовок: void f();"},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    if (1) {\n        int k = 1;\n    }\n    cout << k;\n}\n",
     "Переменная «k» объявлена в строке 6 внутри других фигурных скобок { }"},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    for (int i = 0; i < 3; i++)\n"
                                   "        cout << i;\n    cout << i;\n}\n",
     "Переменная «i» объявлена в заголовке цикла for в строке 5 и видна только внутри цикла."},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    for (int i = 0; i < 3; i++);\n"
                                   "    {\n        cout << i;\n    }\n}\n",
     "После for (...) в строке 5 стоит «;», и на ней цикл кончился. Уберите эту «;»."},
    {"undeclared-name", "cpp", "", "int main()\n{\n    int a = 1;\n    if (a > 0) a = 2;\n    elseif (a < 0) a = 3;\n}\n",
     "Может быть, вы имели в виду «else if»? Эти слова пишут через пробел."},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    for (i = 0; i < 3; i++) cout << i;\n}\n",
     "напишите её тип прямо в цикле"},
    {"undeclared-name", "cpp", "-finput-charset=utf-8",
     "#include <iostream>\nusing namespace std;\nint main()\n{\n    c\xD0\xBEut << 1;\n}\n",
     "есть русские буквы, похожие на латинские. Наберите его заново в английской раскладке: «cout»."},
    {"undeclared-name", "cpp", "-finput-charset=utf-8", "int main()\n{\n    \xD1\x81\xD1\x83\xD0\xBC = 1;\n}\n",
     "Имена пишут латинскими буквами"},
    {"undeclared-name-c", "c", "", "int main() { x = 1; return 0; }\n", "объявите её выше с типом, например: int x = 0;"},
    {"undeclared-name-c", "c", "", "#include <stdio.h>\nint main()\n{\n    cout << 1;\n}\n", "есть только в C++, а это программа на C"},
    {"misspelled-name-c", "c", "", "int main() { int total = 0; return totl; }\n", "Может быть, вы имели в виду «total»?"},
    {"not-declared", "cpp", "", "struct A { void f(B b); };\nint main() {}\n", "Проверьте, как оно написано, и что его описание стоит выше."},
    {"not-in-std", "cpp", "", "int main()\n{\n    std::cout << 1;\n}\n", "Для «cout» нужна строка #include <iostream>"},
    {"not-in-std", "cpp", "", "#include <iostream>\nint main()\n{\n    std::cot << 1;\n}\n", "Может быть, вы имели в виду «std::cout»?"},
    // Said once on the error row; the compiler's note after it adds nothing.
    {"forgot-include", "cpp", "", "int main()\n{\n    std::cout << 1;\n}\n", ""},
    {"not-a-type", "cpp", "", "strin s;\nint main() {}\n", "Может быть, вы имели в виду «string»?"},
    {"not-a-type-suggested", "cpp", "", "#include <string>\nstring s;\nint main() {}\n", "using namespace std;"},
    {"not-a-type-suggested", "cpp", "", "Int main()\n{\n    return 0;\n}\n", "Может быть, вы имели в виду «int»?"},
    {"unknown-type", "c", "", "int main()\n{\n    bool b = 1;\n    return b;\n}\n", "Для «bool» нужна строка #include <stdbool.h>"},
    {"unknown-type", "c", "", "int main()\n{\n    string s;\n    return 0;\n}\n", "есть только в C++"},
    {"implicit-function", "cw", "", "int main() { printf(\"x\"); return 0; }\n", "Для «printf» нужна строка #include <stdio.h>"},
    {"not-a-function", "cpp", "", "int main() { int a = 2; int b = a(3); return b; }\n", "пропущен знак умножения"},
    {"not-a-function", "cpp", "", "#include <iostream>\nint main()\n{\n    int mas[5];\n    std::cin >> mas(0);\n}\n",
     "«mas» — массив: его элементы пишут в квадратных скобках, mas[i], а не mas(i)."},
    {"redeclared", "cpp", "", "int main() { int a = 1; int a = 2; }\n", "объявлено второй раз"},
    {"redeclared", "c", "", "int main() { return 0; }\nint main() { return 1; }\n", "если функция — оставьте одно описание"},
    {"function-twice", "cpp", "", "int main() { return 0; }\nint main() { return 1; }\n", "Функция «int main» описана второй раз"},
    {"conflicting-declaration", "cpp", "", "int main() { int a = 1; double a = 2; }\n", "объявлено второй раз"},
    {"conflicting-types", "c", "", "int f(int);\ndouble f(int x) { return x; }\nint main() { return 0; }\n", "описана два раза"},
    // A toolchain with a part missing: the compiler proper, the linker; this
    // system's compiler comes from its packages.
    {"toolchain-part-missing", "cpp", "-wrapper /nonexistent/cc1plus,", "int main() {}\n",
     "Попросите учителя переустановить его (команда администратора: apt install --reinstall g++)"},
    {"toolchain-linker-missing", "cpp", "-fuse-ld=mold", "int main() {}\n", "Не найдена часть компилятора — программа «ld»"},
    // Header files and lines with #
    {"old-header", "cpp", "", "#include <iostream.h>\nint main() {}\n", "пишите #include <iostream>, без .h"},
    {"conio-header", "cpp", "", "#include <conio.h>\nint main() {}\n", "cin.get()"},
    {"standard-header-missing", "cpp", "-nostdinc++", "#include <iostream>\nint main() {}\n",
     "Попросите учителя переустановить его (команда администратора: apt install g++)"},
    {"standard-header-missing", "c", "", "#include <iostream>\nint main() {}\n", "есть только в C++, а это программа на C"},
    {"standard-header-missing", "c", "", "#include <cmath>\nint main() {}\n", "называется <math.h>"},
    {"header-missing", "cpp", "", "#include <iostrem>\nint main() {}\n", "Может быть, вы имели в виду #include <iostream>?"},
    {"header-missing", "cpp", "", "#include <windows.h>\nint main() {}\n", "есть только в Windows"},
    {"header-missing", "cpp", "", "#include \"my_things.h\"\nint main() {}\n", "Свои файлы пишут в кавычках"},
    {"directive-suggested", "cpp", "", "#inlude <iostream>\nint main() {}\n", "Может быть, вы имели в виду «#include»?"},
    // gcc's own guess here is a word of its own that pupils never need.
    {"directive-suggested", "cpp", "", "#inport <iostream>\nint main() {}\n", "в языке нет"},
    {"include-brackets", "cpp", "", "#include iostream\nint main() {}\n", "в угловых скобках"},
    // Conditions and operators
    {"assignment-in-condition", "cpp", "-Wall", "int main() { int a = 1; if (a = 2) return 1; }\n", "if (a == 5)"},
    {"assign-to-value", "cpp", "", "int main() { int a = 1; 5 = a; }\n", "Слева от «=» должна стоять переменная"},
    {"read-only", "cpp", "", "int main() { const int a = 1; a = 2; }\n", "менять нельзя"},
    {"else-without-if", "cpp", "", "int main()\n{\n    int a = 1;\n    if (a > 0);\n        a = 2;\n    else\n        a = 3;\n}\n",
     "нет ли «;» сразу после if (...)"},
    {"cin-arrows", "cpp", "", "#include <iostream>\nusing namespace std;\nint main() { int a; cin << a; }\n", "cin >> a;"},
    {"cin-text", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    int a;\n    cin >> \"Enter\" >> a;\n}\n",
     "В cin текст в кавычках не пишут"},
    {"cout-arrows", "cpp", "", "#include <iostream>\nusing namespace std;\nint main() { int a = 1; cout >> a; }\n", "cout << a;"},
    {"endl-with-cin", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    int x;\n    cin >> x >> endl;\n}\n",
     "endl пишут только при выводе"},
    {"semicolon", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    int a = 1;\n    cout << \"a = \" a;\n}\n",
     "Между частями вывода нужен знак «<<»"},
    {"semicolon", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    for (int i = 0, i < 3, i++) cout << i;\n}\n",
     "разделяют точкой с запятой, а не запятой"},
    {"operator-types", "cpp", "", "#include <string>\nint main() { std::string s; if (s == 1) {} }\n",
     "строку нельзя сравнить с числом"},
    {"operator-types", "cpp", "", "#include <iostream>\nvoid f() {}\nint main()\n{\n    std::cout << f();\n}\n",
     "Проверьте, что стоит слева и справа от него."},
    {"semicolon", "cpp", "", "int main()\n{\n    int a = 1;\n    if (a > 0)\n        a = 2;\n    else (a < 0)\n        a = 3;\n}\n",
     "После else условие не пишут"},
    {"modulo-double", "cpp", "", "int main() { double d = 5.0; int r = d % 2; return r; }\n", "только для целых чисел"},
    {"add-quoted-texts", "cpp", "", "#include <string>\nint main()\n{\n    std::string t = \"a\" + \"b\";\n}\n", "знаком «+» не складывают"},
    {"compare-char-string", "cpp", "", "int main()\n{\n    char c = 'a';\n    if (c == \"a\") return 1;\n}\n", "c == 'a'"},
    {"switch-string", "cpp", "", "#include <string>\nint main()\n{\n    std::string s;\n    switch (s) { case 1: break; }\n}\n",
     "switch работает только с целыми числами"},
    {"duplicate-case", "cpp", "", "int main()\n{\n    int x = 1;\n    switch (x) { case 1: break; case 1: break; }\n}\n",
     "Два case с одним и тем же значением"},
    // Arrays and strings
    {"not-an-array", "cpp", "", "int main() { int a = 1; a[0] = 2; }\n", "Квадратные скобки"},
    {"member-of-array", "cpp", "", "int main()\n{\n    int a[3] = {1, 2, 3};\n    return a.size();\n}\n", "«a» — массив"},
    {"member-of-simple", "cpp", "", "int main()\n{\n    int n = 5;\n    return n.length();\n}\n", "У «n» нет «.length»"},
    {"power-stars", "cpp", "", "int main()\n{\n    double r = 2;\n    double s = 3.14 * r ** 2;\n}\n", "Знака степени «**» нет"},
    {"cannot-convert", "cpp", "", "#include <string>\nint main()\n{\n    std::string s;\n    int n = s.length;\n}\n",
     "После «length» нужны скобки: length()."},
    {"colon-missing", "cpp", "", "int main()\n{\n    int a = 1;\n    switch (a)\n    {\n    case 1\n        a = 2;\n    }\n}\n",
     "После case и его значения нужно двоеточие: case 2:"},
    {"too-many-initializers", "cpp", "", "int main()\n{\n    int a[3] = {1, 2, 3, 4};\n}\n", "больше значений, чем мест"},
    {"array-assignment", "cpp", "", "int main()\n{\n    int a[3], b[3];\n    b = a;\n}\n", "по одному элементу"},
    {"char-array-assignment", "cpp", "", "int main()\n{\n    char w[10];\n    w = \"abc\";\n}\n", "string"},
    {"array-size-unknown", "cpp", "", "int main()\n{\n    int q[];\n}\n", "не указан размер"},
    // Types and values
    {"conversion-to-string", "cpp", "", "#include <string>\nint main()\n{\n    std::string s = 5;\n}\n", "to_string(5)"},
    {"quotes-for-char", "cpp", "", "int main()\n{\n    char c = \"a\";\n}\n", "в одинарных кавычках"},
    {"quotes-for-number", "cpp", "", "int main()\n{\n    int n = \"5\";\n}\n", "Число пишут без кавычек"},
    {"cannot-convert", "cpp", "", "#include <string>\nint main() { std::string s = \"a\"; int x = s; }\n", "не того типа"},
    {"invalid-conversion", "cpp", "", "int main() { int a = 1; int* p = a; }\n", "Проверьте типы"},
    {"format-type", "cw", "-Wall", "#include <stdio.h>\nint main() { double d = 1; printf(\"%d\", d); return 0; }\n",
     "для double — %f"},
    {"format-type", "cw", "-Wall", "#include <stdio.h>\nint main() { int a; scanf(\"%d\", a); return a; }\n",
     "В scanf перед именем переменной нужен знак &"},
    {"uninitialized", "cpp", "-Wall", "int main() { int a; return a; }\n", "ещё нет значения"},
    {"unused-variable", "cpp", "-Wall", "int main() { int a; return 0; }\n", "нигде не используется"},
    {"const-uninitialized", "cpp", "", "int main()\n{\n    const int n;\n}\n", "сразу при объявлении"},
    {"void-value", "cpp", "", "void f() {}\nint main()\n{\n    int x = f();\n}\n", "ничего не возвращает"},
    // Functions
    {"too-few-arguments", "cpp", "", "int f(int a, int b) { return a + b; }\nint main() { return f(1); }\n", "меньше значений"},
    {"too-many-arguments", "cpp", "", "int f(int a) { return a; }\nint main() { return f(1, 2); }\n", "больше значений"},
    {"no-matching-function", "cpp", "", "#include <iostream>\n#include <string>\nusing namespace std;\nint main()\n{\n    string s;\n    getline(s);\n}\n",
     "getline(cin, s);"},
    {"no-matching-function", "cpp", "", "#include <cmath>\n#include <string>\nint main()\n{\n    std::string s;\n    double d = std::pow(s);\n}\n",
     "неподходящими значениями"},
    {"no-return-type", "cpp", "", "main()\n{\n    return 0;\n}\n", "int main()"},
    {"main-returns-int", "cpp", "", "void main() {}\n", "int main()"},
    {"missing-return", "cpp", "", "int f() { }\nint main() { return f(); }\n", "Добавьте return"},
    {"return-in-void", "cpp", "", "void f() { return 1; }\nint main() { f(); }\n", "смените void на int"},
    {"nested-function", "cpp", "", "int main() { int f() { return 1; } }\n", "внутри другой функции"},
    {"jump-to-case", "cpp", "", "int main() { int a = 1; switch (a) { case 1: int b = 2; break; case 2: break; } }\n", "в скобки { }"},
    {"break-outside", "cpp", "", "int main() { break; }\n", "внутри цикла или switch"},
    {"continue-outside", "cpp", "", "int main() { continue; }\n", "внутри цикла"},
    {"do-without-while", "cpp", "", "int main() { do { } ; }\n", "while (условие);"},
    // Building the program
    {"no-main", "cpp", "", "int f() { return 1; }\n", "нет функции main"},
    {"no-main", "cpp", "", "int mian() { return 0; }\n", "Может быть, это «mian»: пишите int main() маленькими буквами."},
    {"no-main", "cpp", "", "#include <iostream>\nint Main()\n{\n    return 0;\n}\n", "Может быть, это «Main»"},
    {"no-main", "mingw", "", "int f() { return 1; }\n", "нет функции main"},
    // The Windows compiler: no input charset (a CP866 file's Russian letters
    // are stray bytes to it), and the advice of a Windows system.
    {"undeclared-name", "mingw", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    retrun 0;\n}\n",
     "Может быть, вы имели в виду «return»?"},
    {"std-name", "mingw", "", "int main()\n{\n    cout << 1;\n}\n",
     "Для «cout» нужны строки #include <iostream> и using namespace std; в начале программы."},
    {"stray-character", "mingw", "", "int main()\n{\n    int \xE0 = 1;\n}\n", "русская буква"},
    {"standard-header-missing", "mingw", "-nostdinc++", "#include <iostream>\nint main() {}\n",
     "Выберите другую папку компилятора: «Сервис» → «Настройки»."},
    {"no-function-body", "cpp", "", "int f();\nint main() { return f(); }\n", "нет тела"},
    {"link-failed", "cpp", "", "int f();\nint main() { return f(); }\n", "причина — в сообщении выше"},
    // The linker cannot write the program: an ordinary user in a folder it
    // may not write (setpriv starts the compiler as that user).
    {"output-busy", "cpp", "setpriv", "int main() { return 0; }\n", "В эту папку нельзя записывать"},
};

// The full path serves both the check in CanCompile and the command itself, so the program looked
// for is the one that is run.
const char* const kMinGW = "/usr/bin/x86_64-w64-mingw32-g++-posix";

// Gives the shell command for a row. The "c" and "cpp" rows go through Routines::CompileLine, so
// they test the command the product builds; "mingw" and "cw" have their commands written out here.
// The source name is relative, so the command works only while the fixture's folder is the current
// one.
std::string CompileLineFor(const RealCase& c, const std::string& source)
{
    // A std::string, so that the comparisons below look at the letters and not at the addresses of
    // two literals.
    const std::string kind = c.kind;
    // No input charset is given here, so the row with \xE0 reaches the compiler as a stray byte.
    // The single quotes keep the blank in both names from splitting them into two arguments. Empty
    // flags leave a blank at the end, which the shell drops.
    if (kind == "mingw")
        return std::string(kMinGW) + " '" + source + "' -o 'моя программа.exe' " + c.flags;
    // Option -w silences gcc's warnings even beside -Wall, so the rows about printf and scanf need
    // a command without it. With flags "-Wall" this gives: gcc 'моя программа.c' -o 'моя
    // программа.exe' -Wall.
    if (kind == "cw")
        return "gcc '" + source + "' -o 'моя программа.exe' " + c.flags;
    // Both kinds with a command of their own have returned by now, so whatever is not "c" is
    // compiled as C++.
    const Routines::DocumentKind documentKind = kind == "c" ? Routines::DocumentKind::C : Routines::DocumentKind::Cpp;
    // PosixShell asks for the quoting of a Unix shell, which the blank in both names depends on.
    const std::string line = Routines::CompileLine("", documentKind, source, "моя программа", Routines::CommandSyntax::PosixShell);
    const std::string flags = c.flags;
    // Here "setpriv" is a marker and not a compiler option: it goes in front of the command
    // instead of after it. Both ids change and the extra groups are dropped, so no group
    // membership can give back the right to write into the folder. Changing ids takes privileges
    // of its own, such as root's.
    if (flags == "setpriv")
        return "setpriv --reuid=65534 --regid=65534 --clear-groups " + line;
    // The flags come last because gcc takes the last value of an option given twice:
    // -finput-charset=utf-8 in a row wins over a charset named earlier in the line.
    return flags.empty() ? line : line + " " + flags;
}

// Compiles in a folder whose name has a blank and Cyrillic letters, through
// the captured run the build uses, and reads the report as the build does.
class RealCompilerFixture : public ::testing::Test {
protected:
    // Gives each test an empty folder of its own and makes it the current one, which the relative
    // names in the commands rely on. The current folder belongs to the whole process, so two of
    // these tests cannot run at once in threads of one process; separate processes are kept apart
    // by the process id in the path.
    void SetUp() override
    {
        // For a parameterized test the name holds a slash and the parameter's name, as in
        // RealMessageIsExplainedByItsRule/semicolon_c_1.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name made fit for one folder: the example above becomes
        // RealMessageIsExplainedByItsRule-semicolon-c-1. A slash left in it would nest another
        // folder, and removing root would then leave the outer one behind.
        std::string tag;
        // The cast matters because isalnum is undefined for a negative char.
        for (char c : test)
            tag += (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
        // The process id keeps test programs running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("zevra-explain-" + std::to_string(::getpid()) + "-" + tag);
        // The hard name sits one level below root, so that root's own name stays plain ASCII and
        // removing root takes everything with it.
        folder = root / "Мои программы";
        // A run that was killed may have left a folder with the same process id and name. Its old
        // files must not meet the new source, and removing a path that does not exist is no error.
        fs::remove_all(root);
        fs::create_directories(folder);
        // Taken before the change below, since TearDown has to go back to it.
        savedDir = fs::current_path();
        fs::current_path(folder);
    }
    // The order matters: leave the folder, make sure it can be emptied, then remove it. GoogleTest
    // also calls this after a skipped test and after a failed ASSERT in the body, so the tests
    // themselves clean up nothing.
    void TearDown() override
    {
        // If the process stayed in the removed folder, the next SetUp could not read its current
        // path and would throw.
        fs::current_path(savedDir);
        // Replaces whatever rights the setpriv case has set. The owner needs write and search
        // rights on a folder to delete what is in it.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(root);
    }

    // False (and the test skipped) when the compiler or setpriv is missing.
    bool CanCompile(const RealCase& c)
    {
        // The same two tests of kind stand in CompileReport. A new C-like kind has to be added in
        // both, or the check and the file extension disagree.
        const std::string kind = c.kind;
        const bool isC = kind == "c" || kind == "cw";
        // For "c" and "cw" this is gcc, for "mingw" the cross compiler, and g++ for the rest.
        // WholeProgramTest passes "cpp" and so asks for g++.
        const char* compiler = isC ? "/usr/bin/gcc" : kind == "mingw" ? kMinGW : "/usr/bin/g++";
        // X_OK asks whether this process may execute the file, so a file that exists without that
        // right counts as missing too.
        if (::access(compiler, X_OK) != 0)
            return false;
        // True at once for a row with any other flags; only the "setpriv" row needs the second
        // program as well.
        return std::string(c.flags) != "setpriv" || ::access("/usr/bin/setpriv", X_OK) == 0;
    }

    // Writes the row's source, compiles it and reads the printed text into a report. The raw text
    // goes to output and the report's rows, one a line, to rows; both serve the failure messages
    // of the callers. SetUp must have run, and CanCompile should have said yes before.
    Routines::BuildReport CompileReport(const RealCase& c, std::string& output, std::string& rows)
    {
        const std::string kind = c.kind;
        const bool isC = kind == "c" || kind == "cw";
        const std::string flags = c.flags;
        // The extension tells the compiler the language: "c" and "cw" give .c, "cpp" and "mingw"
        // give .cpp.
        const std::string source = std::string("моя программа.") + (isC ? "c" : "cpp");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the compiler opens it.
        std::ofstream(folder / source) << c.source;
        // The other user must be able to read the source but not to create the program beside it.
        // The compile then succeeds, and only the linker's writing of the output fails, which is
        // the case the row is about.
        if (flags == "setpriv") {
            // These calls replace the rights altogether, so the result does not depend on the
            // umask of the process that runs the tests.
            fs::permissions(folder / source, fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
            // Read and search rights without the right to write, for the group as well as for
            // others: entering the folder works, creating a file in it does not.
            fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                        fs::perms::group_read | fs::perms::group_exec);
            // Others need the search right on root too, or a path that leads through it to the
            // folder would be refused.
            fs::permissions(root, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        }
        // The limit is two minutes. The same value goes to FailedCompileReport below, so the
        // report is told the limit that the run really had.
        Platform::CapturedRunOptions options;
        options.timeLimitMs = 120000;
        // The command names its files without a folder and finds them because SetUp made the
        // test's folder the current one.
        const Platform::CapturedRunResult run = Platform::RunCaptured(CompileLineFor(c, source), options);
        // An empty exitCode means there is no exit status to judge. This is an EXPECT because
        // ASSERT macros return without a value and cannot stand in a function that returns a
        // report. The status itself is not checked: some rows only draw a warning.
        EXPECT_TRUE(run.exitCode.has_value());
        output = run.output;
        // What the report has to know about the document besides the compiler's words: its text,
        // its language and its system.
        Routines::CompiledSource compiled;
        compiled.text = c.source;
        // True for "cw" as well. It is what lets a C program that uses cout be told that the name
        // exists only in C++.
        compiled.cDocument = isC;
        // The system the advice is meant for, not the one the test runs on. With the standard
        // headers missing, "win" must send the pupil to the compiler folder in the settings, while
        // "linux" must name the apt command.
        compiled.osTag = kind == "mingw" ? "win" : "linux";
        // Called whatever the exit status, in spite of the name. A -Wall row such as
        // "unused-variable" compiles with no error, and its warning is read from the output in the
        // same way.
        Routines::BuildReport report = Routines::FailedCompileReport(run, source, 1, options.timeLimitMs, compiled);
        rows.clear();
        // Only for people: a failed case prints these rows next to the compiler's own text, which
        // shows whether the reading or the rule went wrong.
        for (const Routines::BuildMessage& message : report.messages)
            rows += Routines::RowText(message) + "\n";
        return report;
    }

    // The folder that TearDown removes with all its contents. Nothing is compiled in it directly.
    fs::path root;
    // The current folder during a test; the source and the program both lie here.
    fs::path folder;
    // The process's folder from before the test, restored by TearDown.
    fs::path savedDir;
};

// WithParamInterface adds only GetParam. TestWithParam would bring in a second testing::Test base
// beside the one that RealCompilerFixture already has.
class CompilerExplanationsTest : public RealCompilerFixture, public ::testing::WithParamInterface<RealCase> {};

// Passes when at least one message comes from the row's rule, stands on its own and says the
// expected words. Other messages are allowed, since one mistake often makes the compiler complain
// several times. The wording of their explanations is checked all the same.
TEST_P(CompilerExplanationsTest, RealMessageIsExplainedByItsRule)
{
    const RealCase& c = GetParam();
    // A missing compiler skips the case and does not fail it, so a machine without the MinGW-w64
    // compiler still runs the other rows. GTEST_SKIP returns from the test body.
    if (!CanCompile(c))
        GTEST_SKIP() << c.kind << ": the compiler or setpriv is not installed";
    // Filled by CompileReport and printed only when the case fails.
    std::string output;
    std::string seen;
    const Routines::BuildReport report = CompileReport(c, output, seen);

    // Set by any one matching message and never cleared, so a later row of the same rule with
    // other words does no harm.
    bool explained = false;
    const std::string says = c.says;
    // Goes over all messages, also those of rules this row does not name, so a badly worded
    // explanation fails wherever it turns up. An empty result from ExplanationTextProblem means
    // that it found nothing.
    for (const Routines::BuildMessage& message : report.messages)
        EXPECT_EQ(TestSupport::ExplanationTextProblem(message.explanation), "") << message.explanation;
    for (const Routines::BuildMessage& message : report.messages) {
        // A row with followsLine set refers to an error in another line, so it cannot prove that
        // the rule gives its own advice.
        if (message.explanationId != c.rule || message.followsLine != 0)
            continue;
        // Looks for the literal texts {1} to {9}. One left in the explanation means that a part of
        // the compiler's message was not put in its place.
        for (char digit = '1'; digit <= '9'; ++digit) // every placeholder filled
            EXPECT_EQ(message.explanation.find(std::string("{") + digit + "}"), std::string::npos) << message.explanation;
        // The empty case needs its own branch, because find("") succeeds at position 0 in any text
        // and would accept a row that does speak. For "forgot-include" the rule must match and its
        // explanation must be empty.
        if (says.empty() ? message.explanation.empty() : message.explanation.find(says) != std::string::npos)
            explained = true;
    }
    // Checked once after the loop, with the compiler's text and the rows read from it. When a new
    // compiler version words a message differently, this output shows the new words.
    EXPECT_TRUE(explained) << "expected «" << says << "» from " << c.rule << "\ncompiler printed:\n"
                           << output << "\nrows:\n" << seen;
}

// Builds the readable end of a test's name: the first row of kCases becomes
// semicolon_after_type_cpp_0 and the second semicolon_c_1.
std::string CaseName(const ::testing::TestParamInfo<RealCase>& info)
{
    // The index keeps the names apart, since many rows share both rule and kind and GoogleTest
    // refuses duplicate names. It also means that a row put in the middle renames the tests after
    // it.
    std::string name = std::string(info.param.rule) + "_" + info.param.kind + "_" + std::to_string(info.index);
    // GoogleTest allows only letters, digits and underscores here, and the rule names have
    // hyphens.
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// Makes one test for each row of kCases, so a new row needs no other registration. CaseName gives
// the names by which a single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, CompilerExplanationsTest, ::testing::ValuesIn(kCases), CaseName);

// Needs no compiler, so it also runs where the cases above are skipped; a skipped row still counts
// as covered. It looks one way only: a row that names a rule the table does not have is caught by
// its own case, where no message can carry that name.
TEST(CompilerExplanationsCoverage, EveryRuleHasARealCase)
{
    // A set, because a rule may have many rows and one is enough.
    std::set<std::string> covered;
    for (const RealCase& c : kCases)
        covered.insert(c.rule);
    // An EXPECT, so that one run lists all the rules without a case and not just the first.
    for (const Routines::ExplanationRule& rule : Routines::ExplanationRules())
        EXPECT_TRUE(covered.count(rule.id)) << rule.id << " has no real compiler case";
}


// Whole programs with one mistake that the compiler reports several times,
// and one with two mistakes of their own: the first error comes right
// after the summary, a cause is explained once, rows that follow from an
// earlier error say so, and independent errors keep their own advice.
struct ExpectedRow {
    // The line in the program's source, counted from 1. It is compared exactly, so a line added to
    // a source moves the numbers here and also those inside the expected explanations.
    int line;
    // Searched for in the explanation of the row at the same place in the report.
    const char* says; // part of the explanation
};

// A program and the whole list of errors and warnings it must give, in the order of the report. An
// additional row fails the test just as a missing one does, which is stricter than the cases
// above.
struct WholeProgram {
    // Used as the test's name without any change, so it may hold only letters, digits and
    // underscores and must not repeat.
    const char* name;
    const char* source;
    std::vector<ExpectedRow> rows; // the errors and warnings, notes left out
};

const WholeProgram kWholePrograms[] = {
    {"MissingIncludeForThreeNames",
     "using namespace std;\nint main()\n{\n    int a;\n    cin >> a;\n    cout << a << endl;\n}\n",
     {{5, "Для «cin» нужна строка #include <iostream> в начале программы."},
      {6, "Причина та же, что у ошибки в строке 5."},
      {6, "Причина та же, что у ошибки в строке 5."}}},
    {"ExtraBraceClosesMainEarly",
     "#include <iostream>\nusing namespace std;\nint main()\n{\n    cout << 1;\n}\n    cout << 2;\n    return 0;\n}\n",
     {{7, "Эта команда стоит вне функции"},
      {8, "Причина та же, что у ошибки в строке 7."},
      {9, "Причина та же, что у ошибки в строке 7."}}},
    {"MissingBraceBeforeTheNextFunction",
     "#include <iostream>\nusing namespace std;\nint f()\n{\n    if (1) {\n    return 1;\n}\nint main()\n{\n"
     "    cout << f();\n}\n",
     {{9, "Функцию нельзя описать внутри другой функции"},
      {8, "Скорее всего, это следствие ошибки в строке 9"},
      {11, "Причина та же, что у ошибки в строке 9."}}},
    {"MissingBraceWithTheHeadingOnOneLine",
     "int f()\n{\n    if (1) {\n    return 1;\n}\nint main() {\n    return f();\n}\n",
     {{6, "Функцию нельзя описать внутри другой функции"},
      {6, "Скорее всего, это следствие ошибки в строке 6"},
      {8, "Причина та же, что у ошибки в строке 6."}}},
    {"UnclosedQuote",
     "#include <iostream>\nusing namespace std;\nint main()\n{\n    cout << \"Hello;\n    return 0;\n}\n",
     {{5, "Текст в кавычках не закрыт"},
      {5, "Скорее всего, это следствие ошибки в строке 5"},
      {6, "Скорее всего, это следствие ошибки в строке 5"}}},
    {"NameOfAFailedDeclaration",
     "#include <iostream>\nusing namespace std;\nint main()\n{\n    strin s;\n    s = \"a\";\n}\n",
     {{5, "Может быть, вы имели в виду «string»?"}, {6, "Скорее всего, это следствие ошибки в строке 5"}}},
    {"TwoMistakesOfTheirOwn",
     "#include <iostream>\nusing namespace std;\nint main()\n{\n    int a = 5\n    cout << a;\n    cout << b;\n}\n",
     {{6, "Пропущена точка с запятой"}, {7, "Имя «b» нигде не объявлено"}}},
};

// Shares the folder and the compile steps with the table's test; only the parameter differs.
class WholeProgramTest : public RealCompilerFixture, public ::testing::WithParamInterface<WholeProgram> {};

// Checks the report as a whole: the summary, then the first error, then each error and warning in
// its place with its own advice or a pointer to the line that caused it.
TEST_P(WholeProgramTest, EachCauseIsExplainedOnceAndTheFirstErrorFirst)
{
    const WholeProgram& program = GetParam();
    // Wraps the program as a row so that CompileReport can be used. It reads only kind, flags and
    // source, so rule and says stay empty.
    const RealCase c{"", "cpp", "", program.source, ""};
    if (!CanCompile(c))
        GTEST_SKIP() << "g++ is not installed";
    std::string output;
    std::string rows;
    const Routines::BuildReport report = CompileReport(c, output, rows);
    // Adds the compiler's text and the rows to each failure reported from here to the end of the
    // test, so the checks below need not print them.
    SCOPED_TRACE("compiler printed:\n" + output + "\nrows:\n" + rows);
    // An ASSERT, since the next line reads the first message.
    ASSERT_FALSE(report.messages.empty());
    // With 0 as its second argument rfind tries only the start of the text, so this asks whether
    // the summary begins with these words.
    EXPECT_EQ(report.messages[0].text.rfind("Компиляция не удалась.", 0), 0u);
    // Guards the reading of the second message below.
    ASSERT_GE(report.messages.size(), 2u);
    EXPECT_EQ(report.messages[1].kind, Routines::MessageKind::Error); // the first error right after the summary
    // Pointers into report.messages, good as long as the report lives and its list does not
    // change; the report is const here.
    std::vector<const Routines::BuildMessage*> diagnostics;
    for (const Routines::BuildMessage& message : report.messages) {
        // Keeps the report's order and leaves out the notes, whose number depends on how talkative
        // the compiler is. They are looked at in the last loop.
        if (message.kind == Routines::MessageKind::Error || message.kind == Routines::MessageKind::Warning)
            diagnostics.push_back(&message);
    }
    // An ASSERT because the loop reads program.rows with the index of diagnostics: with more
    // messages than expected rows it would run past the end.
    ASSERT_EQ(diagnostics.size(), program.rows.size());
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        // Names the message in both checks below; the trace ends with each turn of the loop.
        SCOPED_TRACE(diagnostics[i]->text);
        EXPECT_EQ(diagnostics[i]->line, program.rows[i].line);
        // For a row that follows from an earlier error the words include that error's line number,
        // so this also checks that it points to the right cause.
        EXPECT_NE(diagnostics[i]->explanation.find(program.rows[i].says), std::string::npos) << diagnostics[i]->explanation;
    }
    // A note under an explained row adds no second explanation.
    for (std::size_t i = 1; i < report.messages.size(); ++i) {
        // Looks only at a note that comes right after an explained error or warning, which is why
        // the loop starts at 1. A note after another note, or after a row without advice, is not
        // judged.
        if (report.messages[i].kind == Routines::MessageKind::Note && !report.messages[i - 1].explanation.empty() &&
            report.messages[i - 1].kind != Routines::MessageKind::Note)
            EXPECT_EQ(report.messages[i].explanation, "") << report.messages[i].text;
    }
}

// The lambda hands over the program's name as it is, where the table above needs CaseName to clean
// and number its names.
INSTANTIATE_TEST_SUITE_P(Programs, WholeProgramTest, ::testing::ValuesIn(kWholePrograms),
                         [](const ::testing::TestParamInfo<WholeProgram>& info) { return std::string(info.param.name); });


// gcc in Russian (a pupil's or teacher's environment that overrides the
// compile's LC_ALL=C): the rows keep the compiler's Russian words and give
// no advice, since no English pattern may guess at them.
class RussianCompilerTest : public RealCompilerFixture, public ::testing::WithParamInterface<const char*> {};

// Compiles by itself instead of through CompileReport, because the command needs an environment of
// its own. The messages must still be read as errors in the document, but with no explanation and
// no pointer to another line.
TEST_P(RussianCompilerTest, RowsKeepTheCompilersWordsWithoutAdvice)
{
    // Without the translation file g++ would answer in English and the test would have nothing to
    // check, so it is skipped.
    if (::access("/usr/bin/g++", X_OK) != 0 || ::access("/usr/share/locale/ru/LC_MESSAGES/gcc-12.mo", R_OK) != 0)
        GTEST_SKIP() << "g++ or its Russian messages (gcc-12-locales) are not installed";
    const std::string source = "моя программа.cpp";
    std::ofstream(folder / source) << GetParam();
    Platform::CapturedRunOptions options;
    options.timeLimitMs = 120000;
    // LANGUAGE chooses the translation, but gettext ignores it in the plain C locale. So LC_ALL
    // names C.UTF-8, which also lets the Russian letters come out as UTF-8.
    const std::string line = "env LANGUAGE=ru LC_ALL=C.UTF-8 " +
                             Routines::CompileLine("", Routines::DocumentKind::Cpp, source, "моя программа",
                                                   Routines::CommandSyntax::PosixShell);
    const Platform::CapturedRunResult run = Platform::RunCaptured(line, options);
    Routines::CompiledSource compiled;
    compiled.text = GetParam();
    compiled.osTag = "linux";
    // The same reading as for English output; nothing tells it which language the compiler spoke.
    const Routines::BuildReport report = Routines::FailedCompileReport(run, source, 1, options.timeLimitMs, compiled);
    SCOPED_TRACE("compiler printed:\n" + run.output);
    // The summary and at least one row from the compiler.
    ASSERT_GE(report.messages.size(), 2u);
    // If the output were English after all, explanations would be right to appear, and the checks
    // below would fail for a misleading reason. This line shows the real cause.
    EXPECT_NE(run.output.find("ошибка"), std::string::npos); // the compiler did speak Russian
    // Becomes true when some row is read both as an error and as lying in the pupil's document.
    bool anError = false;
    for (const Routines::BuildMessage& message : report.messages) {
        SCOPED_TRACE(message.text);
        anError = anError || (message.kind == Routines::MessageKind::Error && message.inDocument);
        // Advice here would mean that a pattern written for English words has matched Russian
        // ones.
        EXPECT_EQ(message.explanation, "");
        // Zero means that the row points to no other error.
        EXPECT_EQ(message.followsLine, 0);
    }
    // Without this the loop would also pass on a report whose rows were not recognized at all,
    // since such rows have no explanation either.
    EXPECT_TRUE(anError);
}

// Six common mistakes: a missing semicolon, a misspelt word, cout without its header, a misspelt
// header, an open quote and an extra brace. The table has English rows for the same kinds of
// mistake, and those must give advice. No name function is passed, so the tests are numbered from
// 0 to 5.
INSTANTIATE_TEST_SUITE_P(Programs, RussianCompilerTest,
                         ::testing::Values("int main()\n{\n    int a = 5\n    return a;\n}\n",
                                           "#include <iostream>\nusing namespace std;\nint main()\n{\n    retrun 0;\n}\n",
                                           "int main()\n{\n    cout << 1;\n}\n", "#include <iostrem>\nint main() {}\n",
                                           "#include <iostream>\nusing namespace std;\nint main()\n{\n    cout << \"abc;\n}\n",
                                           "int main()\n{\n    return 0;\n}\n}\n"));

} // namespace
#endif
