// How often a real CP866 text would be taken for UTF-8 by the load rule
// (well-formed UTF-8 whose characters beyond ASCII read as a pupil's text).
// Generates school-style texts with Russian words and pseudo-graphics, the
// same on every run, and counts by kind of text the CP866 files the rule
// reads as UTF-8, and the same texts saved as UTF-8 that it still
// recognises.
//   build-bench/bench/zevra_utf8_false_positives

#include "core/text/CodePages.h"
#include "core/document/Document.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Short words matter most here, since one impossible byte anywhere rules UTF-8 out. «рад» is E0 A0
// A4 in CP866, which is also one well-formed three-byte UTF-8 character, while «Ф» is 94, a
// continuation byte that cannot stand alone.
const std::vector<std::string> kWords = {
    "привет", "мир", "введите", "число", "числа", "сумма", "разность", "произведение", "частное", "ответ",
    "результат", "массив", "элемент", "элементы", "строка", "строки", "столбец", "цикл", "условие", "если",
    "иначе", "пока", "конец", "начало", "программа", "функция", "переменная", "значение", "ввод", "вывод",
    "ошибка", "деление", "на", "ноль", "нет", "да", "больше", "меньше", "равно", "максимум", "минимум",
    "среднее", "количество", "счётчик", "шаг", "сторона", "площадь", "периметр", "радиус", "круг",
    "квадрат", "треугольник", "прямоугольник", "таблица", "умножения", "ученик", "класс", "оценка",
    "имя", "фамилия", "возраст", "год", "месяц", "день", "время", "рад", "там", "тип", "сам", "тот",
    "вот", "всё", "все", "как", "так", "это", "для", "или", "чётное", "нечётное", "простое", "делитель",
    "корень", "степень", "факториал", "Фибоначчи", "задача", "Задача", "Вариант", "Итого", "Меню",
    "Выход", "Выберите", "пункт", "Сортировка", "пузырьком", "Поиск", "Игра", "угадай", "попытка",
    "Победа", "Проигрыш", "Счёт", "Уровень", "Жизни", "Ход", "игрока", "компьютера", "Поле", "клетка",
    "Ё", "ёлка", "№", "Ф", "Я", "А", "Б", "рис", "сок", "тёма",
};

// In CP866 these frame characters lie among the bytes that UTF-8 uses for leads and continuations:
// "═║" is CD BA, a well-formed pair, and "─" (C4) before «а» (A0) makes another.
const std::vector<std::string> kGraphics = {
    "╔══════╗", "╚══════╝", "║", "═", "─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼", "░", "▒", "▓", "█",
    "■", "°", "·", "▄", "▀", "▌", "▐", "╬", "╠", "╣", "╦", "╩", "√", "∙",
};

// One generator serves all the texts, so an added word, kind or draw changes the texts that
// follow. The distributions and the order of draws within one expression depend on the library and
// compiler, so compare counts from the same build setup.
std::mt19937 rng(20261221);

// The list must not be empty, or size() - 1 wraps round to the largest index. The result refers
// into the list itself.
const std::string& Pick(const std::vector<std::string>& from)
{
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

// Both ends are included, and low must not exceed high.
int Number(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

std::string Phrase(int words)
{
    std::string phrase;
    for (int i = 0; i < words; ++i)
        phrase += (i ? " " : "") + Pick(kWords);
    return phrase;
}

// Text on a line: words, sometimes framed or joined to pseudo-graphics
// without a blank ("║Имя║", "──Меню──").
std::string Piece()
{
    // Cases 0 to 2 come up once in six each, so half of the pieces are bare words.
    switch (Number(0, 5)) {
    case 0: return Pick(kGraphics) + Phrase(Number(1, 3)) + Pick(kGraphics);
    case 1: return Pick(kGraphics) + " " + Phrase(Number(1, 3)) + " " + Pick(kGraphics);
    case 2: return Pick(kGraphics) + Pick(kGraphics) + Pick(kGraphics);
    default: return Phrase(Number(1, 5));
    }
}

// One line in five is pure ASCII. Such a line alone cannot be a false positive, which holds down
// the share for single lines.
std::string Line()
{
    switch (Number(0, 4)) {
    case 0: return "    // " + Piece();
    case 1: return "    cout << \"" + Piece() + "\" << endl;";
    case 2: return "    printf(\"" + Piece() + " %d\\n\", x);";
    case 3: return "    int x = 0; // " + Pick(kWords);
    default: return "    x = x + 1;";
    }
}

// The frame is ASCII and adds four lines, so Program(5) has nine. It neither helps nor hinders a
// match; only the generated lines decide.
std::string Program(int lines)
{
    std::string text = "#include <iostream>\r\nusing namespace std;\r\nint main() {\r\n";
    for (int i = 0; i < lines; ++i)
        text += Line() + "\r\n";
    return text + "}\r\n";
}

// A plain function pointer, so the lambdas given to it must capture nothing; they draw from the
// shared generator.
struct Kind {
    const char* name;
    std::string (*make)();
};

bool ReadAsUtf8(const std::string& bytes)
{
    return Routines::DetectEncoding(bytes, Routines::TextEncoding::Cp866).encoding == Routines::TextEncoding::Utf8;
}

void Count(const Kind& kind, int samples)
{
    int positives = 0;
    int recognised = 0;
    int withCyrillic = 0;
    std::string example;
    std::string missed;
    for (int i = 0; i < samples; ++i) {
        const std::string text = kind.make();
        const std::string bytes = Routines::EncodeCp866(text);
        if (ReadAsUtf8(bytes)) {
            ++positives;
            if (example.empty())
                example = Routines::DecodeCp866(bytes);
        }
        // The same text as a UTF-8 file: every one with a character beyond
        // ASCII should be read as UTF-8.
        if (text.find_first_of("\xD0\xD1") == std::string::npos) // the leads of Russian letters in UTF-8
            continue; // no Russian letter (pseudo-graphics alone)
        ++withCyrillic;
        if (ReadAsUtf8(text))
            ++recognised;
        else if (missed.empty())
            missed = text;
    }
    std::printf("%-44s %8d texts  %7d as UTF-8  %9.5f %%", kind.name, samples, positives, 100.0 * positives / samples);
    if (!example.empty())
        std::printf("   e.g. \"%s\"", example.substr(0, 60).c_str());
    std::printf("\n%-44s %8d texts  %7d as UTF-8  %9.5f %%", "  the same with Russian letters, in UTF-8", withCyrillic,
                recognised, withCyrillic ? 100.0 * recognised / withCyrillic : 100.0);
    if (!missed.empty())
        std::printf("   missed \"%s\"", missed.substr(0, 60).c_str());
    std::printf("\n");
}

} // namespace

int main()
{
    // Each word alone: a file whose only non-ASCII text is that word.
    int words = 0;
    std::string wordsAsUtf8;
    for (const std::string& word : kWords) {
        const std::string bytes = Routines::EncodeCp866("// " + word + "\r\n");
        if (Routines::DetectEncoding(bytes, Routines::TextEncoding::Cp866).encoding == Routines::TextEncoding::Utf8) {
            ++words;
            wordsAsUtf8 += " " + word;
        }
    }
    std::printf("%-44s %8zu words  %7d as UTF-8  %9.5f %%  (%s )\n", "single word of the list alone", kWords.size(), words,
                100.0 * words / static_cast<double>(kWords.size()), wordsAsUtf8.c_str());
    std::size_t wordsRecognised = 0;
    for (const std::string& word : kWords)
        wordsRecognised += ReadAsUtf8("// " + word + "\r\n");
    std::printf("%-44s %8zu words  %7zu as UTF-8  %9.5f %%\n", "  the same words alone, in UTF-8", kWords.size(), wordsRecognised,
                100.0 * static_cast<double>(wordsRecognised) / static_cast<double>(kWords.size()));

    // Every pair of non-ASCII CP866 characters: how many are well-formed
    // UTF-8, and how many of those the rule reads as UTF-8.
    int pairs = 0;
    int pairsRead = 0;
    for (int a = 0x80; a < 0x100; ++a) {
        for (int b = 0x80; b < 0x100; ++b) {
            const std::string bytes = {static_cast<char>(a), static_cast<char>(b)};
            pairs += Routines::ScanUtf8(bytes).valid;
            pairsRead += ReadAsUtf8(bytes);
        }
    }
    std::printf("%-44s %8d pairs  %7d well-formed, %d as UTF-8  %9.5f %%\n", "two non-ASCII CP866 characters", 128 * 128,
                pairs, pairsRead, 100.0 * pairsRead / (128 * 128));

    const Kind kinds[] = {
        {"one line of a program", [] { return Line() + "\r\n"; }},
        {"a line with words and pseudo-graphics", [] { return "// " + Piece() + "\r\n"; }},
        {"a program of 5 lines", [] { return Program(5); }},
        {"a program of 30 lines", [] { return Program(30); }},
        {"a program of 100 lines", [] { return Program(100); }},
    };
    for (const Kind& kind : kinds)
        Count(kind, 200000);
    return 0;
}
