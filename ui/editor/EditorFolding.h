#pragma once
// Folding in the editor: a folded block shows its first line followed by a
// grey boxed "...". Used by the fold column's clicks and by the keys.

class QsciScintilla;

namespace Ui {

// Folding on in the lexer, clicks on the fold column fold and unfold.
void ConfigureFolding(QsciScintilla* editor);

// Folds or unfolds the block whose first line is headerLine (from 0); does
// nothing for a line that starts no block.
void CollapseBlock(QsciScintilla* editor, int headerLine);
void ExpandBlock(QsciScintilla* editor, int headerLine);
bool IsBlockCollapsed(QsciScintilla* editor, int headerLine);

// Level 1..9: unfolds the blocks nested less deeply than the level and folds
// those at that depth (the outermost blocks are level 1). Level 0 unfolds
// every block.
void FoldToLevel(QsciScintilla* editor, int level);

// The innermost block at the caret: its first line is the caret line or the
// nearest enclosing block's first line.
void FoldBlockAtCaret(QsciScintilla* editor);
void UnfoldBlockAtCaret(QsciScintilla* editor);

} // namespace Ui
