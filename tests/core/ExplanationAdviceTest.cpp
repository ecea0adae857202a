// What the explanations read in the pupil's program and the words they
// suggest, the rules every explanation text keeps (short, plain, no
// compiler words), and what a compiler in Russian or an unknown message
// gets: the compiler's own line and no advice. CompilerExplanationsTest
// checks the advice against the real compiler.
#include "core/build/BuildReport.h"
#include "core/build/CompilerExplanations.h"
#include "core/build/ExplanationAdvice.h"
#include "core/build/FollowingErrors.h"
#include "core/build/NameSuggestions.h"
#include "core/build/SourceFacts.h"
#include "ExplanationText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Routines::ExplanationContext;
using Routines::SourceFacts;

// Adjacent literals join into one program, so its lines are counted by the line breaks inside the
// text, starting at 1. The decoys sit in a line comment, a block comment and a quoted string, and
// the real directives carry odd spacing, so the reader has to tell the two apart without relying
// on exact layout.
TEST(ExplanationAdviceTest, CommentsAndQuotedTextAreNotTakenForCode)
{
    const SourceFacts facts = Routines::ReadSourceFacts("// #include <iostream>\n"
                                                        "#include <cmath>\n"
                                                        "  #  include   \"my.h\"  // mine\n"
                                                        "/* using namespace std;\n"
                                                        "#include <string> */\n"
                                                        "int main() { const char* t = \"cout // x\"; char c = '\\''; }\r\n"
                                                        "using   namespace std ;\n",
                                                        false);
    // The order is that of the program, and a name is stored without its brackets or quotes, so
    // <cmath> and "my.h" look alike here. iostream and string stand inside comments and must be
    // absent.
    EXPECT_EQ(facts.includes, (std::vector<std::string>{"cmath", "my.h"}));
    EXPECT_EQ(facts.usingStdLine, 7);
    EXPECT_FALSE(Routines::LineHasWord(Routines::CodeLine(facts, 6), "cout"));
    EXPECT_TRUE(Routines::LineHasWord(Routines::CodeLine(facts, 6), "main"));
    // Every character keeps its column: the quote's text became blanks.
    EXPECT_EQ(Routines::CodeLine(facts, 6).find("; char"), std::string("int main() { const char* t = \"cout // x\"").size());
    EXPECT_EQ(Routines::CodeLine(facts, 8), "");
}

TEST(ExplanationAdviceTest, DeclarationsAreFoundAboveAndBelow)
{
    const SourceFacts facts = Routines::ReadSourceFacts("int main()\n"
                                                        "{\n"
                                                        "    total = f(2);\n"
                                                        "    int a, total;\n"
                                                        "}\n"
                                                        "double f(int x) { return x; }\n",
                                                        false);
    const Routines::NameUse total = Routines::FindDeclaration(facts, "total", 3);
    EXPECT_EQ(total.line, 4);
    EXPECT_FALSE(total.function);
    const Routines::NameUse f = Routines::FindDeclaration(facts, "f", 3);
    EXPECT_EQ(f.line, 6);
    EXPECT_TRUE(f.function);
    // The heading stops before the opening brace, leaving the function's body out.
    EXPECT_EQ(f.heading, "double f(int x)");
    // A parameter counts as a declaration as well. Lines start at 1, so the 0 passed here stands
    // for no line of the program.
    EXPECT_EQ(Routines::FindDeclaration(facts, "x", 0).line, 6);
    EXPECT_EQ(Routines::FindDeclaration(facts, "main2", 0).line, 0);
}

TEST(ExplanationAdviceTest, SuggestionsAreNearAndFitWhereTheWordStands)
{
    // One row is a misspelt word, the code around it and the word to suggest. The surroundings
    // matter as much as the spelling: count before "= 0;" gets nothing, while count before "<< 1;"
    // becomes cout.
    struct Case {
        const char* word;
        const char* before; // the line's code before and after the word; null: not at hand
        const char* after;
        bool cDocument;
        // An empty string means that nothing may be suggested, which is better than steering the
        // pupil to a wrong word.
        const char* expected;
    };
    const Case cases[] = {
        {"retrun", "", "0;", false, "return"},     // two letters swapped
        {"Cout", "", "<< 1;", false, "cout"},      // letter case only
        {"COUT", "", "<< 1;", false, "cout"},
        {"cuot", "", "<< 1;", false, "cout"},
        {"count", "", "= 0;", false, ""},          // not used as output: a name of the pupil's own
        {"count", "", "<< 1;", false, "cout"},
        {"Cin", "", ">> a;", false, "cin"},
        {"Cin", "getline(", ", s);", false, "cin"}, // a stream as a value
        {"whlie", "", "(x < 5)", false, "while"},
        {"prinft", "", "(\"a\");", false, "printf"},
        {"prinft", "", "(\"a\");", true, "printf"},
        {"Int", "", "main()", false, "int"},
        {"strin", "", "s;", false, "string"},
        {"strin", "", "s;", true, ""},             // C has no string
        {"endll", "cout << 1 <<", ";", false, "endl"},
        {"i", "for (", "= 0;", false, ""},         // "if" is another word, not a slip
        {"If", "", "(a > 0)", false, "if"},
        {"esle", "", "a = 2;", false, "else"},
        {"sqr", "x =", "(4);", false, "sqrt"},
        {"summa", "", "= 1;", false, ""},
        {"retrun", nullptr, nullptr, false, "return"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "", ";", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Routines::WordPlace place;
        // An empty before is a known place with nothing in front of the word; a null one is an
        // unknown place. Only before is tested, so a new row must give both pointers or neither.
        place.known = c.before != nullptr;
        if (place.known) {
            place.before = c.before;
            place.after = c.after;
        }
        EXPECT_EQ(Routines::ClosestPupilWord(c.word, c.cDocument, place), c.expected);
    }
    // Two neighbouring letters swapped cost one step, not two replacements: "ru" against "ur" in
    // the middle gives 1.
    EXPECT_EQ(Routines::NameDistance("retrun", "return", 2), 1);
    // The third argument is a limit. These words differ in three letters, yet the answer is 2, one
    // above the limit of 1, so a result over the limit says "too far" and is no exact distance.
    EXPECT_EQ(Routines::NameDistance("abc", "xyz", 1), 2);
    EXPECT_EQ(Routines::LatinLookalike("c\xD0\xBEut"), "cout");         // a Russian "о"
    // A single letter without a Latin twin empties the whole result; a half-converted word is not
    // returned.
    EXPECT_EQ(Routines::LatinLookalike("\xD1\x81\xD1\x83\xD0\xBC"), ""); // «сум»: «м» is no Latin letter
}

// An explanation for the message text as the compiler printed it at line
// and column of program.
std::string Explained(const std::string& message, const std::string& program, int line, int column, bool c = false,
                      const std::string& os = "linux")
{
    // The context holds a pointer to these facts, so they must stay alive until the explanation
    // has been made. Keep them a named local declared before the context.
    const SourceFacts facts = Routines::ReadSourceFacts(program, c);
    ExplanationContext context;
    context.source = &facts;
    context.line = line;
    context.column = column;
    context.osTag = os;
    context.cDocument = c;
    return Routines::ExplainCompilerText(message, context).text;
}

// Each program lacks one of the things cout or printf may need and has another, and the advice
// must name the lacking one alone. The line and column passed must point at the word in that very
// program.
TEST(ExplanationAdviceTest, WhatTheProgramHasIsNeverAdvised)
{
    const std::string withUsing = "using namespace std;\nint main()\n{\n    cout << 1;\n}\n";
    const std::string text = Explained("'cout' was not declared in this scope", withUsing, 4, 5);
    EXPECT_NE(text.find("#include <iostream>"), std::string::npos) << text;
    EXPECT_EQ(text.find("using namespace std"), std::string::npos) << text;

    const std::string withInclude = "#include <iostream>\nint main()\n{\n    cout << 1;\n}\n";
    const std::string second =
        Explained("'cout' was not declared in this scope; did you mean 'std::cout'?", withInclude, 4, 5);
    // Equal positions mean that the first "#include" in the text is the one in the phrase about
    // where to put the using line, so no advice to add a header comes before it.
    EXPECT_EQ(second.find("#include"), second.find("#include строку using")) << second; // only "after the #include lines"
    EXPECT_NE(second.find("using namespace std;"), std::string::npos) << second;

    // The header in a comment is not there.
    const std::string commented = "// #include <iostream>\nusing namespace std;\nint main()\n{\n    cout << 1;\n}\n";
    EXPECT_NE(Explained("'cout' was not declared in this scope", commented, 5, 5).find("#include <iostream>"),
              std::string::npos);

    // bits/stdc++.h brings every header: no header is advised.
    const std::string everything = "#include <bits/stdc++.h>\nint main()\n{\n    cout << 1;\n}\n";
    // The search includes the "<" because the advice about the using line may itself mention
    // #include without naming a header.
    EXPECT_EQ(Explained("'cout' was not declared in this scope", everything, 4, 5).find("#include <"), std::string::npos);

    // A C program includes stdio.h already: printf's header is not advised.
    const std::string c = "#include <stdio.h>\nint main()\n{\n    printff(\"a\");\n}\n";
    // The whole text is compared, so a header line added to the suggestion would fail here.
    EXPECT_EQ(Explained("implicit declaration of function 'printff'", c, 4, 5, true), "Может быть, вы имели в виду «printf»?");
}

TEST(ExplanationAdviceTest, AdviceFitsTheSystem)
{
    // The message and the program stay the same for both systems; the system tag alone changes the
    // advice.
    const std::string program = "#include <iostream>\nint main() {}\n";
    const std::string linux = Explained("iostream: No such file or directory", program, 1, 10, false, "linux");
    EXPECT_NE(linux.find("Попросите учителя"), std::string::npos) << linux;
    EXPECT_NE(linux.find("apt install g++"), std::string::npos) << linux;
    EXPECT_EQ(linux.find("sudo"), std::string::npos) << linux;
    EXPECT_EQ(linux.find("MinGW"), std::string::npos) << linux;
    const std::string windows = Explained("iostream: No such file or directory", program, 1, 10, false, "win");
    EXPECT_NE(windows.find("«Сервис» → «Настройки»"), std::string::npos) << windows;
    EXPECT_EQ(windows.find("apt"), std::string::npos) << windows;

    // This message concerns the output file, not a place in the program, hence line and column 0.
    const std::string busyLinux = Explained("cannot open output file a: Permission denied", program, 0, 0, false, "linux");
    EXPECT_EQ(busyLinux.find("работает"), std::string::npos) << busyLinux; // Linux replaces a running program
    EXPECT_NE(Explained("cannot open output file a.exe: Permission denied", program, 0, 0, false, "win").find("работает"),
              std::string::npos);
}

TEST(ExplanationAdviceTest, ARussianCompilerOrAnUnknownMessageGetsNoAdvice)
{
    // gcc in a Russian locale (LC_ALL not set to C): its words and «» quotes.
    Platform::CapturedRunResult run;
    run.exitCode = 1;
    // The Russian lines keep some English wording inside «» quotes, and the last two are English
    // but either unknown or broken by a foreign word. A loose search for known phrases would
    // wrongly explain some of them.
    run.output = "a.cpp: В функции «int main()»:\n"
                 "a.cpp:4:5: ошибка: «cout» не был объявлен в этой области видимости\n"
                 "a.cpp:5:1: ошибка: expected «;» before «}» token\n"
                 "a.cpp:5:1: ошибка: expected primary-expression before «}» token\n"
                 "a.cpp:1:10: фатальная ошибка: iostrem: Нет такого файла или каталога\n"
                 "a.cpp:6:3: предупреждение: неиспользуемая переменная «x» [-Wunused-variable]\n"
                 "a.cpp:7:3: error: a message no table knows 'x'\n"
                 "a.cpp:8:3: error: 'x' \xD0\xBD\xD0\xB5 was not declared in this scope?\n";
    run.totalBytes = run.output.size();
    Routines::CompiledSource source;
    source.text = "int main()\n{\n    int x;\n    cout << 1\n}\n";
    source.osTag = "linux";
    const Routines::BuildReport report = Routines::FailedCompileReport(run, "a.cpp", 1, 60000, source);
    ASSERT_EQ(report.messages.size(), 8u);
    // Each output line became one message. The first is the "in function" heading, with no line
    // number of its own, so the checks start from the second.
    for (std::size_t i = 1; i < report.messages.size(); ++i) {
        SCOPED_TRACE(report.messages[i].text);
        EXPECT_EQ(report.messages[i].explanation, "");
        EXPECT_EQ(report.messages[i].explanationId, "");
        EXPECT_EQ(report.messages[i].followsLine, 0);
    }
    EXPECT_EQ(report.messages[1].text, "«cout» не был объявлен в этой области видимости");
}

TEST(ExplanationAdviceTest, VeryLongNamesAndLinesAreCutInTheAdvice)
{
    const std::string name(3000, 'q');
    const std::string line = "    " + name + " = 1;";
    const std::string program = "int main()\n{\n" + line + "\n}\n";
    // What the parser keeps of a long message: the first 2000 bytes and "…".
    const std::string message = "'" + name.substr(0, 1990) + "…";
    // The cut took away the closing quote and the words after the name, so no known message can be
    // recognised and the explanation stays empty.
    EXPECT_EQ(Explained(message, program, 3, 5), "");
    const std::string shorter(200, 'q');
    const std::string text =
        Explained("'" + shorter + "' was not declared in this scope", "int main()\n{\n    " + shorter + " = 1;\n}\n", 3, 5);
    EXPECT_NE(text.find("qqq…"), std::string::npos) << text;
    // The size is in bytes, and a Cyrillic letter takes two in UTF-8. The uncut name alone would
    // use 200 of the 300.
    EXPECT_LT(text.size(), 300u) << text;
    // A line far longer than any screen, with the error at its end.
    const std::string wide = "int main()\n{\n    int a = 1" + std::string(100000, ' ') + "+ zzz;\n}\n";
    EXPECT_NE(Explained("'zzz' was not declared in this scope", wide, 3, 100015).find("«zzz»"), std::string::npos);
}

TEST(ExplanationAdviceTest, EveryTableTextIsShortAndPlain)
{
    // The shared check returns an empty string for a good text and otherwise says what is wrong,
    // so a new rule is covered as soon as it is in the table.
    for (const Routines::ExplanationRule& rule : Routines::ExplanationRules()) {
        SCOPED_TRACE(rule.id);
        const std::string problem = TestSupport::ExplanationTextProblem(rule.explanation);
        EXPECT_EQ(problem, "") << rule.explanation;
    }
    // These two sentences are built around a line number and are not in the table, so they are
    // checked separately with sample lines.
    for (const std::string& text : {Routines::FollowsText(12), Routines::SameCauseText(3)})
        EXPECT_EQ(TestSupport::ExplanationTextProblem(text), "") << text;
}

} // namespace
