#pragma once
// «Найти строку»: a debug copy of the pupil's program, built from the
// editor's current text into a private temporary folder with the same
// compile line plus debugging flags, run under gdb in a console of its own,
// and gdb's report read into the messages panel's rows: the file and line
// where the program stopped, the function and the values of its variables.

#include "core/build/BuildReport.h"
#include "core/build/Quoting.h"
#include "core/document/DocumentKind.h"
#include "core/text/TextEncoding.h"

#include <optional>
#include <string>
#include <vector>

namespace Routines {

// The files of one debug run, all inside folder.
struct DebugCopy {
    std::string folder;     // the private temporary folder, without a trailing delimiter
    std::string sourceName; // the pupil's file name ("first.cpp"), which the copy keeps
    std::string sourcePath; // folder + the source name
    std::string baseName;   // folder + the name without the kind's extension
    std::string programPath;
    std::string scriptPath; // the debugger's script
    std::string startPath;  // the shell script the console runs
    std::string reportPath; // what the debugger found
    std::string pidPath;    // the debugger's and the program's process ids
};

DebugCopy DebugCopyIn(const std::string& folder, const std::string& sourceName, DocumentKind kind,
                      const std::string& pathDelim);

// The undefined-behaviour checks (trapping, so no runtime library is
// needed) find the line of a bad index before the memory breaks; a crash
// of another kind is looked for without them.
bool ChecksHelpFind(const std::string& causeId);

// The compile line of the direct compile for the copy, plus "-g -O0", the
// checks when asked, and the document's folder for its own "…" headers.
std::string DebugCompileLine(const std::string& toolBinDir, DocumentKind kind, const DebugCopy& copy,
                             const std::string& documentFolder, CommandSyntax syntax, TextEncoding encoding,
                             bool checks);

// The debugger's script (Python, run by gdb -batch): runs the program with
// the console's input and output, and when it stops, writes into the report
// the signal, the first frame in the pupil's file and that frame's variables.
std::string DebuggerScript(const DebugCopy& copy);

// The shell script the console runs: a Russian line that asks for the same
// input, a processor-time limit for the debugger and the program, and gdb.
std::string DebugStartScript(const std::string& gdbPath, const DebugCopy& copy, int cpuSeconds);

// The console's command line for DebugStartScript.
std::string DebugStartLine(const DebugCopy& copy);

struct DebugValue {
    std::string name;
    std::string kind;  // "value", "array", "vector", "unknown"
    std::string value; // value: as gdb prints it
    long long count = 0;  // array, vector: how many elements
    std::string elements; // array: "number", "char", "other"
};

struct DebugReport {
    bool any = false;           // a report was written
    std::string signal;         // "SIGSEGV" when the program stopped on a signal
    std::optional<int> exitCode; // the program ended by itself under the debugger
    bool inSource = false;      // a frame in the pupil's file was found
    int depth = 0;              // how many frames lie above it
    std::string function;
    int line = 0;
    std::vector<DebugValue> values;
    std::string error;          // what the debugger could not do
};

DebugReport ParseDebugReport(const std::string& text);

// «Программа остановилась в строке 7, функция main: i = 10, n = 10, a —
// массив из 10 чисел»
std::string DebugStopText(const DebugReport& report);

struct DebugOutcome {
    DebugReport report;
    bool sourceChanged = false; // the text differs from what was last compiled
    bool checks = false;        // the copy was built with the checks
    bool timedOut = false;      // Zevra stopped the debugger at its time limit
    int timeLimitSeconds = 0;
    int cpuSeconds = 0;
};

// The rows for the panel: the stop with its line (a jump into the document),
// or why no line was found; a row that repeats the action when another try
// may help.
std::vector<BuildMessage> DebugOutcomeRows(const DebugOutcome& outcome, const std::string& sourceName);

// A row for a debug copy that did not compile.
std::vector<BuildMessage> DebugCompileFailedRows(const std::string& compilerOutput);

} // namespace Routines
