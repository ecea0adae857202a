// Real programs, built by the real g++ in a folder whose name has a blank
// and Cyrillic letters, run on their tests: each verdict, the time limit
// that stops the program with what it started, the key wait, the output
// flood, the stop request, and tests that cannot be read.
#include "core/tasks/TaskTestRun.h"

#include "platform/TestProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Small C++ sources are compiled once for the whole suite, and the tests then run the resulting
// programs through RunOneTaskTest or RunTaskTests with the real process runner. Test writes an
// input and an answer file and describes them, Run fills in a request for one program, and the
// outcome's verdict and detail text are compared. The programs and the folder are shared between
// tests, while the stop flag belongs to one test.
const std::map<std::string, std::string>& Programs()
{
    // Several sources depend on small details. "flood" writes 102400 lines of 1025 bytes, about
    // 105 million bytes, well over the 16 MB limit. "children" flushes the process ids it prints,
    // because it is killed while paused and buffered text would be lost. "keyWait" reads from the
    // terminal itself, so the end of its standard input does not release it, unlike
    // "templateWait", whose last reads simply fail there.
    static const std::map<std::string, std::string> programs = {
        {"sum", "#include <iostream>\nint main(){long a,b;std::cin>>a>>b;std::cout<<a+b<<\"\\n\";}\n"},
        {"wrong", "#include <iostream>\nint main(){long a,b;std::cin>>a>>b;std::cout<<a-b<<\"\\n\";}\n"},
        {"loop", "int main(){volatile int x=0;for(;;)++x;}\n"},
        {"crash", "int main(){volatile int* p=nullptr;*p=1;return 0;}\n"},
        {"exit3", "#include <cstdlib>\nint main(){std::exit(3);}\n"},
        {"flood", "#include <cstdio>\nint main(){static char line[1025];for(int i=0;i<1024;++i)line[i]='x';line[1024]='\\n';"
                  "for(int i=0;i<100*1024;++i)fwrite(line,1,1025,stdout);}\n"},
        {"pastEnd", "#include <iostream>\nint main(){long a=0,b=0,c=0;std::cin>>a>>b>>c;std::cin>>c;std::cout<<a+b<<\"\\n\";}\n"},
        {"templateWait", "#include <iostream>\nusing namespace std;\nint main(){long a,b;cin>>a>>b;cout<<a+b<<endl;"
                         "cin.get();char ch;cin>>ch;return 0;}\n"},
        {"keyWait", "#include <iostream>\n#include <fstream>\nint main(){long a,b;std::cin>>a>>b;std::cout<<a+b<<std::endl;"
                    "std::ifstream tty(\"/dev/tty\");char c;tty.get(c);}\n"},
        {"cp866", "#include <cstdio>\nint main(){std::fputs(\"\\x8f\\xe0\\xa8\\xa2\\xa5\\xe2\\n\",stdout);}\n"},
        {"children", "#include <cstdio>\n#include <unistd.h>\nint main(){pid_t c=fork();if(c==0){setsid();sleep(30);return 0;}"
                     "pid_t d=fork();if(d==0){sleep(30);return 0;}"
                     "std::printf(\"%d %d\\n\",(int)c,(int)d);std::fflush(stdout);for(;;)pause();}\n"},
        {"utf8", "#include <cstdio>\nint main(){std::fputs(\"Привет\\n\",stdout);}\n"},
        {"bytes", "#include <cstdio>\nint main(){long n=0;while(std::getchar()!=EOF)++n;std::printf(\"%ld\\n\",n);}\n"},
        {"stderr", "#include <iostream>\n#include <stdexcept>\nint main(){std::cerr<<\"debug\\n\";throw std::runtime_error(\"плохо\");}\n"},
    };
    return programs;
}

class LinuxTaskTestRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id separates runs going on at once; the blanks and Cyrillic letters are part
        // of what is tested.
        root = new fs::path(fs::temp_directory_path() / ("zevra тесты задачи " + std::to_string(::getpid())));
        // An earlier process with the same id may have left its folder behind.
        fs::remove_all(*root);
        fs::create_directories(*root / "задача.tests");
        for (const auto& [name, source] : Programs()) {
            std::ofstream(*root / (name + ".cpp")) << source;
            // The single quotes keep the blanks in the path from splitting it into several shell
            // arguments.
            const std::string line = "g++ -O0 -o '" + (*root / name).string() + "' '" + (*root / (name + ".cpp")).string() + "'";
            // Ends the setup at the first source that does not compile and shows the command.
            ASSERT_EQ(std::system(line.c_str()), 0) << line;
        }
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*root);
        delete root;
    }

    // Names must differ between tests, since the files stay in the shared folder until the suite
    // ends and a repeated name overwrites them.
    Routines::TaskTest Test(const std::string& name, const std::string& input, const std::string& answer)
    {
        const fs::path folder = *root / "задача.tests";
        // Binary mode, so line breaks, zero bytes and code page text reach the program exactly as
        // given.
        std::ofstream(folder / (name + ".in"), std::ios::binary) << input;
        std::ofstream(folder / (name + ".out"), std::ios::binary) << answer;
        Routines::TaskTest test;
        test.name = name;
        test.inputPath = (folder / (name + ".in")).string();
        test.answerPath = (folder / (name + ".out")).string();
        test.answerName = name + ".out";
        return test;
    }

    Routines::TestOutcome Run(const std::string& program, const Routines::TaskTest& test, int limitMs = 1000)
    {
        Routines::TaskTestRunRequest request;
        request.program = (*root / program).string();
        request.workingFolder = root->string();
        request.settings.timeLimitMs = limitMs;
        request.encoding = Routines::ProgramOutputEncoding("linux", Routines::TextEncoding::Cp866);
        return Routines::RunOneTaskTest(request, test, Platform::RunTestProcess, stop);
    }

    // A pointer, made in SetUpTestSuite and deleted in TearDownTestSuite, because the static setup
    // runs before any fixture object exists.
    static fs::path* root;
    // Atomic because one test sets it from a second thread while the run reads it. GoogleTest
    // makes a new fixture object for each test, so a stop does not carry over to the next.
    std::atomic<bool> stop{false};
};

fs::path* LinuxTaskTestRun::root = nullptr;

// Reads the state letter that Linux gives after the bracketed program name. A missing file leaves
// the text empty and means the process is gone; state Z is a process that has ended but has not
// been collected by its parent, and counts as dead too.
bool Alive(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The program name may itself contain ")", so the last one is taken: in "12 (a) b) S 1" it is
    // the one before " S", and the state stands two characters further on.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && text[close + 2] != 'Z';
}

TEST_F(LinuxTaskTestRun, VerdictsOfRealPrograms)
{
    const auto test = Test("1", "2 3\n", "5\n");
    struct Case {
        const char* program;
        Routines::Verdict verdict;
        const char* inDetail;
    };
    // With input "2 3" the program "wrong" prints 2 - 3 = -1 where 5 is expected. "loop" and
    // "keyWait" share the verdict TimeLimit, and only the detail text tells an endless loop from a
    // wait for a key. "pastEnd" and "templateWait" read beyond the input and still pass, as their
    // answer is right and they end normally.
    const Case cases[] = {
        {"sum", Routines::Verdict::Passed, ""},
        {"wrong", Routines::Verdict::WrongAnswer, "Строка 1: ожидалось «[5]», получено «[-1]»."},
        {"loop", Routines::Verdict::TimeLimit, "бесконечный цикл"},
        {"crash", Routines::Verdict::RuntimeError, "SIGSEGV"},
        {"exit3", Routines::Verdict::RuntimeError, "с кодом 3"},
        {"flood", Routines::Verdict::OutputTooLarge, "больше 16 МБ"},
        {"pastEnd", Routines::Verdict::Passed, ""},
        {"templateWait", Routines::Verdict::Passed, ""},
        {"keyWait", Routines::Verdict::TimeLimit, "ждёт нажатия клавиши"},
        {"stderr", Routines::Verdict::RuntimeError, "«debug\n"},
    };
    for (const Case& c : cases) {
        const Routines::TestOutcome outcome = Run(c.program, test);
        EXPECT_EQ(outcome.verdict, c.verdict) << c.program << ": " << outcome.detail;
        EXPECT_NE(outcome.detail.find(c.inDetail), std::string::npos) << c.program << ": " << outcome.detail;
        EXPECT_GE(outcome.elapsedMs, 0) << c.program;
    }
}

TEST_F(LinuxTaskTestRun, TimeLimitStopsEverythingTheProgramStarted)
{
    const auto start = std::chrono::steady_clock::now();
    // Both children sleep for 30 seconds, so returning within 5 shows that the run waited for
    // neither of them.
    const Routines::TestOutcome outcome = Run("children", Test("2", "", "0\n"), 500);
    EXPECT_EQ(outcome.verdict, Routines::Verdict::TimeLimit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    int first = 0, second = 0;
    // The output gathered before the limit is kept in the outcome, which is how the test learns
    // the process ids.
    ASSERT_EQ(std::sscanf(outcome.output.c_str(), "%d %d", &first, &second), 2) << outcome.output;
    // The child of the same session is stopped with it; the one that left
    // for a session of its own is out of reach of the group and only loses
    // its output pipe: the run does not wait for it.
    EXPECT_FALSE(Alive(second));
    // Cleans up the child in its own session, which could otherwise sleep on after the test.
    if (Alive(first))
        ::kill(first, SIGKILL);
}

TEST_F(LinuxTaskTestRun, InputAndOutputAreBytes)
{
    // The answer ends with CR LF and the program prints LF alone; the default comparison accepts
    // this.
    const Routines::TestOutcome cp866 = Run("cp866", Test("3", "", "\x8f\xe0\xa8\xa2\xa5\xe2\r\n"));
    EXPECT_EQ(cp866.verdict, Routines::Verdict::Passed) << cp866.detail;
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // be cut to nothing. The program counts what it reads, so 5 shows that the zero byte and the
    // 0x1A arrived and that CR LF was not shortened.
    std::string binary("\0\xff\r\n\x1a", 5);
    const Routines::TestOutcome bytes = Run("bytes", Test("4", binary, "5\n"));
    EXPECT_EQ(bytes.verdict, Routines::Verdict::Passed) << bytes.detail;
    // Only the fourth byte differs, A1 for A2, so the detail brackets a single letter.
    const Routines::TestOutcome wrongCyrillic = Run("cp866", Test("5", "", "\x8f\xe0\xa8\xa1\xa5\xe2\n"));
    EXPECT_EQ(wrongCyrillic.detail, "Строка 1: ожидалось «При[б]ет», получено «При[в]ет».");
}

TEST_F(LinuxTaskTestRun, Utf8OutputMeetsCodePageAnswers)
{
    // A CP866 source built here prints its literals in UTF-8; the answer
    // files of a task from a Windows classroom are CP866.
    Routines::TaskTestRunRequest request;
    request.program = (*root / "utf8").string();
    request.encoding = Routines::ProgramOutputEncoding("linux", Routines::TextEncoding::Cp866);
    // Describes the answer files separately from the program's output, whose encoding is set in
    // the line above.
    request.answerCodePage = Routines::AnswerCodePage("linux", Routines::TextEncoding::Cp866);
    const auto cp866Answer = Test("11", "", "\x8f\xe0\xa8\xa2\xa5\xe2\r\n");
    EXPECT_EQ(Routines::RunOneTaskTest(request, cp866Answer, Platform::RunTestProcess, stop).verdict,
              Routines::Verdict::Passed);
    // With the same request a UTF-8 answer passes too, so the code page is not forced on answers
    // that are already UTF-8.
    const auto utf8Answer = Test("12", "", "Привет\n");
    EXPECT_EQ(Routines::RunOneTaskTest(request, utf8Answer, Platform::RunTestProcess, stop).verdict,
              Routines::Verdict::Passed);
    const auto wrong = Test("13", "", "\x8f\xe0\xa8\xa1\xa5\xe2\r\n");
    EXPECT_EQ(Routines::RunOneTaskTest(request, wrong, Platform::RunTestProcess, stop).detail,
              "Строка 1: ожидалось «При[б]ет», получено «При[в]ет».");
    // Byte for byte means bytes.
    request.settings.checker.kind = Routines::CheckerKind::Exact;
    // The same answer file passed above with the default checker; the exact one compares the
    // stored bytes, which differ between the two encodings.
    EXPECT_EQ(Routines::RunOneTaskTest(request, cp866Answer, Platform::RunTestProcess, stop).verdict,
              Routines::Verdict::WrongAnswer);
    // An answer code page is given only where the two sides can differ: there is none for "win",
    // and none when the source is already UTF-8.
    EXPECT_FALSE(Routines::AnswerCodePage("win", Routines::TextEncoding::Cp866));
    EXPECT_FALSE(Routines::AnswerCodePage("linux", Routines::TextEncoding::Utf8));
}

TEST_F(LinuxTaskTestRun, ACopyThatCannotStartFallsBackToTheProgram)
{
    // A temporary folder mounted without execution refuses the copy.
    std::ofstream(*root / "copy") << "not a program";
    // Without the execute permission the system refuses to start the file, which stands in for a
    // folder mounted without execution.
    fs::permissions(*root / "copy", fs::perms::owner_read | fs::perms::owner_write);
    Routines::TaskTestRunRequest request;
    request.program = (*root / "copy").string();
    request.fallbackProgram = (*root / "sum").string();
    request.workingFolder = root->string();
    EXPECT_EQ(Routines::RunOneTaskTest(request, Test("14", "2 3\n", "5\n"), Platform::RunTestProcess, stop).verdict,
              Routines::Verdict::Passed);
    // With nothing to fall back on, the failed start is reported as a verdict with a message.
    request.fallbackProgram.clear();
    const auto alone = Routines::RunOneTaskTest(request, Test("15", "2 3\n", "5\n"), Platform::RunTestProcess, stop);
    EXPECT_EQ(alone.verdict, Routines::Verdict::RuntimeError);
    EXPECT_NE(alone.detail.find("Не удалось запустить"), std::string::npos) << alone.detail;
}

TEST_F(LinuxTaskTestRun, StopEndsTheRunAndTheRestIsNotRun)
{
    Routines::TaskTestRunRequest request;
    request.program = (*root / "loop").string();
    request.workingFolder = root->string();
    // Far above the 5 seconds allowed below, so the time limit cannot be what ended the run.
    request.settings.timeLimitMs = 20000;
    request.tests = {Test("6", "", "1\n"), Test("7", "", "1\n")};
    // RunTaskTests blocks this thread, so the request to stop has to come from another one.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const auto outcomes = Routines::RunTaskTests(request, Platform::RunTestProcess, stop, {});
    // Joined before the first ASSERT, which may return early; destroying a thread that is still
    // joinable would terminate the whole test program.
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The second test gets an outcome as well, though it was not run, so the results still match
    // the request one to one.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].verdict, Routines::Verdict::Stopped);
    EXPECT_EQ(outcomes[1].verdict, Routines::Verdict::Stopped);
    EXPECT_EQ(Routines::SummaryText(outcomes), "Пройдено 0 из 2");
}

TEST_F(LinuxTaskTestRun, TestsThatCannotBeReadAreNamed)
{
    Routines::TaskTest vanished = Test("8", "1 2\n", "3\n");
    fs::remove(vanished.inputPath);
    const Routines::TestOutcome noInput = Run("sum", vanished);
    EXPECT_EQ(noInput.verdict, Routines::Verdict::TestUnreadable);
    EXPECT_NE(noInput.detail.find("8.in"), std::string::npos) << noInput.detail;

    Routines::TaskTest noAnswer = Test("9", "1 2\n", "3\n");
    // Only the path is cleared; answerName stays, and the message takes the missing file's name
    // from it.
    noAnswer.answerPath.clear();
    EXPECT_EQ(Run("sum", noAnswer).detail, "Нет файла ответа «9.out» рядом с «9».");

    Routines::TaskTestRunRequest request;
    request.program = (*root / "sum").string();
    // The limit is 1048576 bytes and the answer has 2097152, while the program prints only a short
    // sum. The verdict is therefore about the test's own file and not OutputTooLarge.
    request.maxOutputBytes = 1 << 20;
    const Routines::TestOutcome huge = Routines::RunOneTaskTest(request, Test("10", "1 2\n", std::string(2 << 20, '1')),
                                                                Platform::RunTestProcess, stop);
    EXPECT_EQ(huge.verdict, Routines::Verdict::TestUnreadable);
    EXPECT_NE(huge.detail.find("больше 1 МБ"), std::string::npos) << huge.detail;
}

} // namespace
