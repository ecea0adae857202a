// The document kind's rules: which extension a loaded file selects, and the
// extension a new file's name gets.

#include "core/document/DocumentKind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Routines::DocumentKind;

TEST(DocumentKindTest, OnlyTheThreeExactExtensionsSelectAKind)
{
    const std::vector<std::pair<std::string, std::optional<DocumentKind>>> cases = {
        {".c", DocumentKind::C},  {".cpp", DocumentKind::Cpp}, {".h", DocumentKind::Header},
        {".C", std::nullopt},     {".CPP", std::nullopt},      {".H", std::nullopt},
        {".cc", std::nullopt},    {".hpp", std::nullopt},      {".cpp ", std::nullopt},
        {"cpp", std::nullopt},    {".", std::nullopt},         {"", std::nullopt},
    };
    for (const auto& [extension, kind] : cases)
        EXPECT_EQ(Routines::KindFromExtension(extension), kind) << '"' << extension << '"';
}

TEST(DocumentKindTest, ANewNameWithoutExtensionGetsTheKinds)
{
    struct Case {
        std::string path;
        DocumentKind kind;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"задача1", DocumentKind::Cpp, "задача1.cpp"},
        {"/home/ученик/lab 1/задача1", DocumentKind::C, "/home/ученик/lab 1/задача1.c"},
        {"C:\\Работы\\заголовок", DocumentKind::Header, "C:\\Работы\\заголовок.h"},
        {"prog.c", DocumentKind::Cpp, "prog.c"},         // an extension of its own stays
        {"notes.txt", DocumentKind::Cpp, "notes.txt"},
        {"prog.", DocumentKind::Cpp, "prog."},           // a final dot is an extension, if an empty one
        {"/tmp/v1.2/prog", DocumentKind::Cpp, "/tmp/v1.2/prog.cpp"}, // a dot in a folder does not count
        {".hidden", DocumentKind::C, ".hidden.c"},       // nor does a dot that begins the name
        {"", DocumentKind::Cpp, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Routines::WithKindExtension(c.path, c.kind), c.expected) << c.path;
    EXPECT_EQ(Routines::KindExtension(DocumentKind::C), ".c");
    EXPECT_EQ(Routines::KindExtension(DocumentKind::Cpp), ".cpp");
    EXPECT_EQ(Routines::KindExtension(DocumentKind::Header), ".h");
}

} // namespace
