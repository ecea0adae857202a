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

struct RealCase {
    const char* rule;   // the rule that must explain one of the messages
    const char* kind;   // "c", "cpp", "cw" (gcc without -w: the warnings gcc 14 makes
                        // errors, or a teacher's -Wall), "mingw" (the MinGW-w64 cross g++)
    const char* flags;  // added after the compile line
    const char* source;
};

const RealCase kCases[] = {
    {"semicolon-after-type", "cpp", "", "struct A { int x; }\nint main() {}\n"},
    {"semicolon", "c", "", "int main() { int x; x = 1 return 0; }\n"},
    {"semicolon-declaration", "cpp", "", "#include <iostream>\nint main()\n{\n    int a = 5\n    std::cout << a;\n}\n"},
    {"semicolon-end", "cpp", "", "struct A { int x };\nint main() {}\n"},
    {"brace-missing", "cpp", "", "int main()\n{\n    if (1) {\n    int a;\n}\n"},
    {"brace-extra", "cpp", "", "int main()\n{\n    return 0;\n}\n}\n"},
    {"brace-before", "cpp", "", "int main() { if (1) { int a = 1; else a = 2; }\n"},
    {"paren-missing", "cpp", "", "int main() { int a = (1 + 2; }\n"},
    {"paren-open", "cpp", "", "int main() { int a = 1; if a > 0 {} }\n"},
    {"value-missing", "cpp", "", "int main() { int a = ; }\n"},
    {"name-expected", "cpp", "", "int main() { int int = 1; }\n"},
    {"initializer-expected", "cpp", "", "int a b;\nint main() {}\n"},
    {"string-open", "cpp", "", "#include <iostream>\nint main()\n{\n    std::cout << \"abc;\n}\n"},
    {"char-open", "cpp", "", "int main()\n{\n    char c = 'ab;\n}\n"},
    {"char-too-long", "cpp", "", "int main() { char c = 'ab'; return c; }\n"},
    {"stray-character", "cpp", "", "int main() { int a = 1 @; }\n"},
    // The editor saves such a character as UTF-8 only in a UTF-8 document.
    {"bad-character", "cpp", "-finput-charset=utf-8", "int main() { int a = 1; \xE2\x80\x9C }\n"},
    {"std-name", "cpp", "", "#include <iostream>\nint main()\n{\n    cout << 1 << endl;\n}\n"},
    {"misspelled-name", "cpp", "", "int main() { int total = 0; return totl; }\n"},
    {"undeclared-name", "cpp", "", "#include <iostream>\nusing namespace std;\nint main()\n{\n    cuot << 1;\n}\n"},
    {"undeclared-name-c", "c", "", "int main() { x = 1; return 0; }\n"},
    {"not-declared", "cpp", "", "struct A { void f(B b); };\nint main() {}\n"},
    {"not-in-std", "cpp", "", "int main()\n{\n    std::cout << 1;\n}\n"},
    {"forgot-include", "cpp", "", "int main()\n{\n    std::cout << 1;\n}\n"},
    {"not-a-type", "cpp", "", "strin s;\nint main() {}\n"},
    {"implicit-function", "cw", "", "int main() { printf(\"x\"); return 0; }\n"},
    {"not-a-function", "cpp", "", "int main() { int a = 2; int b = a(3); return b; }\n"},
    {"redeclared", "cpp", "", "int main() { int a = 1; int a = 2; }\n"},
    {"conflicting-declaration", "cpp", "", "int main() { int a = 1; double a = 2; }\n"},
    {"conflicting-types", "c", "", "int f(int);\ndouble f(int x) { return x; }\nint main() { return 0; }\n"},
    // A toolchain with a part missing: the compiler proper, the linker.
    {"toolchain-part-missing", "cpp", "-wrapper /nonexistent/cc1plus,", "int main() {}\n"},
    {"toolchain-linker-missing", "cpp", "-fuse-ld=mold", "int main() {}\n"},
    {"old-header", "cpp", "", "#include <iostream.h>\nint main() {}\n"},
    {"conio-header", "cpp", "", "#include <conio.h>\nint main() {}\n"},
    {"standard-header-missing", "cpp", "-nostdinc++", "#include <iostream>\nint main() {}\n"},
    {"header-missing", "cpp", "", "#include <iostrem>\nint main() {}\n"},
    {"assignment-in-condition", "cpp", "-Wall", "int main() { int a = 1; if (a = 2) return 1; }\n"},
    {"assign-to-value", "cpp", "", "int main() { int a = 1; 5 = a; }\n"},
    {"read-only", "cpp", "", "int main() { const int a = 1; a = 2; }\n"},
    {"else-without-if", "cpp", "", "int main() { int a = 1; else a = 2; }\n"},
    {"cin-arrows", "cpp", "", "#include <iostream>\nusing namespace std;\nint main() { int a; cin << a; }\n"},
    {"cout-arrows", "cpp", "", "#include <iostream>\nusing namespace std;\nint main() { int a = 1; cout >> a; }\n"},
    {"operator-types", "cpp", "", "#include <string>\nint main() { std::string s; if (s == 1) {} }\n"},
    {"modulo-double", "cpp", "", "int main() { double d = 5.0; int r = d % 2; return r; }\n"},
    {"not-an-array", "cpp", "", "int main() { int a = 1; a[0] = 2; }\n"},
    {"cannot-convert", "cpp", "", "#include <string>\nint main() { std::string s = \"a\"; int x = s; }\n"},
    {"invalid-conversion", "cpp", "", "int main() { int a = 1; int* p = a; }\n"},
    {"format-type", "cw", "-Wall", "#include <stdio.h>\nint main() { double d = 1; printf(\"%d\", d); return 0; }\n"},
    {"uninitialized", "cpp", "-Wall", "int main() { int a; return a; }\n"},
    {"unused-variable", "cpp", "-Wall", "int main() { int a; return 0; }\n"},
    {"too-few-arguments", "cpp", "", "int f(int a, int b) { return a + b; }\nint main() { return f(1); }\n"},
    {"too-many-arguments", "cpp", "", "int f(int a) { return a; }\nint main() { return f(1, 2); }\n"},
    {"no-return-type", "cpp", "", "main()\n{\n    return 0;\n}\n"},
    {"main-returns-int", "cpp", "", "void main() {}\n"},
    {"missing-return", "cpp", "", "int f() { }\nint main() { return f(); }\n"},
    {"return-in-void", "cpp", "", "void f() { return 1; }\nint main() { f(); }\n"},
    {"nested-function", "cpp", "", "int main() { int f() { return 1; } }\n"},
    {"jump-to-case", "cpp", "", "int main() { int a = 1; switch (a) { case 1: int b = 2; break; case 2: break; } }\n"},
    {"break-outside", "cpp", "", "int main() { break; }\n"},
    {"do-without-while", "cpp", "", "int main() { do { } ; }\n"},
    {"no-main", "cpp", "", "int f() { return 1; }\n"},
    {"no-main", "mingw", "", "int f() { return 1; }\n"},
    {"no-function-body", "cpp", "", "int f();\nint main() { return f(); }\n"},
    {"link-failed", "cpp", "", "int f();\nint main() { return f(); }\n"},
    // The linker cannot write the program: an ordinary user in a folder it
    // may not write (setpriv starts the compiler as that user).
    {"output-busy", "cpp", "setpriv", "int main() { return 0; }\n"},
};

const char* const kMinGW = "/usr/bin/x86_64-w64-mingw32-g++-posix";

class CompilerExplanationsTest : public ::testing::TestWithParam<RealCase> {
protected:
    void SetUp() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string tag;
        for (char c : test)
            tag += (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
        root = fs::temp_directory_path() / ("zevra-explain-" + std::to_string(::getpid()) + "-" + tag);
        folder = root / "Мои программы";
        fs::remove_all(root);
        fs::create_directories(folder);
        savedDir = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override
    {
        fs::current_path(savedDir);
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(root);
    }

    fs::path root;
    fs::path folder;
    fs::path savedDir;
};

std::string CompileLineFor(const RealCase& c, const std::string& source)
{
    const std::string kind = c.kind;
    if (kind == "mingw")
        return std::string(kMinGW) + " '" + source + "' -o 'моя программа.exe'";
    if (kind == "cw")
        return "gcc '" + source + "' -o 'моя программа.exe' " + c.flags;
    const Routines::DocumentKind documentKind = kind == "c" ? Routines::DocumentKind::C : Routines::DocumentKind::Cpp;
    const std::string line = Routines::CompileLine("", documentKind, source, "моя программа", Routines::CommandSyntax::PosixShell);
    const std::string flags = c.flags;
    if (flags == "setpriv")
        return "setpriv --reuid=65534 --regid=65534 --clear-groups " + line;
    return flags.empty() ? line : line + " " + flags;
}

TEST_P(CompilerExplanationsTest, RealMessageIsExplainedByItsRule)
{
    const RealCase& c = GetParam();
    const std::string kind = c.kind;
    const bool isC = kind == "c" || kind == "cw";
    const char* compiler = isC ? "/usr/bin/gcc" : kind == "mingw" ? kMinGW : "/usr/bin/g++";
    if (::access(compiler, X_OK) != 0)
        GTEST_SKIP() << compiler << " is not installed";
    const std::string flags = c.flags;
    if (flags == "setpriv" && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "setpriv is not installed";

    const std::string source = std::string("моя программа.") + (isC ? "c" : "cpp");
    std::ofstream(folder / source) << c.source;
    if (flags == "setpriv") {
        fs::permissions(folder / source, fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                    fs::perms::group_read | fs::perms::group_exec);
        fs::permissions(root, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }

    Platform::CapturedRunOptions options;
    options.timeLimitMs = 120000;
    const Platform::CapturedRunResult run = Platform::RunCaptured(CompileLineFor(c, source), options);
    ASSERT_TRUE(run.exitCode.has_value());
    const Routines::BuildReport report = Routines::FailedCompileReport(run, source, 1, options.timeLimitMs);

    bool explained = false;
    std::string seen;
    for (const Routines::BuildMessage& message : report.messages) {
        seen += Routines::RowText(message) + "\n";
        if (message.explanationId == c.rule) {
            explained = true;
            EXPECT_FALSE(message.explanation.empty());
            for (char digit = '1'; digit <= '9'; ++digit) // every placeholder filled
                EXPECT_EQ(message.explanation.find(std::string("{") + digit + "}"), std::string::npos) << message.explanation;
        }
    }
    EXPECT_TRUE(explained) << "compiler printed:\n" << run.output << "\nrows:\n" << seen;
}

std::string CaseName(const ::testing::TestParamInfo<RealCase>& info)
{
    std::string name = std::string(info.param.rule) + "_" + info.param.kind;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, CompilerExplanationsTest, ::testing::ValuesIn(kCases), CaseName);

TEST(CompilerExplanationsCoverage, EveryRuleHasARealCase)
{
    std::set<std::string> covered;
    for (const RealCase& c : kCases)
        covered.insert(c.rule);
    for (const Routines::ExplanationRule& rule : Routines::ExplanationRules())
        EXPECT_TRUE(covered.count(rule.id)) << rule.id << " has no real compiler case";
}

} // namespace
#endif
