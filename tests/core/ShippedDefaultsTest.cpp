// The defaults shipped with the program (the portable folder, the Windows zip
// and the Debian package take them from one place): the keyword list and the
// Linux settings file.

#include "core/settings/IniFile.h"
#include "core/settings/KeywordFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::string ShippedBytes(const char* name)
{
    std::ifstream in(std::string(ZEVRA_DEFAULTS_DIR "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first item that begins with word, in the list's order, as the
// completion popup selects it.
std::string FirstMatch(const std::vector<std::string>& items, const std::string& word)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const std::string& item) { return item.starts_with(word); });
    return found == items.end() ? std::string() : *found;
}

TEST(ShippedKeywordListTest, IsAsciiWithCrLfAfterEveryLineAndNoEmptyOrRepeatedItem)
{
    const std::string bytes = ShippedBytes("key_ccpp.ini");
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    const std::vector<std::string> items = Routines::SplitKeywordLines(bytes);
    EXPECT_EQ(Routines::JoinKeywordLines(items), bytes); // no lone CR or LF anywhere
    std::set<std::string> seen;
    for (const std::string& item : items) {
        // Plain ASCII: the same bytes in UTF-8 and in every code page.
        EXPECT_TRUE(std::all_of(item.begin(), item.end(), [](char c) { return c > ' ' && c < 0x7F; })) << item;
        EXPECT_FALSE(item.empty());
        EXPECT_TRUE(seen.insert(item).second) << "repeated: " << item;
    }
}

TEST(ShippedKeywordListTest, HoldsKeywordsHeadersAndTheLibraryNamesPupilsUse)
{
    const std::vector<std::string> items = Routines::SplitKeywordLines(ShippedBytes("key_ccpp.ini"));
    const std::set<std::string> present(items.begin(), items.end());
    for (const char* word : {// C and C++ keywords
                             "int", "char", "double", "float", "void", "return", "if", "else", "for", "while", "do",
                             "switch", "case", "break", "continue", "struct", "const", "unsigned", "sizeof",
                             "typedef", "bool", "true", "false", "class", "namespace", "using", "template",
                             "nullptr", "new", "delete", "auto", "constexpr", "public", "private",
                             // preprocessor and headers
                             "#include", "#define", "include", "iostream", "<iostream>", "<cstdio>", "<cmath>",
                             "<string>", "<vector>", "<stdio.h>", "<math.h>", "<locale.h>", "<clocale>",
                             // library names
                             "std", "cout", "cin", "endl", "printf", "scanf", "setlocale", "LC_ALL", "vector",
                             "string", "getline", "system", "main", "sqrt", "strlen"})
        EXPECT_TRUE(present.contains(word)) << word;
}

TEST(ShippedKeywordListTest, TheFirstMatchOfACommonBeginningIsTheWordPupilsMean)
{
    const std::vector<std::string> items = Routines::SplitKeywordLines(ShippedBytes("key_ccpp.ini"));
    const struct {
        const char* typed;
        const char* selected;
    } cases[] = {{"cou", "cout"}, {"ci", "cin"}, {"en", "end"}, {"endl", "endl"}, {"pri", "printf"},
                 {"set", "set"}, {"setl", "setlocale"}, {"#inc", "#include"}, {"<ios", "<iostream>"},
                 {"in", "include"}, {"ma", "main"}};
    for (const auto& c : cases)
        EXPECT_EQ(FirstMatch(items, c.typed), c.selected) << c.typed;
}

TEST(ShippedSettingsTest, LinuxSettingsChooseTheSystemCompiler)
{
    const std::string bytes = ShippedBytes("gcc.ini");
    EXPECT_EQ(bytes, "[System]\r\nDirGCC=\r\nactiv_compil=1\r\n");
    const Routines::IniFile ini = Routines::IniFile::Parse(bytes);
    EXPECT_EQ(ini.ReadString("System", "activ_compil", ""), "1");
}

} // namespace
