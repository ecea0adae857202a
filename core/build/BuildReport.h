#pragma once
// What the messages panel shows after a build or run that did not work: the
// compiler's diagnostics with Russian explanations, or one Russian row that
// says what happened and what to do.

#include "base/Errors.h"
#include "core/build/DisplayColumns.h"
#include "core/ProgramState.h"
#include "platform/CapturedRun.h"

#include <string>
#include <vector>

namespace Routines {

enum class MessageKind {
    Error,   // the compiler's "error"
    Warning, // "warning"
    Note,    // "note"
    Problem, // our own row: why nothing could be built or run
    Notice,  // our own row: a summary, or what the panel could not show
};

// What a row offers besides the jump to its line.
enum class RowAction {
    None,
    FindLine, // run a debug copy under the debugger to find where the program crashed
};

struct BuildMessage {
    MessageKind kind = MessageKind::Problem;
    std::string file;        // as the compiler printed it; empty for our own rows
    int line = 0;            // from 1; 0: none
    int column = 0;          // display column from 1; 0: none
    std::string text;        // the compiler's words, or our Russian row
    std::string explanation; // Russian, empty when none is known
    std::string explanationId;
    std::string cause;       // rows of one mistake share it (see Explanation); may be empty
    int followsLine = 0;     // probably follows from the error in this line (from 1); 0: not marked
    bool inDocument = false; // line and column point into the document
    RowAction action = RowAction::None;
};

struct BuildReport {
    bool failed = false;
    std::vector<BuildMessage> messages;
};

// A failure that ends a build or run command with a row of its own.
class BuildProblem : public ZevraError {
public:
    explicit BuildProblem(const std::string& row) : ZevraError(row) {}
};

// The rows of our own.
std::string CompilerNotFoundText(const ProgramState& state, const std::string& toolPath, bool toolExists,
                                 const std::string& startError);
std::string ProgramStillRunningText(const std::string& exeName);
std::string NameOutsideCodePageText(const std::string& sourceName, const std::string& character, int codePage);
std::string FolderNotWritableText(const std::string& folder, const std::string& exeName);
std::string ProgramMissingText(const std::string& exeName, bool lastCompileFailed);
std::string NoTerminalText();
// «Сжать» is ticked and upx could not be started: the program is built, and
// where upx belongs (beside Zevra, where a bare name is looked for first).
std::string CompressorNotStartedText(const ProgramState& state, const std::string& exeName,
                                     const std::string& startError);
// The refusal to compile a source whose name begins with "@".
std::string SourceNameWithAtText();
// A failure of entering the folder or saving the document, with what to do.
std::string FileProblemText(const std::string& message);

// The document as the compile read it: the editor's text (its lines are the
// file's), how gcc read the file's bytes, and what the explanations need
// besides. An empty text: not known.
struct CompiledSource {
    std::string text;
    CompilerReading reading;
    bool cDocument = false; // compiled as C
    std::string osTag;      // "win", "linux": the advice fits this system
};

// The report of a compile whose console run ended with consoleStatus: the
// second, captured run's output (with its time limit) read into rows. With
// the source known, the columns of the rows in the document are gcc's
// turned into the document's (DocumentColumnForCompilerColumn), and the row
// about output read in CP866 comes only when a shown message holds letters
// beyond ASCII that the document does not (a quote of the pupil's CP866 line
// reads right). The summary comes first, then the first error, then the
// other rows in the compiler's order, then what the panel could not show;
// rows that probably follow from an earlier error say so instead of an
// explanation of their own, and the explanations read the source.
BuildReport FailedCompileReport(const Platform::CapturedRunResult& run, const std::string& sourceName,
                                int consoleStatus, int timeLimitMs, const CompiledSource& source = {});

// The most rows of diagnostics a report holds.
inline constexpr std::size_t kMostDiagnosticRows = 300;

// The parts of a row, each shown in a look of its own: the place
// ("first.cpp, строка 5, столбец 5", empty for our own rows), the kind
// ("ошибка", "предупреждение", "замечание", empty for our own rows), the
// compiler's words or our row, and the explanation (empty when none).
struct RowParts {
    std::string place;
    std::string kind;
    std::string text;
    std::string explanation;
};
RowParts SplitRow(const BuildMessage& message);

// A row as plain text, as the panel's accessible text and a copy give it:
// "first.cpp, строка 5, столбец 5: ошибка: …" and the explanation on a line
// of its own.
std::string RowText(const BuildMessage& message);

} // namespace Routines
