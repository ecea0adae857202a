// TForm1: the snippets of the menu "Вставить". Every handler puts its lines
// as whole new lines directly below the caret line; the caret, the caret
// line and the selection stay as they are.
#include "ui/forms/Unit1.h"

#include "core/document/Snippets.h"
#include "ui/editor/EditorText.h"

namespace {

void InsertSnippet(QsciScintilla* editor, Routines::Snippet snippet)
{
    const int caretLine = Ui::CaretLineNumber(editor);
    // One empty line more at the end of the text on every insertion, then
    // the snippet at index caretLine, the position below the caret line.
    Ui::AppendLine(editor, std::string());
    Ui::InsertLinesAt(editor, caretLine, Routines::SnippetLines(snippet));
}

} // namespace

void TForm1::MenuItem44Click() { InsertSnippet(SynEdit1, Routines::Snippet::IncludeIostream); }
void TForm1::MenuItem47Click() { InsertSnippet(SynEdit1, Routines::Snippet::IncludeStdio); }
void TForm1::MenuItem45Click() { InsertSnippet(SynEdit1, Routines::Snippet::UsingNamespaceStd); }
void TForm1::MenuItem46Click() { InsertSnippet(SynEdit1, Routines::Snippet::MainFunction); }
void TForm1::MenuItem48Click() { InsertSnippet(SynEdit1, Routines::Snippet::If); }
void TForm1::MenuItem49Click() { InsertSnippet(SynEdit1, Routines::Snippet::IfElse); }
void TForm1::MenuItem50Click() { InsertSnippet(SynEdit1, Routines::Snippet::For); }
void TForm1::MenuItem51Click() { InsertSnippet(SynEdit1, Routines::Snippet::While); }
void TForm1::MenuItem52Click() { InsertSnippet(SynEdit1, Routines::Snippet::DoWhile); }
void TForm1::MenuItem53Click() { InsertSnippet(SynEdit1, Routines::Snippet::OneDimArray); }
