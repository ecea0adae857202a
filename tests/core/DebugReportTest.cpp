// The debugger's report read into the panel's rows: the stop with its line
// and values in Russian, and the rows when no line was found.
#include "core/build/DebugRun.h"
#include "core/build/RunReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Routines::DebugOutcome;
using Routines::ParseDebugReport;

// Each report is lines of tab-separated fields closed by end. ParseDebugReport reads them and
// DebugStopText writes the result as one sentence, so the two are checked together. The parameter
// list is dropped (Recurse(int) becomes Recurse), and with no variables the sentence ends in a
// full stop.
TEST(DebugReportTest, TheStopReadsAsAShortRussianFrame)
{
    // The noun agrees with its count: 1 and 21 take the singular form, while 2, 3, 5, 10 and 12
    // take the plural. A long value keeps 40 characters, its opening quote included, before the
    // ellipsis; they are characters, not bytes, as a Cyrillic letter takes two bytes in UTF-8. Of
    // nine variables eight are written and an ellipsis stands for the ninth.
    const struct {
        const char* report;
        // Null where just the parsed function name is checked: operator()(int) const must lose its
        // parameters but keep the parentheses that belong to the name.
        const char* text;
    } cases[] = {
        {"signal\tSIGILL\nframe\t0\tmain\t7\nvar\ti\tvalue\t10\nvar\tn\tvalue\t10\nvar\ta\tarray\t10\tnumber\nend\n",
         "Программа остановилась в строке 7, функция main: i = 10, n = 10, a — массив из 10 чисел"},
        {"signal\tSIGSEGV\nframe\t0\tRecurse(int)\t3\nvar\tdepth\tvalue\t1\nend\n",
         "Программа остановилась в строке 3, функция Recurse: depth = 1"},
        {"signal\tSIGSEGV\nframe\t0\toperator()(int) const\t3\nend\n", nullptr},
        {"signal\tSIGFPE\nframe\t0\tmain\t4\nend\n", "Программа остановилась в строке 4, функция main."},
        {"signal\tSIGSEGV\nframe\t0\tmain\t4\nvar\tp\tvalue\t0x0\nvar\ts\tarray\t1\tchar\nvar\tw\tarray\t3\tother\n"
         "var\tv\tvector\t21\nvar\tq\tunknown\nend\n",
         "Программа остановилась в строке 4, функция main: p = 0x0 (пустой указатель), s — массив из 1 символа, "
         "w — массив из 3 элементов, v — вектор из 21 элемента, q — значение не прочитать"},
        {"frame\t0\tmain\t4\nvar\ta\tarray\t2\tnumber\nvar\tb\tarray\t5\tnumber\nvar\tc\tarray\t12\tnumber\nend\n",
         "Программа остановилась в строке 4, функция main: a — массив из 2 чисел, b — массив из 5 чисел, c — массив "
         "из 12 чисел"},
        {"frame\t0\tmain\t4\nvar\ts\tvalue\t\"очень длинная строка, которую никто не прочтёт целиком\"\nend\n",
         "Программа остановилась в строке 4, функция main: s = \"очень длинная строка, которую никто не …"},
        {"frame\t0\tmain\t9\nvar\ta\tvalue\t1\nvar\tb\tvalue\t2\nvar\tc\tvalue\t3\nvar\td\tvalue\t4\nvar\te\tvalue\t5\n"
         "var\tf\tvalue\t6\nvar\tg\tvalue\t7\nvar\th\tvalue\t8\nvar\tk\tvalue\t9\nend\n",
         "Программа остановилась в строке 9, функция main: a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8, …"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const Routines::DebugReport report = ParseDebugReport(c.report);
        // Holds for the reports without a signal line too: a frame with its line is enough.
        EXPECT_TRUE(report.any);
        EXPECT_TRUE(report.inSource);
        if (c.text != nullptr)
            EXPECT_EQ(Routines::DebugStopText(report), c.text);
        else
            EXPECT_EQ(report.function, "operator()");
    }
}

// A frame other than the innermost still gives a line (frame 6 after SIGABRT). A report without
// its end line counts as none, so the lone SIGSEGV line reads like an empty report, while the same
// line followed by end says that the stop was outside the file.
TEST(DebugReportTest, RowsSayWhereOrWhyNot)
{
    const struct {
        const char* report;
        bool timedOut;
        bool changed;
        const char* first; // how the first row begins
        bool jumps;        // the first row points into the document
        bool offersAgain;  // the first row repeats «Найти строку»
        std::size_t count;
    } cases[] = {
        {"signal\tSIGFPE\nframe\t0\tmain\t5\nend\n", false, false, "Программа остановилась в строке 5", true, false, 1},
        {"signal\tSIGFPE\nframe\t0\tmain\t5\nend\n", false, true, "Программа остановилась в строке 5", true, false, 2},
        {"signal\tSIGABRT\nframe\t6\tmain\t5\nend\n", false, false, "Программа остановилась в строке 5", true, false, 1},
        {"exited\t0\nend\n", false, false, "Под отладчиком программа завершилась сама (код 0)", false, true, 1},
        {"signal\tSIGSEGV\nend\n", false, false, "Программа остановилась (SIGSEGV) вне файла «first.cpp»", false, true, 1},
        {"", false, false, "Отладчик не сообщил, где остановилась программа", false, true, 1},
        {"signal\tSIGSEGV\n", false, false, "Отладчик не сообщил", false, true, 1}, // cut short
        {"", true, false, "Поиск строки длился дольше 10 мин и был остановлен", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        DebugOutcome outcome;
        outcome.report = ParseDebugReport(c.report);
        outcome.timedOut = c.timedOut;
        outcome.timeLimitSeconds = 600;
        outcome.sourceChanged = c.changed;
        const auto rows = Routines::DebugOutcomeRows(outcome, "first.cpp");
        // Ends the test on a wrong count, since the lines below index rows[0] and, for a changed
        // source, rows[1].
        ASSERT_EQ(rows.size(), c.count);
        // With start position 0, rfind can match at the very beginning alone, so this tests for a
        // prefix.
        EXPECT_EQ(rows[0].text.rfind(c.first, 0), 0u) << rows[0].text;
        EXPECT_EQ(rows[0].inDocument, c.jumps);
        if (c.jumps) {
            EXPECT_EQ(rows[0].file, "first.cpp");
            EXPECT_EQ(rows[0].line, 5);
        }
        EXPECT_EQ(rows[0].action == Routines::RowAction::FindLine, c.offersAgain);
        if (c.changed)
            EXPECT_NE(rows[1].text.find("собрана из текущего текста"), std::string::npos);
    }
}

TEST(DebugReportTest, TheStopSaysWhatItMeans)
{
    const struct {
        const char* signal;
        // Set for SIGILL alone: a failed check in a program built with the trapping checks of the
        // compile line below typically ends in an illegal instruction, so the signal can be
        // explained as a bad index.
        bool checks;
        const char* words;
    } cases[] = {
        {"SIGILL", true, "индекс выходит за границу массива"},
        {"SIGFPE", false, "Здесь деление на ноль (сигнал SIGFPE)."},
        {"SIGSEGV", false, "Здесь обращение к чужой памяти"},
        {"SIGABRT", false, "исключение, которое никто не перехватил"},
        {"SIGXCPU", false, "работала дольше 60 с"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        DebugOutcome outcome;
        // The frame is the same for each case, so the signal, with the checks flag, decides the
        // explanation.
        outcome.report = ParseDebugReport(std::string("signal\t") + c.signal + "\nframe\t0\tmain\t5\nend\n");
        outcome.checks = c.checks;
        outcome.cpuSeconds = 60;
        const auto rows = Routines::DebugOutcomeRows(outcome, "first.cpp");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NE(rows[0].explanation.find(c.words), std::string::npos) << rows[0].explanation;
    }
}

TEST(DebugReportTest, TheDebugCompileLineIsTheDirectOnePlusDebugging)
{
    const Routines::DebugCopy copy =
        Routines::DebugCopyIn("/tmp/zevra-find-line-1", "моя программа.cpp", Routines::DocumentKind::Cpp, "/");
    EXPECT_EQ(copy.programPath, "/tmp/zevra-find-line-1/моя программа.exe");
    // The copy is compiled in a temporary folder, so -iquote names the document's own folder;
    // without it an include in quotes would not find the headers beside the original. Paths with
    // spaces need the single quotes, and the document's encoding becomes -finput-charset.
    EXPECT_EQ(Routines::DebugCompileLine("", Routines::DocumentKind::Cpp, copy, "/home/ученик/Мои программы",
                                         Routines::CommandSyntax::PosixShell, Routines::TextEncoding::Cp866, true),
              "g++ '/tmp/zevra-find-line-1/моя программа.cpp' -o '/tmp/zevra-find-line-1/моя программа.exe' "
              "-finput-charset=cp866 -g -O0 -fsanitize=undefined -fsanitize-undefined-trap-on-error "
              "-iquote '/home/ученик/Мои программы'");
    EXPECT_TRUE(Routines::ChecksHelpFind("access-violation"));
    EXPECT_FALSE(Routines::ChecksHelpFind("divide-by-zero"));
    EXPECT_FALSE(Routines::ChecksHelpFind("abort"));
}

TEST(DebugReportTest, QuickCloseHintWritesTheTimeTheRussianWay)
{
    // The time has a decimal comma and two digits, rounded: 0.999 gives 1,00 and 0.004 gives 0,00.
    EXPECT_EQ(Routines::QuickCloseHintText(0.05, 0).rfind("Программа завершилась за 0,05 с (код 0), и окно сразу закрылось.", 0), 0u);
    EXPECT_EQ(Routines::QuickCloseHintText(0.999, 2).rfind("Программа завершилась за 1,00 с (код 2)", 0), 0u);
    EXPECT_EQ(Routines::QuickCloseHintText(0.004, 0).rfind("Программа завершилась за 0,00 с", 0), 0u);
}

} // namespace
