#pragma once
// The ready-made pieces of code of the menu "Вставить": constant lists of
// whole lines, the same for every document kind; and the lines that keep a
// console program's window open, which differ by kind.

#include "core/document/DocumentKind.h"

#include <string>
#include <vector>

namespace Routines {

enum class Snippet {
    IncludeIostream,   // "#include <iostream>"
    IncludeStdio,      // "#include <stdio.h>"
    UsingNamespaceStd, // "using namespace std;"
    MainFunction,      // "Main()"
    If,                // "IF"
    IfElse,            // "IF ELSE"
    For,               // "FOR"
    While,             // "WHILE"
    DoWhile,           // "DO WHILE"
    OneDimArray,       // "Одномерный массив"
};

// The snippet's lines in the order in which they end up in the text, with
// their leading (and, for the array, trailing) blanks.
const std::vector<std::string>& SnippetLines(Snippet snippet);

// The keep-console-open lines of the kind, inserted below the caret's line:
// a comment, a variable and a read that waits for a key; none for a header.
const std::vector<std::string>& KeepConsoleOpenLines(DocumentKind kind);

} // namespace Routines
