/*
 * Holds the insertable pieces of code as constant lists of lines and picks one by a switch. The
 * lists are function-local statics, built once on the first call, so the returned references stay
 * valid while the program runs and callers need not copy them. Lines carry no line breaks; joining
 * them is left to the caller.
 */
#include "core/document/Snippets.h"

#include "base/Errors.h"

namespace Routines {

// The first call builds all ten lists, whichever one is asked for. A new snippet needs both a list
// and a case in the switch, or asking for it ends in the exception below.
const std::vector<std::string>& SnippetLines(Snippet snippet)
{
    // Statements are indented by two blanks and the lines inside braces by
    // four, as if inside a function body.
    static const std::vector<std::string> includeIostream{"#include <iostream>"};
    static const std::vector<std::string> includeStdio{"#include <stdio.h>"};
    static const std::vector<std::string> usingNamespaceStd{"using namespace std;"};
    static const std::vector<std::string> mainFunction{
        "int main()",
        "  {",
        "  ", // the body line holds exactly two blanks
        "  }",
    };
    static const std::vector<std::string> ifStatement{
        "  int a;",
        "  if(a == 8)",
        "  {",
        "    cout << \"a == 8\";",
        "  }",
    };
    static const std::vector<std::string> ifElseStatement{
        "  int a;",
        "  if(a == 8)",
        "  {",
        "    cout << \"a == 8\";",
        "  }",
        "  else",
        "  {",
        "    cout << \"a == 21\";",
        "  }",
    };
    // Counts i from 0 to 14, fifteen rounds; the body is only a comment, so nothing is printed
    // until the pupil uncomments it.
    static const std::vector<std::string> forLoop{
        "  for (int i = 0; i < 15; i++)",
        "  {",
        "    //cout << i;",
        "  }",
    };
    static const std::vector<std::string> whileLoop{
        "  int i;",
        "  while(i < 10)",
        "  {",
        "    //cout << i;",
        "  }",
    };
    // The condition shares the line of the closing brace, so that line has to stay whole,
    // semicolon included.
    static const std::vector<std::string> doWhileLoop{
        "  int i;",
        "  do",
        "  {",
        "    //cout << i;",
        "  } while(i < 10);",
    };
    static const std::vector<std::string> oneDimArray{"  int numbers[4] {1, 2, 3, 4}; "}; // ends with a blank

    switch (snippet) {
    case Snippet::IncludeIostream: return includeIostream;
    case Snippet::IncludeStdio: return includeStdio;
    case Snippet::UsingNamespaceStd: return usingNamespaceStd;
    case Snippet::MainFunction: return mainFunction;
    case Snippet::If: return ifStatement;
    case Snippet::IfElse: return ifElseStatement;
    case Snippet::For: return forLoop;
    case Snippet::While: return whileLoop;
    case Snippet::DoWhile: return doWhileLoop;
    case Snippet::OneDimArray: return oneDimArray;
    }
    // Reached only by a value that has no case above; the switch has no default, which lets a
    // compiler warn about a forgotten enumerator.
    throw ZevraError("Неизвестный фрагмент кода.");
}

// Unlike SnippetLines, a kind without lines is no error here: a header gets an empty list, which a
// caller can loop over without a special case.
const std::vector<std::string>& KeepConsoleOpenLines(DocumentKind kind)
{
    // Indented by four blanks, like the statements inside main in the templates.
    static const std::vector<std::string> cpp{"    //остановка закрытия окна", "    char ch;", "    cin >> ch;"};
    static const std::vector<std::string> c{"    //остановка закрытия окна", "    char ch;", "    scanf(\"%s\",&ch);"};
    static const std::vector<std::string> none;
    switch (kind) {
    case DocumentKind::Cpp: return cpp;
    case DocumentKind::C: return c;
    case DocumentKind::Header: break;
    }
    return none;
}

} // namespace Routines
