#pragma once
// The program texts a pupil starts from: the C and C++ templates of New and
// the sample program "first.cpp" created in the program's settings folder.

#include "core/ProgramState.h"

#include <string>
#include <vector>

namespace Routines {

using LineList = std::vector<std::string>;

// The lines exactly as the pupil gets them, blanks included; each list ends
// with an empty line.
const LineList& CTemplateLines();
const LineList& CppTemplateLines();
const LineList& SampleLines();

// Remove all lines of editorLines and put the template's lines there.
void InsertCTemplate(LineList& editorLines);
void InsertCppTemplate(LineList& editorLines);

// The lines as one editor text: joined by eol, without a final break (the
// last line of each list is the empty line after the program).
std::string JoinLines(const LineList& lines, const std::string& eol);

// ConfigDir followed by "first.cpp".
std::string SamplePath(const ProgramState& state);

// Writes the sample's lines to FilePath in FileEncoding, each ended by CR LF.
// Throws IoError.
void WriteSample(const ProgramState& state);

} // namespace Routines
