// The lines that keep a console program's window open, per document kind.

#include "core/document/Snippets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Routines::DocumentKind;
using Lines = std::vector<std::string>;

TEST(KeepConsoleOpenLinesTest, EachKindGetsItsOwnRead)
{
    EXPECT_EQ(Routines::KeepConsoleOpenLines(DocumentKind::Cpp),
              (Lines{"    //остановка закрытия окна", "    char ch;", "    cin >> ch;"}));
    EXPECT_EQ(Routines::KeepConsoleOpenLines(DocumentKind::C),
              (Lines{"    //остановка закрытия окна", "    char ch;", "    scanf(\"%s\",&ch);"}));
    EXPECT_TRUE(Routines::KeepConsoleOpenLines(DocumentKind::Header).empty());
}

} // namespace
