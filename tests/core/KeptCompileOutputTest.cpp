// A failed compile whose console kept its output is read from that copy: the
// same line once, no second run, the same rows as a captured run gives; a
// console that kept nothing (or could not) falls back to the captured run.
#include "core/build/BuildCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class KeepingProcess : public Platform::ConsoleProcess {
public:
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    void Start() override
    {
        starts.push_back(line_);
        keptThisStart = keepAsked && canKeep;
        keepAsked = false;
    }
    void WaitForEnd() override {}
    std::optional<int> ExitStatus() const override { return status; }
    bool KeepNextOutput() override
    {
        keepAsked = true;
        return canKeep;
    }
    std::optional<KeptOutput> TakeKeptOutput(std::size_t maxBytes) override
    {
        if (!keptThisStart || !shown)
            return std::nullopt;
        keptThisStart = false;
        return KeptOutput{shown->substr(0, maxBytes), shown->size()};
    }

    std::vector<std::string> starts;
    std::optional<int> status;
    bool canKeep = true;
    std::optional<std::string> shown; // what the console showed; none: lost
    bool keepAsked = false;
    bool keptThisStart = false;

private:
    std::string line_;
};

const std::string kMessages = "prog.c: In function 'main':\nprog.c:1:16: error: expected ';' before '}' token\n"
                              "    1 | int main() { x }\n      |                ^\n";

class KeptCompileOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDir = fs::current_path();
        folder = fs::temp_directory_path() /
                 (std::string("zevra-kept-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.OsTag = "linux";
        state.BinSubdir = "/bin/";
        state.PathDelim = "/";
        state.FilePath = (folder / "prog.c").string();
    }
    void TearDown() override
    {
        fs::current_path(savedDir);
        fs::remove_all(folder);
    }

    Routines::BuildReport Compile()
    {
        Routines::BuildContext context{state, "int main() { x }", false, false, process, nullptr};
        context.runCaptured = [this](const std::string& line) {
            capturedLines.push_back(line);
            Platform::CapturedRunResult run;
            run.output = kMessages;
            run.totalBytes = kMessages.size();
            run.exitCode = 1;
            return run;
        };
        return Routines::CompileC(context);
    }

    fs::path savedDir;
    fs::path folder;
    Routines::ProgramState state;
    KeepingProcess process;
    std::vector<std::string> capturedLines;
};

TEST_F(KeptCompileOutputTest, FailedCompileIsReadFromWhatTheConsoleShowed)
{
    process.status = 1;
    process.shown = kMessages;
    const Routines::BuildReport kept = Compile();
    EXPECT_EQ(process.starts.size(), 1u);
    EXPECT_TRUE(capturedLines.empty()); // no second run

    // The same rows as the captured run gives.
    process.canKeep = false;
    const Routines::BuildReport captured = Compile();
    EXPECT_EQ(capturedLines.size(), 1u);
    ASSERT_TRUE(kept.failed);
    ASSERT_EQ(kept.messages.size(), captured.messages.size());
    for (std::size_t i = 0; i < kept.messages.size(); ++i) {
        EXPECT_EQ(kept.messages[i].kind, captured.messages[i].kind) << i;
        EXPECT_EQ(kept.messages[i].text, captured.messages[i].text) << i;
        EXPECT_EQ(kept.messages[i].line, captured.messages[i].line) << i;
        EXPECT_EQ(kept.messages[i].explanationId, captured.messages[i].explanationId) << i;
    }
}

TEST_F(KeptCompileOutputTest, LostCopyOrGoodCompileRunsNothingMore)
{
    // The console kept nothing (the terminal closed first): captured run.
    process.status = 1;
    process.shown.reset();
    Compile();
    EXPECT_EQ(capturedLines.size(), 1u);
    // A compile that went well reads nothing at all.
    process.status = 0;
    process.shown = "";
    const Routines::BuildReport good = Compile();
    EXPECT_FALSE(good.failed);
    EXPECT_EQ(capturedLines.size(), 1u);
}

} // namespace
