// «Найти строку» for real: crashing programs given as the editor's text,
// built by the real g++ into the debug copy and run under the real gdb
// (without a window), and the rows read from its report. Nothing is left
// beside the pupil's file, and the temporary folder is gone afterwards.
#include "ui/widgets/CrashLocator.h"

#include "platform/ConsoleProcess.h"
#include "platform/DebugSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Rows = Ui::CrashLocator::Rows;

class CrashLocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Platform::FindDebugger("").empty())
            GTEST_SKIP() << "gdb is not installed (scripts/install-deps.sh installs it)";
        folder = fs::path(dir.path().toStdString()) / fs::u8path("Мои программы");
        fs::create_directories(folder);
        locator = std::make_unique<Ui::CrashLocator>([this](const Rows& shown) { rows = shown; }, nullptr);
        auto system = Platform::CreateSystemConsoleProcess({.programFolder = {}, .newWindow = false});
        console = system.get();
        locator->SetConsoleProcess(std::move(system));
    }

    // Writes the pupil's file (it is not what the copy is built from) and
    // runs the search to its end.
    void Find(const std::string& text, const std::string& cause, bool changed = false)
    {
        std::ofstream(folder / "first.cpp") << text;
        Ui::CrashLocator::Request request;
        request.kind = Routines::DocumentKind::Cpp;
        request.sourceName = "first.cpp";
        request.documentFolder = folder.string();
        request.editorText = text;
        request.encoding = {Routines::TextEncoding::Utf8, false, false};
        request.causeId = cause;
        request.sourceChanged = changed;
        request.pathDelim = "/";
        rows.clear();
        locator->Find(request);
        copyFolder = locator->Folder();
        while (locator->Running()) {
            if (!timed)
                console->WaitForEnd();
            locator->Check();
        }
    }

    QTemporaryDir dir;
    fs::path folder;
    std::unique_ptr<Ui::CrashLocator> locator;
    Platform::ConsoleProcess* console = nullptr;
    Rows rows;
    std::string copyFolder;
    bool timed = false; // looks again and again until the time limit stops it
};

// Neither gdb nor the program runs on: no live process names the folder.
void NothingRunsIn(const std::string& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline");
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string state = [&] {
            std::ifstream status(entry.path() / "stat");
            std::string text;
            std::getline(status, text);
            const std::size_t close = text.rfind(')');
            return close == std::string::npos || close + 2 >= text.size() ? std::string() : text.substr(close + 2, 1);
        }();
        if (state != "Z")
            EXPECT_EQ(line.find(folder), std::string::npos) << entry.path() << ": " << line;
    }
}

const char* const kIndex = "#include <iostream>\n"
                           "using namespace std;\n"
                           "int main()\n"
                           "{\n"
                           "    int n = 10;\n"
                           "    int a[10];\n"
                           "    for (int i = 0; i <= n * 100000; i++)\n"
                           "        a[i] = i;\n"
                           "    cout << a[0];\n"
                           "}\n";

TEST_F(CrashLocatorTest, AnIndexBeyondTheArrayStopsAtItsLineWithTheValues)
{
    Find(kIndex, "access-violation");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Программа остановилась в строке 8, функция main: i = 10, n = 10, a — массив из 10 чисел");
    EXPECT_TRUE(rows[0].inDocument);
    EXPECT_EQ(rows[0].line, 8);
    EXPECT_EQ(rows[0].file, "first.cpp");
    EXPECT_NE(rows[0].explanation.find("индекс выходит за границу массива"), std::string::npos) << rows[0].explanation;
    // Nothing beside the pupil's file, and the debug copy's folder is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    ASSERT_FALSE(copyFolder.empty());
    EXPECT_FALSE(fs::exists(copyFolder));
    EXPECT_TRUE(locator->Folder().empty());
}

TEST_F(CrashLocatorTest, EachCrashStopsInThePupilsFile)
{
    const struct {
        const char* cause;
        const char* source;
        const char* text;    // the row's text
        const char* meaning; // part of the explanation
    } cases[] = {
        {"divide-by-zero",
         "int main()\n{\n    int a = 5;\n    int b = 0;\n    return a / b;\n}\n",
         "Программа остановилась в строке 5, функция main: a = 5, b = 0", "деление на ноль"},
        {"access-violation",
         "int f(int n)\n{\n    int big[64];\n    big[n % 64] = n;\n    return f(n + 1) + big[0];\n}\nint main() { return f(0); }\n",
         nullptr, "обращение к чужой памяти"},
        {"access-violation", "int main()\n{\n    int* p = nullptr;\n    *p = 1;\n}\n",
         "Программа остановилась в строке 4, функция main: p = 0x0 (пустой указатель)", nullptr},
        {"abort", "#include <cstdlib>\nint main()\n{\n    std::abort();\n}\n",
         "Программа остановилась в строке 4, функция main.", "abort()"},
        {"abort",
         "#include <stdexcept>\n#include <vector>\nint main()\n{\n    std::vector<int> v(3);\n    return v.at(7);\n}\n",
         "Программа остановилась в строке 6, функция main: v — вектор из 3 элементов", "исключение"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Find(c.source, c.cause);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(rows[0].inDocument);
        if (c.text != nullptr)
            EXPECT_EQ(rows[0].text, c.text);
        else
            // The stack runs out in f's opening, where n may not be readable yet.
            EXPECT_NE(rows[0].text.find("функция f: n "), std::string::npos) << rows[0].text;
        if (c.meaning != nullptr)
            EXPECT_NE(rows[0].explanation.find(c.meaning), std::string::npos) << rows[0].explanation;
    }
}

TEST_F(CrashLocatorTest, TheCurrentTextIsBuiltAndTheRowSaysItChanged)
{
    // The pupil's file on disk is an older text; the copy is built from the editor's.
    std::ofstream(folder / "first.cpp") << "int main() { return 0; }\n";
    Find("int main()\n{\n    int z = 0;\n\n    return 7 / z;\n}\n", "divide-by-zero", true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 5);
    EXPECT_NE(rows[1].text.find("отладочная копия собрана из текущего текста"), std::string::npos);
}

TEST_F(CrashLocatorTest, AProgramThatEndsWellUnderTheDebuggerOffersAnotherTry)
{
    Find("int main() { return 2; }\n", "access-violation");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].text.find("завершилась сама (код 2)"), std::string::npos) << rows[0].text;
    EXPECT_EQ(rows[0].action, Routines::RowAction::FindLine);
}

TEST_F(CrashLocatorTest, ACopyThatDoesNotCompileSaysSo)
{
    Find("int main() { return x; }\n", "access-violation");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].text.find("не удалось скомпилировать"), std::string::npos);
    EXPECT_NE(rows[0].explanation.find("'x' was not declared"), std::string::npos) << rows[0].explanation;
    EXPECT_FALSE(fs::exists(copyFolder));
}

// A debugger that hangs before it runs the program: a stand-in "gdb" on
// PATH that never ends. The limit stops it by the id its start wrote.
TEST_F(CrashLocatorTest, AHangingDebuggerIsStoppedToo)
{
    const fs::path bin = fs::path(dir.path().toStdString()) / "bin";
    fs::create_directories(bin);
    // It keeps its arguments (the copy's paths) in its command line, so that
    // the check below would see it running.
    std::ofstream(bin / "gdb") << "#!/bin/sh\nexec /bin/sh -c 'while :; do :; done' zevra-hung-gdb \"$@\"\n";
    fs::permissions(bin / "gdb", fs::perms::owner_all);
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    locator->SetTimeLimit(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    timed = true;
    Find("int main() { int* p = nullptr; return *p; }\n", "access-violation");
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Поиск строки длился дольше 0 с и был остановлен: отладчик и программа закрыты.");
    NothingRunsIn(copyFolder);
}

TEST_F(CrashLocatorTest, TheTimeLimitStopsTheDebuggerAndTheProgram)
{
    locator->SetTimeLimit(std::chrono::milliseconds(0));
    timed = true;
    Find("int main()\n{\n    volatile int i = 0;\n    for (;;)\n        ++i;\n}\n", "other-crash");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Поиск строки длился дольше 0 с и был остановлен: отладчик и программа закрыты.");
    EXPECT_EQ(rows[0].action, Routines::RowAction::FindLine);
    EXPECT_FALSE(fs::exists(copyFolder));
    NothingRunsIn(copyFolder);
}

} // namespace
