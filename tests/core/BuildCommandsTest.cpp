// The direct Compile and Run: the opening steps in order, the lines shown
// and started, and the exact order of starts and waits.
#include "core/build/BuildCommands.h"

#include "base/Errors.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Routines::DocumentKind;
using Events = std::vector<std::string>;

// Records "start <line>" and "wait"; optionally fails the start of lines
// that begin with failPrefix.
class RecordingProcess : public Platform::ConsoleProcess {
public:
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    // The prefix is tested before the event is recorded, so a refused start leaves no trace in
    // events. An empty failPrefix has to be excluded first, because it would match every line.
    void Start() override
    {
        if (!failPrefix.empty() && line_.rfind(failPrefix, 0) == 0)
            throw Routines::ZevraError("Не удалось запустить программу: не найдена.");
        events.push_back("start " + line_);
    }
    // Recorded even when nothing is running, so a build that waits twice in a row shows two "wait"
    // entries.
    void WaitForEnd() override { events.push_back("wait"); }

    Events events;
    std::string failPrefix;

private:
    std::string line_;
};

// Gives each test a real document folder but a fake process. Saving and changing directory really
// happen on disk, while tool lines are only recorded, which is why Windows settings and backslash
// paths can be used on a host that has getpid.
class BuildCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The commands under test change the working directory of the whole test process, so the
        // starting one is kept for TearDown.
        savedDir = std::filesystem::current_path();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("zevra-build-" + std::to_string(::getpid())) / "Work";
        std::filesystem::remove_all(folder.parent_path());
        std::filesystem::create_directories(folder);
        state.OsTag = "win";
        state.BinSubdir = "\\bin\\";
        state.DirGCC = "D:\\Edu\\MinGW";
        state.ExeDir = "D:\\Edu\\";
        state.FilePath = (folder / "prog.c").string();
    }
    void TearDown() override
    {
        // Leave the folder before deleting it, or the process would be left with a current
        // directory that no longer exists.
        std::filesystem::current_path(savedDir);
        std::filesystem::remove_all(folder.parent_path());
    }

    // The context works on the fixture's own state and process: tests change state after this call
    // and expect the next command to see it. Tests that watch saves set documentSaved afterwards.
    Routines::BuildContext Context(bool strip, bool compress)
    {
        return Routines::BuildContext{state, "int main() {}", strip, compress, process,
                                      [this](const std::string& text) { status.push_back(text); }, {}};
    }

    std::filesystem::path savedDir;
    std::filesystem::path folder;
    Routines::ProgramState state;
    RecordingProcess process;
    std::vector<std::string> status;
};

// The compiler has a wait of its own, and each later tool is preceded by another. With both
// options the order is gcc, wait, wait, strip, wait, upx, and the last tool is not awaited.
TEST_F(BuildCommandsTest, CompileAwaitsTheCompilerThenStripThenUpxAndReturnsWithoutWaiting)
{
    struct Case {
        bool strip, compress;
        Events events;
    };
    const std::string compile = "start D:\\Edu\\MinGW\\bin\\gcc -w prog.c -o prog.exe";
    const std::string strip = "start D:\\Edu\\MinGW\\bin\\strip prog.exe";
    const Case cases[] = {
        {false, false, {compile, "wait"}},
        {true, false, {compile, "wait", "wait", strip}},
        {false, true, {compile, "wait", "wait", "start upx prog.exe"}},
        {true, true, {compile, "wait", "wait", strip, "wait", "start upx prog.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strip) + std::to_string(c.compress));
        // The recorder and the status list outlive one case, so both are emptied to keep cases
        // from adding up.
        process.events.clear();
        status.clear();
        Routines::BuildContext context = Context(c.strip, c.compress);
        Routines::CompileC(context);
        EXPECT_EQ(process.events, c.events);
        // Only the compiler's line is shown; strip and upx run without a status text.
        EXPECT_EQ(status, (std::vector<std::string>{"D:\\Edu\\MinGW\\bin\\gcc -w prog.c -o prog.exe"}));
    }
    EXPECT_EQ(std::filesystem::current_path(), folder);
    // The text was given without a line end, and the saved file ends in CRLF.
    EXPECT_EQ(Platform::ReadWholeFile(state.FilePath), "int main() {}\r\n");
}

TEST_F(BuildCommandsTest, ToolBinDirFollowsTheSettingsAtEveryBuild)
{
    state.FilePath = (folder / "first.cpp").string();
    Routines::BuildContext context = Context(false, false);
    Routines::CompileCpp(context);
    // Changed between two builds with the same context: the second must work out the tool folder
    // again and fall back to a bare "gcc".
    state.DirGCC.clear();
    Routines::CompileC(context);
    // The extension is cut by the kind of build, not by the name. CompileC takes two characters
    // off "first.cpp", which leaves "first.c" and so "first.c.exe"; CompileCpp takes four.
    EXPECT_EQ(status, (std::vector<std::string>{"D:\\Edu\\MinGW\\bin\\g++ first.cpp -o first.exe",
                                                "gcc -w first.cpp -o first.c.exe"}));
    EXPECT_EQ(state.ToolBinDir, "");
}

TEST_F(BuildCommandsTest, RunStartsTheProgramCutByTheKindWithoutSavingOrWaiting)
{
    state.FilePath = (folder / "first.cpp").string();
    Routines::BuildContext context = Context(true, true);
    Routines::RunProgram(context, DocumentKind::C);
    EXPECT_EQ(process.events, (Events{"start first.c.exe"}));
    EXPECT_EQ(status, (std::vector<std::string>{"first.c.exe"}));
    // The document was never written to disk, so its absence proves that Run did not save it.
    EXPECT_FALSE(std::filesystem::exists(state.FilePath));

    state.OsTag = "linux";
    Routines::RunProgram(context, DocumentKind::Cpp);
    EXPECT_EQ(process.events.back(), "start ./first.exe");
}

TEST_F(BuildCommandsTest, RunWithTheHeaderKindOnlyEntersTheFolder)
{
    // Begin outside the document's folder, so that the last check can only pass if RunProgram
    // moved there.
    std::filesystem::current_path(savedDir);
    Routines::BuildContext context = Context(false, false);
    Routines::RunProgram(context, DocumentKind::Header);
    EXPECT_TRUE(process.events.empty());
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

TEST_F(BuildCommandsTest, FailuresEndTheCommandAtTheirStep)
{
    // A vanished folder: nothing saved, shown or started.
    state.FilePath = (folder / "gone" / "prog.c").string();
    Routines::BuildContext context = Context(true, true);
    EXPECT_THROW(Routines::CompileC(context), Routines::IoError);
    EXPECT_THROW(Routines::RunProgram(context, DocumentKind::C), Routines::IoError);
    EXPECT_TRUE(process.events.empty());
    EXPECT_TRUE(status.empty());

    // No document path: the save fails before anything is shown.
    state.FilePath.clear();
    EXPECT_THROW(Routines::CompileCpp(context), Routines::IoError);
    EXPECT_TRUE(status.empty());

    // A compiler that cannot be started: the line is shown, nothing follows.
    state.FilePath = (folder / "prog.c").string();
    process.failPrefix = "D:\\Edu\\MinGW\\bin\\gcc";
    EXPECT_THROW(Routines::CompileC(context), Routines::ZevraError);
    // The two earlier failures showed nothing, so the one entry is this compiler line.
    EXPECT_EQ(status.size(), 1u);
    EXPECT_TRUE(process.events.empty());

    // strip cannot be started: upx is not attempted.
    process.failPrefix = "D:\\Edu\\MinGW\\bin\\strip";
    EXPECT_THROW(Routines::CompileC(context), Routines::ZevraError);
    // The second wait belongs to the strip step and is recorded before its start fails.
    EXPECT_EQ(process.events, (Events{"start D:\\Edu\\MinGW\\bin\\gcc -w prog.c -o prog.exe", "wait", "wait"}));
}

TEST_F(BuildCommandsTest, EverySuccessfulSaveIsReportedBeforeTheCompilerStarts)
{
    Routines::BuildContext context = Context(false, false);
    // Saves go into the same list as starts and waits, which makes their relative order checkable.
    context.documentSaved = [this] { process.events.push_back("saved"); };
    Routines::CompileC(context);
    EXPECT_EQ(process.events, (Events{"saved", "start D:\\Edu\\MinGW\\bin\\gcc -w prog.c -o prog.exe", "wait"}));
    // SourceName keeps the document's real extension even when the kind passed is Cpp.
    EXPECT_EQ(Routines::PrepareBuild(context, DocumentKind::Cpp, {}).SourceName, "prog.c");
    EXPECT_EQ(process.events.back(), "saved");

    // Run saves nothing; a failed save reports nothing.
    process.events.clear();
    Routines::RunProgram(context, DocumentKind::C);
    state.FilePath = (folder / "gone" / "prog.c").string();
    EXPECT_THROW(Routines::CompileC(context), Routines::IoError);
    EXPECT_EQ(process.events, (Events{"start prog.exe"}));
}

TEST_F(BuildCommandsTest, HostileFileNameIsOneArgument)
{
    state.FilePath = (folder / "a&b;c d.c").string();
    Routines::BuildContext context = Context(false, false);
    Routines::CompileC(context);
    // The ".exe" is added before quoting, so the quotes enclose the whole output name.
    EXPECT_EQ(status.front(), "D:\\Edu\\MinGW\\bin\\gcc -w \"a&b;c d.c\" -o \"a&b;c d.exe\"");
    state.OsTag = "linux";
    state.BinSubdir = "/bin/";
    state.DirGCC.clear();
    Routines::CompileC(context);
    EXPECT_EQ(status.back(), "gcc -w 'a&b;c d.c' -o 'a&b;c d.exe' -finput-charset=cp866");
}

TEST_F(BuildCommandsTest, NameThatLooksLikeAResponseFileIsStartedFromTheCurrentFolder)
{
    // A source "@prog.c" is refused before anything starts (gcc would read
    // the file "prog.c" beside it as options); a program of such a name that
    // is already there still runs from the current folder.
    state.FilePath = (folder / "@prog.c").string();
    Routines::BuildContext context = Context(true, true);
    EXPECT_THROW(Routines::CompileC(context), Routines::BuildProblem);
    EXPECT_EQ(process.events, Events{});
    Routines::RunProgram(context, DocumentKind::C);
    // Other names start without a prefix under the "win" tag, as "first.c.exe" does; the leading
    // "@" brings in ".\".
    EXPECT_EQ(process.events, (Events{"start .\\@prog.exe"}));
    // The status bar names the program as it is.
    EXPECT_EQ(status.back(), "@prog.exe");
}

} // namespace
