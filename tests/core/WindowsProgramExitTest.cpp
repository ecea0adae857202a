// Real crashing programs built by MinGW, started by the console process in a
// new console: their Windows status codes read back as their causes.
#include "core/build/ProgramExit.h"

#include "platform/ConsoleProcess.h"

#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>

namespace {

using namespace WindowsTestSupport;
using Routines::ProgramEndKind;

TEST(WindowsProgramExitTest, RealCrashingProgramsGiveTheirStatusCodes)
{
    const struct {
        const char* argument;
        unsigned code;
        const char* id;
    } cases[] = {
        {"index", 0xC0000005u, "access-violation"},
        {"null", 0xC0000005u, "access-violation"},
        {"divide", 0xC0000094u, "divide-by-zero"},
        {"overrun", 0xC0000409u, "stack-buffer-overrun"},
        {"abort", 3, "returned"}, // the msvcrt's abort(): code 3, said in the advice
        {"throw", 3, "returned"},
        {"exit3", 3, "returned"},
        {"", 0, "normal"},
        // Endless recursion gives 0xC00000FD on Windows; Wine ends such a
        // program without that status, so it is checked by the table only.
    };
    auto process = Platform::CreateSystemConsoleProcess({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        process->SetCommandLine("\"" + OwnFolder() + "zevra_crashing_program.exe\" " + c.argument);
        process->Start();
        process->WaitForEnd();
        ASSERT_TRUE(process->ExitStatus().has_value());
        EXPECT_EQ(static_cast<unsigned>(*process->ExitStatus()), c.code);
        EXPECT_TRUE(process->HasEnded());
        ASSERT_TRUE(process->RunSeconds().has_value()); // from the process's own times
        EXPECT_GE(*process->RunSeconds(), 0.0);
        EXPECT_LT(*process->RunSeconds(), 60.0);
        const Routines::ProgramExitText text =
            Routines::ExplainProgramEnd(Routines::ProgramEndFromStatus(*process->ExitStatus(), true));
        EXPECT_EQ(text.id, c.id);
    }
}

TEST(WindowsProgramExitTest, LookingWhetherTheProgramEndedDoesNotWait)
{
    // The program waits in its new console until the gate file exists.
    namespace fs = std::filesystem;
    const fs::path gate = fs::temp_directory_path() / "zevra-exit-gate";
    fs::remove(gate);
    auto process = Platform::CreateSystemConsoleProcess({});
    EXPECT_TRUE(process->HasEnded()); // nothing started
    process->SetCommandLine("\"" + OwnFolder() + "zevra_crashing_program.exe\" wait \"" + gate.string() + "\"");
    process->Start();
    EXPECT_FALSE(process->HasEnded());
    EXPECT_EQ(process->ExitStatus(), std::nullopt);
    std::ofstream(gate) << "go";
    while (!process->HasEnded()) {
    }
    EXPECT_EQ(process->ExitStatus(), 0);
    EXPECT_TRUE(process->RunSeconds().has_value());
    fs::remove(gate);
}

TEST(WindowsProgramExitTest, AProgramWithoutItsDllGivesTheDllRow)
{
    // The stand-in that imports a DLL, copied where that DLL is not found.
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "zevra-exit-dll";
    fs::remove_all(folder);
    fs::create_directories(folder);
    Copy(StandInWithRuntimePath(), (folder / "first.exe").string());
    auto process = Platform::CreateSystemConsoleProcess({});
    process->SetCommandLine("\"" + (folder / "first.exe").string() + "\"");
    process->Start();
    process->WaitForEnd();
    ASSERT_TRUE(process->ExitStatus().has_value());
    EXPECT_EQ(static_cast<unsigned>(*process->ExitStatus()), 0xC0000135u);
    const Routines::ProgramExitText text =
        Routines::ExplainProgramEnd(Routines::ProgramEndFromStatus(*process->ExitStatus(), true), "C:\\MinGW\\bin");
    EXPECT_EQ(text.kind, ProgramEndKind::NotStarted);
    EXPECT_NE(text.advice.find("«C:\\MinGW\\bin»"), std::string::npos);
    fs::remove_all(folder);
}

} // namespace
