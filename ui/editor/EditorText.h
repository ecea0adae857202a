#pragma once
// Whole-text and line access to the editor in UTF-8, in single calls that
// take a length, so that NUL characters survive and large texts stay fast.

#include "core/document/Document.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QsciScintilla;

namespace Ui {

// The editor's line break: CR LF on Windows, LF on Linux.
std::string EditorLineBreak(QsciScintilla* editor);

std::string WholeText(QsciScintilla* editor);
// Loads a whole text: no undo history, and the text counts as saved.
void SetWholeText(QsciScintilla* editor, const std::string& utf8);

// The same for a text that arrives in pieces (a document decoded as it is
// read): the load begins with Expect (or the first piece), which empties
// the editor; each piece is appended; a begun load is finished when the
// object goes, whether or not every piece came, so that an exception in
// between leaves the editor as after a load. Before the load begins the
// editor is untouched: a file that cannot be read changes nothing.
class WholeTextLoad : public Routines::TextPieceSink {
public:
    explicit WholeTextLoad(QsciScintilla* editor) : editor_(editor) {}
    ~WholeTextLoad();
    WholeTextLoad(const WholeTextLoad&) = delete;
    WholeTextLoad& operator=(const WholeTextLoad&) = delete;

    void Expect(std::size_t size) override;
    void Piece(std::string_view utf8) override;

private:
    void Begin();

    QsciScintilla* editor_;
    bool begun_ = false;
    long eventMask_ = 0;
};

// Whether the text differs from the last load or save (undoing back to it
// makes it saved again), and marking the current text as saved.
bool HasUnsavedChanges(QsciScintilla* editor);
void MarkTextSaved(QsciScintilla* editor);

// The editor's lines: "a\nb" is two lines, "a\nb\n" three (the last one
// empty). An empty text counts as one empty line. Documents are loaded
// without their final line break and saved with one after every line, so a
// file's lines are the editor's lines.
int LineListCount(QsciScintilla* editor);

// The caret's line, counted from 1.
int CaretLineNumber(QsciScintilla* editor);

// Inserts whole lines before the line list's line index (counted from 0;
// index == LineListCount appends). The caret keeps its line and column and a
// selection stays as it was. Throws Routines::ZevraError for an index beyond
// the end.
void InsertLinesAt(QsciScintilla* editor, int index, const std::vector<std::string>& lines);

// Appends one line at the end; on an empty text the line becomes the text.
void AppendLine(QsciScintilla* editor, const std::string& line);

} // namespace Ui
