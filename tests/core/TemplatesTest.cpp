// The C and C++ templates and the sample program, line by line: the text,
// its leading blanks and its length in characters.

#include "core/document/Templates.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// leadingBlanks counts spaces, and length counts characters, not bytes.
struct Line {
    const char* text;
    int leadingBlanks;
    int length;
};

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), which gives one per
// character in valid text. "//Шаблон C" takes 16 bytes, since its six Cyrillic letters take two
// each, and counts as 10.
std::size_t Characters(const std::string& utf8)
{
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

void ExpectLines(const Routines::LineList& actual, const std::vector<Line>& expected)
{
    // A wrong count ends this helper before the loop can index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(actual[i], expected[i].text);
        // A line that is empty or all blanks has no first non-blank, so its whole size counts as
        // leading blanks: 0 for "".
        EXPECT_EQ(actual[i].find_first_not_of(' ') == std::string::npos ? actual[i].size() : actual[i].find_first_not_of(' '),
                  static_cast<std::size_t>(expected[i].leadingBlanks));
        EXPECT_EQ(Characters(actual[i]), static_cast<std::size_t>(expected[i].length));
    }
}

const std::vector<Line> kCppHead = {
    {"//Шаблон C++", 0, 12},
    {" #include <iostream>", 1, 20},
    {" #include <locale>", 1, 18},
    {" using namespace std; ", 1, 22},
    {" int main(){", 1, 12},
    {"    setlocale(LC_CTYPE,\".866\");", 4, 31},
    {"    cout << \"Это моя первая С++-программа.\";", 4, 44},
};

// head is a copy, so the shared kCppHead stays unchanged for the other tests.
std::vector<Line> With(std::vector<Line> head, const std::vector<Line>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(TemplatesTest, CTemplateLines)
{
    ExpectLines(Routines::CTemplateLines(), {
        {"//Шаблон C", 0, 10},
        {"#include <stdio.h>", 0, 18},
        {" int main(){", 1, 12},
        {"    printf(\"Добро пожаловать в язык программирования С\");", 4, 57},
        {"    char ch; scanf(\"%s\",&ch);", 4, 29},
        {"    return 0;", 4, 13},
        {" }", 1, 2},
        {"", 0, 0},
    });
}

TEST(TemplatesTest, CppTemplateLines)
{
    ExpectLines(Routines::CppTemplateLines(), With(kCppHead, {
        {"    char ch;", 4, 12},
        {"    cin >> ch;", 4, 14},
        {"    return 0;", 4, 13},
        {" }", 1, 2},
        {"", 0, 0},
    }));
}

TEST(TemplatesTest, SampleLines)
{
    ExpectLines(Routines::SampleLines(), With(kCppHead, {
        {"    cin.get();", 4, 14},
        {"    return 0;", 4, 13},
        {" }", 1, 2},
        {"", 0, 0},
    }));
}

// The two letters look alike but differ in bytes: Latin C is one byte, Cyrillic Es is D0 A1 in
// UTF-8. Comparing bytes catches a swap that nobody would see on the screen.
TEST(TemplatesTest, LatinCInTheHeadingsCyrillicEsInTheTexts)
{
    EXPECT_EQ(Routines::CTemplateLines()[0].back(), 'C');
    EXPECT_EQ(Routines::CppTemplateLines()[0].substr(Routines::CppTemplateLines()[0].size() - 3), "C++");
    EXPECT_NE(Routines::CTemplateLines()[3].find("программирования \xD0\xA1\""), std::string::npos);
    EXPECT_NE(Routines::CppTemplateLines()[6].find("\xD0\xA1++-"), std::string::npos);
}

TEST(TemplatesTest, InsertingReplacesAllLines)
{
    Routines::LineList editor = {"old", "text"};
    Routines::InsertCTemplate(editor);
    EXPECT_EQ(editor, Routines::CTemplateLines());
    // The editor now holds the C template, so this also shows that one template replaces another.
    Routines::InsertCppTemplate(editor);
    EXPECT_EQ(editor, Routines::CppTemplateLines());
}

TEST(TemplatesTest, SampleFileIsCp866WithCrLfAfterEveryLine)
{
    // The random number keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("zevra-sample-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    Routines::ProgramState state;
    // The closing slash is needed, as the path expected below is ConfigDir with the file name
    // joined straight on.
    state.ConfigDir = folder.string() + "/";
    EXPECT_EQ(Routines::SamplePath(state), state.ConfigDir + "first.cpp");
    state.FilePath = Routines::SamplePath(state);
    Routines::WriteSample(state);

    const std::string bytes = Platform::ReadWholeFile(state.FilePath);
    // The bytes are already in memory, so the folder goes before the comparison and a mismatch
    // leaves nothing behind.
    std::filesystem::remove_all(folder);
    // In CP866 each Cyrillic letter is one byte: Ш is 98 and the Es before "++" is 91. The
    // sample's last line is empty and still gets its CR LF, so the file ends with two in a row.
    const std::string expected =
        "//\x98\xA0\xA1\xAB\xAE\xAD C++\r\n"
        " #include <iostream>\r\n"
        " #include <locale>\r\n"
        " using namespace std; \r\n"
        " int main(){\r\n"
        "    setlocale(LC_CTYPE,\".866\");\r\n"
        "    cout << \"\x9D\xE2\xAE \xAC\xAE\xEF \xAF\xA5\xE0\xA2\xA0\xEF \x91++-\xAF\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0.\";\r\n"
        "    cin.get();\r\n"
        "    return 0;\r\n"
        " }\r\n"
        "\r\n";
    EXPECT_EQ(bytes, expected);
}

} // namespace
