/*
 * Supplies the starting programs as lists of lines and writes the sample program to disk. The
 * sample is derived from the C++ template, so a change to the template's beginning changes both.
 * The empty string that ends each list makes JoinLines finish the text with a line break.
 */
#include "core/document/Templates.h"

#include "core/document/Document.h"

namespace Routines {
namespace {

// "Шаблон C" is written with the Latin C; the "С" of "язык программирования С"
// and of "С++-программа" is the Cyrillic Es.
const LineList kCTemplate = {
    "//Шаблон C",
    "#include <stdio.h>",
    " int main(){",
    "    printf(\"Добро пожаловать в язык программирования С\");",
    "    char ch; scanf(\"%s\",&ch);",
    "    return 0;",
    " }",
    "",
};

const LineList kCppTemplate = {
    "//Шаблон C++",
    " #include <iostream>",
    " #include <locale>",
    " using namespace std; ",
    " int main(){",
    "    setlocale(LC_CTYPE,\".866\");",
    "    cout << \"Это моя первая С++-программа.\";",
    "    char ch;",
    "    cin >> ch;",
    "    return 0;",
    " }",
    "",
};

LineList MakeSample()
{
    // Takes the first seven lines, up to and including the cout line, and gives them another
    // ending that waits with cin.get(). A line added or removed before that point means the 7 has
    // to change too.
    LineList lines(kCppTemplate.begin(), kCppTemplate.begin() + 7);
    lines.insert(lines.end(), {"    cin.get();", "    return 0;", " }", ""});
    return lines;
}

} // namespace

const LineList& CTemplateLines()
{
    return kCTemplate;
}

const LineList& CppTemplateLines()
{
    return kCppTemplate;
}

const LineList& SampleLines()
{
    static const LineList sample = MakeSample();
    return sample;
}

// Replaces the whole list; lines already in the editor are not kept.
void InsertCTemplate(LineList& editorLines)
{
    editorLines = kCTemplate;
}

void InsertCppTemplate(LineList& editorLines)
{
    editorLines = kCppTemplate;
}

std::string JoinLines(const LineList& lines, const std::string& eol)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes between lines only: "a", "b" and "" joined with "\n" give "a\nb\n".
        if (i > 0)
            text += eol;
        text += lines[i];
    }
    return text;
}

// No delimiter is added, so ConfigDir has to end with one.
std::string SamplePath(const ProgramState& state)
{
    return state.ConfigDir + "first.cpp";
}

// Writes to state.FilePath and does not call SamplePath, so the state has to hold the wanted path
// beforehand. The "\n" is only a separator: SaveDocument chooses the file's line breaks from the
// encoding.
void WriteSample(const ProgramState& state)
{
    SaveDocument(state.FilePath, JoinLines(SampleLines(), "\n"), state.FileEncoding);
}

} // namespace Routines
