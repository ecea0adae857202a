#pragma once
// Loading and saving the current document. Files are CP866 with CR LF after
// every line; the editor holds UTF-8 text whose lines are the file's lines.

#include <string>
#include <string_view>

namespace Routines {

// The code page a document's bytes are read in.
enum class CodePage { Cp866, Cp1251 };

// The file's bytes as editor text: decoded, every line break (CR LF, LF or
// CR) written as editorEol, and the last line break dropped, since it ends
// the last line rather than starting an empty one. One linear pass.
std::string EditorTextFromFileBytes(std::string_view bytes, const std::string& editorEol,
                                    CodePage codePage = CodePage::Cp866);

// The editor's text as file bytes: encoded to CP866, split at any line break
// and every line followed by CR LF, the last one too. An empty text gives an
// empty file.
std::string FileBytesFromEditorText(std::string_view editorText);

// Reads the whole file path and converts it as EditorTextFromFileBytes does.
// Throws IoError.
std::string LoadDocumentText(const std::string& path, const std::string& editorEol,
                             CodePage codePage = CodePage::Cp866);

// Writes the editor's whole text (UTF-8) to path in CP866, every line ended
// by CR LF, the last one too. The empty text saved over a file that holds
// only a line break (one empty line, which loads as the empty text) keeps
// that file as it is. Throws IoError; the old file stays whole.
void SaveDocument(const std::string& path, const std::string& editorText);

} // namespace Routines
