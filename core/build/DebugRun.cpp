/*
 * Prepares a second run of a pupil's program under gdb and turns what gdb found into message rows.
 * DebugCopyIn fixes the paths that the other steps share, DebugCompileLine gives the command for a
 * copy with debug information, and DebuggerScript and DebugStartScript give the text of the two
 * scripts. The Python script writes a report of tab-separated lines, which ParseDebugReport reads
 * and DebugOutcomeRows words for the pupil. Nothing here starts a process or touches a file; the
 * functions only build and read strings, so the script's keys and the parser's must be changed
 * together.
 */
#include "core/build/DebugRun.h"

#include "core/build/BuildNames.h"
#include "core/build/CommandLines.h"
#include "core/build/ProgramExit.h"

#include <cstdlib>
#include <sstream>

namespace Routines {
namespace {

// A Python string literal of any UTF-8 text.
std::string PythonString(const std::string& text)
{
    std::string literal = "'";
    for (const char c : text) {
        // A path such as C:\it's becomes 'C:\\it\'s'; unescaped, the quote would end the literal
        // and the backslash could form an escape.
        if (c == '\\' || c == '\'')
            literal += '\\';
        // A raw line break is not allowed inside a Python literal in single quotes.
        if (c == '\n') {
            literal += "\\n";
            continue;
        }
        literal += c;
    }
    return literal + "'";
}

// Keeps empty fields and returns one part more than there are delimiters. Even an empty line gives
// one empty part, which is why ParseDebugReport may read parts[0] without a test.
std::vector<std::string> Split(const std::string& line, char delimiter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = line.find(delimiter, start);
        parts.push_back(line.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        if (stop == std::string::npos)
            return parts;
        start = stop + 1;
    }
}

int ToInt(const std::string& text)
{
    // strtol yields 0 for text that is no number, where std::stoi would throw on a damaged report.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Linux signal numbers of the names gdb reports.
int SignalNumber(const std::string& name)
{
    static const struct {
        const char* name;
        int number;
    } kSignals[] = {{"SIGHUP", 1},  {"SIGINT", 2},  {"SIGQUIT", 3}, {"SIGILL", 4},  {"SIGTRAP", 5},
                    {"SIGABRT", 6}, {"SIGBUS", 7},  {"SIGFPE", 8},  {"SIGKILL", 9}, {"SIGSEGV", 11},
                    {"SIGPIPE", 13}, {"SIGTERM", 15}, {"SIGXCPU", 24}};
    for (const auto& signal : kSignals) {
        if (name == signal.name)
            return signal.number;
    }
    // Zero is no signal's number; StopMeaning takes it as "unknown" and prints the name gdb gave.
    return 0;
}

// At most 40 letters (UTF-8 characters, not bytes), then "…".
std::string Shortened(const std::string& value)
{
    constexpr std::size_t kMost = 40;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80)
            continue; // inside a letter
        // The test sees the count before this letter, so it is the 41st that triggers the cut, at
        // its first byte. A value of exactly 40 letters comes back whole, without "…".
        if (letters++ == kMost)
            return value.substr(0, i) + "…";
    }
    return value;
}

// "Recurse(int)" → "Recurse", "operator()(int) const" → "operator()": the
// name the pupil wrote, without the parameters and qualifiers gdb adds.
std::string FunctionName(std::string name)
{
    // Repeats until a pass removes nothing, since qualifiers may be stacked: "f() const noexcept"
    // loses " noexcept" in the first pass and " const" in the second.
    for (bool cut = true; cut;) {
        cut = false;
        for (const char* qualifier : {" const", " volatile", " &&", " &", " noexcept"}) {
            const std::size_t length = std::char_traits<char>::length(qualifier);
            if (name.size() > length && name.compare(name.size() - length, length, qualifier) == 0) {
                name.resize(name.size() - length);
                cut = true;
            }
        }
    }
    // Plain names such as "main" have no parameter list to remove.
    if (name.empty() || name.back() != ')')
        return name;
    int depth = 0;
    // Looks backwards for the bracket that matches the last ")", so nested brackets in the
    // parameters are passed over. For "operator()(int)" the match is at index 10, and the first
    // ten characters, "operator()", are the name.
    for (std::size_t i = name.size(); i-- > 0;) {
        depth += name[i] == ')' ? 1 : name[i] == '(' ? -1 : 0;
        // A name that is wholly in brackets is kept, as cutting at 0 would leave nothing.
        if (depth == 0)
            return i > 0 ? name.substr(0, i) : name;
    }
    return name;
}

// "10 чисел", "1 число", "3 числа": the Russian plural after a number.
std::string Counted(long long count, const char* one, const char* few, const char* many)
{
    const long long lastTwo = count % 100;
    const long long last = count % 10;
    const char* word = many;
    // Numbers ending in 11 to 14 take the "many" form whatever their last digit: 21 takes "one"
    // and 22 "few", but 12 and 112 take "many".
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            word = one;
        else if (last >= 2 && last <= 4)
            word = few;
    }
    return std::to_string(count) + " " + word;
}

std::string ValueText(const DebugValue& value)
{
    if (value.kind == "array") {
        // After «из» the noun stands in the genitive, so the "few" and "many" forms are the same
        // word: "из 21 числа", "из 3 чисел".
        if (value.elements == "number")
            return value.name + " — массив из " + Counted(value.count, "числа", "чисел", "чисел");
        if (value.elements == "char")
            return value.name + " — массив из " + Counted(value.count, "символа", "символов", "символов");
        return value.name + " — массив из " + Counted(value.count, "элемента", "элементов", "элементов");
    }
    if (value.kind == "vector")
        return value.name + " — вектор из " + Counted(value.count, "элемента", "элементов", "элементов");
    if (value.kind == "unknown")
        return value.name + " — значение не прочитать";
    // This is how gdb prints a null pointer; the test is on the whole text, so an address such as
    // 0x01 is not caught.
    if (value.value == "0x0")
        return value.name + " = 0x0 (пустой указатель)";
    return value.name + " = " + Shortened(value.value);
}

BuildMessage Row(MessageKind kind, const std::string& text, const std::string& explanation = std::string())
{
    BuildMessage message;
    message.kind = kind;
    message.text = text;
    message.explanation = explanation;
    return message;
}

// The explanation promises a retry on a double click, so the text and the action have to stay
// together.
BuildMessage TryAgainRow(const std::string& text)
{
    BuildMessage row = Row(MessageKind::Notice, text, "Дважды щёлкните это сообщение, чтобы попробовать ещё раз.");
    row.action = RowAction::FindLine;
    return row;
}

// What the signal under the debugger means at the found line.
std::string StopMeaning(const DebugOutcome& outcome)
{
    const std::string& signal = outcome.report.signal;
    // With checks on, DebugCompileLine makes a failed check execute a trap instruction, which is
    // seen as SIGILL. The signal doesn't tell which check failed, so the text names several
    // causes. Without checks, SIGILL takes the general way below.
    if (signal == "SIGILL" && outcome.checks)
        return "Проверка отладочной копии остановила программу в этой строке: здесь индекс выходит за границу "
               "массива, делят на ноль или случается другая ошибка.";
    // Comes from the soft CPU limit in DebugStartScript; cpuSeconds here must be the value given
    // to that script, or the text names a wrong time.
    if (signal == "SIGXCPU")
        return "Программа работала дольше " + std::to_string(outcome.cpuSeconds) +
               " с и была остановлена в этой строке: возможно, здесь цикл, который никогда не кончается.";
    ProgramEnd end;
    end.signal = SignalNumber(signal);
    if (end.signal == 0)
        return "Программа получила сигнал " + signal + ".";
    const ProgramExitText text = ExplainProgramEnd(end);
    std::string meaning = text.headline;
    const std::string crashed = "Программа аварийно завершилась: ";
    // rfind with position 0 tests only the beginning. A headline that starts otherwise is kept as
    // it is, without "Здесь".
    if (meaning.rfind(crashed, 0) == 0) {
        meaning = meaning.substr(crashed.size());
        // "обращение к чужой памяти (сигнал SIGSEGV)." → "Здесь обращение к …"
        meaning = "Здесь " + meaning;
    }
    return meaning + (text.advice.empty() ? "" : " " + text.advice);
}

} // namespace

DebugCopy DebugCopyIn(const std::string& folder, const std::string& sourceName, DocumentKind kind,
                      const std::string& pathDelim)
{
    DebugCopy copy;
    copy.folder = folder;
    copy.sourceName = sourceName;
    // The folder is expected without a separator at its end, because one is added here.
    const std::string inside = folder + pathDelim;
    copy.sourcePath = inside + sourceName;
    copy.baseName = inside + BaseName(sourceName, kind);
    // DebugCompileLine passes baseName to the compiler, so this must be the name under which the
    // program comes out; DebugStartScript hands it to gdb.
    copy.programPath = copy.baseName + ".exe";
    copy.scriptPath = inside + "find-line.py";
    copy.startPath = inside + "find-line.sh";
    copy.reportPath = inside + "report.txt";
    copy.pidPath = inside + "pids.txt";
    return copy;
}

// Compares whole ids, so a cause not named here gives false.
bool ChecksHelpFind(const std::string& causeId)
{
    return causeId == "access-violation" || causeId == "stack-buffer-overrun" || causeId == "heap-corruption" ||
           causeId == "other-crash";
}

std::string DebugCompileLine(const std::string& toolBinDir, DocumentKind kind, const DebugCopy& copy,
                             const std::string& documentFolder, CommandSyntax syntax, TextEncoding encoding,
                             bool checks)
{
    std::string line = CompileLine(toolBinDir, kind, copy.sourcePath, copy.baseName, syntax, encoding);
    // The options follow those of the ordinary compile line, and gcc obeys the last -O it gets.
    // Without optimisation, lines and variables stay close to the source, which the report depends
    // on.
    line += " -g -O0";
    // Trapping stops the program at the failed check, where gdb can see it, and needs no sanitizer
    // runtime library to link.
    if (checks)
        line += " -fsanitize=undefined -fsanitize-undefined-trap-on-error";
    // The copy is compiled from another folder, so an #include "..." of a file beside the original
    // would not be found without this path.
    if (!documentFolder.empty())
        line += " -iquote " + QuoteFor(syntax, documentFolder);
    return line;
}

// The script runs the program once and lets event handlers note a signal or an exit code. It then
// looks for a frame in the pupil's file, collects its variables, kills the program if it is still
// there and writes the report in one go with "end" as its last line.
std::string DebuggerScript(const DebugCopy& copy)
{
    std::string script;
    script += "# Runs the program with the console's input and output; when it stops,\n"
              "# writes the signal, the first frame in the pupil's file and its variables.\n";
    script += "import gdb, os, re\n";
    // Compared with the base name of each frame's file, so sourceName must be a bare file name
    // without folders.
    script += "SOURCE = " + PythonString(copy.sourceName) + "\n";
    // Report lines are split at tabs, which is why the script's clean() turns tabs and line breaks
    // in gdb's text into blanks; a string value holding one would otherwise shift the fields.
    script += "REPORT = " + PythonString(copy.reportPath) + "\n";
    // Holds two ids, gdb's and the program's, the second being 0 until the program exists. It is
    // written under another name and then renamed, so a reader never meets half a line.
    script += "PIDS = " + PythonString(copy.pidPath) + "\n";
    // Frames are walked outwards from the stop, at most 1000 of them, which bounds the search in a
    // runaway recursion. Variables are taken from the innermost block to the function's own; the
    // "seen" set lets an inner variable hide an outer one of the same name, and those declared
    // below the stopped line are left out. An array with bounds 0 and 9 is reported as 9 - 0 + 1 =
    // 10 elements. A variable that can't be read becomes "unknown" and doesn't end the report.
    script += R"PY(out = []
state = {"signal": None, "exit": None}
def clean(text):
    return str(text).replace("\t", " ").replace("\n", " ")
def on_stop(event):
    if isinstance(event, gdb.SignalEvent):
        state["signal"] = event.stop_signal
def on_exit(event):
    if state["signal"] is None and hasattr(event, "exit_code"):
        state["exit"] = event.exit_code
def write_ids(program):
    # Whole or not at all: Zevra stops the processes these ids name.
    with open(PIDS + ".new", "w") as f:
        f.write("%d %d\n" % (os.getpid(), program))
    os.replace(PIDS + ".new", PIDS)
def on_objfile(event):
    pid = gdb.selected_inferior().pid
    if pid:
        write_ids(pid)
gdb.events.stop.connect(on_stop)
gdb.events.exited.connect(on_exit)
gdb.events.new_objfile.connect(on_objfile)
for setting in ("pagination off", "confirm off", "print elements 20", "width 0", "startup-with-shell off"):
    try:
        gdb.execute("set " + setting)
    except gdb.error:
        pass
try:
    write_ids(0)
    gdb.execute("run", to_string=True)
except gdb.error as e:
    out.append("error\t" + clean(e))
def describe(sym, frame):
    t = sym.type.strip_typedefs()
    v = sym.value(frame)
    if t.code == gdb.TYPE_CODE_ARRAY:
        lo, hi = t.range()
        e = t.target().strip_typedefs()
        if e.code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_FLT) and e.sizeof > 1:
            kind = "number"
        elif e.code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_CHAR):
            kind = "char"
        else:
            kind = "other"
        return "array\t%d\t%s" % (hi - lo + 1, kind)
    if t.code == gdb.TYPE_CODE_STRUCT and str(t.name or "").startswith("std::vector"):
        m = re.search(r"of length (\d+)", str(v))
        if m:
            return "vector\t" + m.group(1)
    return "value\t" + clean(v)[:200]
if state["signal"] is not None:
    out.append("signal\t" + state["signal"])
if state["exit"] is not None:
    out.append("exited\t%d" % state["exit"])
if gdb.selected_inferior().pid:
    frame = gdb.newest_frame()
    depth = 0
    while frame is not None and depth < 1000:
        sal = frame.find_sal()
        if sal.symtab and os.path.basename(sal.symtab.filename) == SOURCE:
            break
        frame = frame.older()
        depth += 1
    if frame is not None and depth < 1000:
        line = frame.find_sal().line
        function = frame.function()
        name = function.name if function is not None else (frame.name() or "?")
        out.append("frame\t%d\t%s\t%d" % (depth, clean(name), line))
        block = frame.block()
        seen = set()
        while block is not None:
            for symbol in block:
                if (symbol.is_variable or symbol.is_argument) and symbol.line <= line and symbol.name not in seen:
                    seen.add(symbol.name)
                    try:
                        out.append("var\t" + symbol.name + "\t" + describe(symbol, frame))
                    except Exception:
                        out.append("var\t" + symbol.name + "\tunknown")
            if block.function is not None:
                break
            block = block.superblock
    try:
        gdb.execute("kill", to_string=True)
    except gdb.error:
        pass
out.append("end")
with open(REPORT, "w", encoding="utf-8") as f:
    f.write("\n".join(out) + "\n")
)PY";
    return script;
}

std::string DebugStartScript(const std::string& gdbPath, const DebugCopy& copy, int cpuSeconds)
{
    const CommandSyntax sh = CommandSyntax::PosixShell;
    std::ostringstream script;
    // The order is fixed by exec, which replaces the shell: the id and the limits must come before
    // it, and gdb and the program inherit the limits. The soft limit is lowered first because a
    // hard limit below the soft one is refused. With cpuSeconds 10, SIGXCPU comes after 10 s of
    // CPU time and the kernel kills at 20. Time spent waiting for input does not count.
    script << "#!/bin/sh\n"
           << "echo 'Zevra ищет строку, где остановилась программа. Введите те же данные, что и в прошлый раз.'\n"
           << "echo\n"
           // The shell's id is gdb's after the exec: Zevra can stop a debugger
           // that hangs before its script writes the ids itself.
           << "echo \"$$ 0\" > " << QuoteFor(sh, copy.pidPath) << "\n"
           << "ulimit -S -t " << cpuSeconds << " 2>/dev/null\n"
           << "ulimit -H -t " << cpuSeconds + 10 << " 2>/dev/null\n"
           << "exec " << QuoteFor(sh, gdbPath) << " -q -nx -batch -x " << QuoteFor(sh, copy.scriptPath)
           << " --args " << QuoteFor(sh, copy.programPath) << "\n";
    return script.str();
}

std::string DebugStartLine(const DebugCopy& copy)
{
    // Naming the shell means the script file needs no execute permission.
    return "/bin/sh " + QuoteFor(CommandSyntax::PosixShell, copy.startPath);
}

DebugReport ParseDebugReport(const std::string& text)
{
    DebugReport report;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at "\n" only, so a "\r" before it would stick to the last field and spoil
        // comparisons such as key == "end".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> parts = Split(line, '\t');
        const std::string& key = parts[0];
        if (key == "end") {
            // The script adds this line last, so a report without it counts as none, whatever else
            // was read.
            report.any = true;
        } else if (key == "signal" && parts.size() >= 2) {
            report.signal = parts[1];
        } else if (key == "exited" && parts.size() >= 2) {
            // Being set at all is what counts: "exited" with code 0 still differs from a program
            // that did not exit by itself.
            report.exitCode = ToInt(parts[1]);
        } else if (key == "error" && parts.size() >= 2) {
            report.error = parts[1];
        } else if (key == "frame" && parts.size() >= 4) {
            report.inSource = true;
            report.depth = ToInt(parts[1]);
            report.function = FunctionName(parts[2]);
            report.line = ToInt(parts[3]);
        } else if (key == "var" && parts.size() >= 3) {
            DebugValue value;
            value.name = parts[1];
            value.kind = parts[2];
            // The meaning of the fourth field depends on the kind: the text of a value, but the
            // count of an array or vector. "unknown" has no fourth field, and ValueText needs only
            // its name.
            if (value.kind == "value")
                value.value = parts.size() >= 4 ? parts[3] : std::string();
            else if ((value.kind == "array" || value.kind == "vector") && parts.size() >= 4)
                value.count = std::strtoll(parts[3].c_str(), nullptr, 10);
            if (value.kind == "array" && parts.size() >= 5)
                value.elements = parts[4];
            report.values.push_back(value);
        }
    }
    return report;
}

std::string DebugStopText(const DebugReport& report)
{
    std::string text = "Программа остановилась в строке " + std::to_string(report.line) + ", функция " + report.function;
    if (report.values.empty())
        return text + ".";
    constexpr std::size_t kMostValues = 8;
    text += ": ";
    // Shows the first eight in the order of the report, innermost block first, so the variables
    // nearest to the stop are kept; a ninth turns into ", …".
    for (std::size_t i = 0; i < report.values.size() && i < kMostValues; ++i)
        text += (i == 0 ? "" : ", ") + ValueText(report.values[i]);
    if (report.values.size() > kMostValues)
        text += ", …";
    return text;
}

std::vector<BuildMessage> DebugOutcomeRows(const DebugOutcome& outcome, const std::string& sourceName)
{
    std::vector<BuildMessage> rows;
    const DebugReport& report = outcome.report;
    // The order of the tests matters. After a timeout the report may be missing, and without "end"
    // its other fields mean nothing, so both cases are settled before the exit code, the signal or
    // the frame are looked at.
    if (outcome.timedOut) {
        // 300 prints as "5 мин" and 45 as "45 с".
        rows.push_back(TryAgainRow("Поиск строки длился дольше " +
                                   (outcome.timeLimitSeconds >= 60
                                        ? std::to_string(outcome.timeLimitSeconds / 60) + " мин"
                                        : std::to_string(outcome.timeLimitSeconds) + " с") +
                                   " и был остановлен: отладчик и программа закрыты."));
    } else if (!report.any) {
        rows.push_back(TryAgainRow("Отладчик не сообщил, где остановилась программа: возможно, его окно закрыли "
                                   "раньше, чем программа дошла до ошибки."));
    } else if (report.exitCode && report.signal.empty()) {
        rows.push_back(TryAgainRow("Под отладчиком программа завершилась сама (код " + std::to_string(*report.exitCode) +
                                   ") и не остановилась на ошибке. Возможно, были введены другие данные: попробуйте "
                                   "ещё раз и введите те же данные, что и в прошлый раз."));
    } else if (!report.inSource) {
        // The signal may be empty here, for example when gdb could not run the program; then its
        // brackets are left out and gdb's own error says what happened.
        rows.push_back(TryAgainRow(
            "Программа остановилась " + (report.signal.empty() ? std::string() : "(" + report.signal + ") ") +
            "вне файла «" + sourceName + "», и строку в нём найти не удалось." +
            (report.error.empty() ? std::string() : " Отладчик сообщил: " + report.error)));
    } else {
        BuildMessage row = Row(MessageKind::Problem, DebugStopText(report), StopMeaning(outcome));
        row.file = sourceName;
        row.line = report.line;
        row.inDocument = true;
        // Depth counts the frames passed before the pupil's file was reached, so above 0 the stop
        // lies in a function called from this line.
        if (report.depth > 0)
            row.explanation += " (Сама ошибка случилась внутри библиотечной функции, вызванной из этой строки.)";
        rows.push_back(row);
    }
    // Added after whichever row was chosen above, because the line numbers belong to the copy's
    // text.
    if (outcome.sourceChanged)
        rows.push_back(Row(MessageKind::Notice, "Текст программы изменился после последней компиляции: отладочная копия "
                                                "собрана из текущего текста, и строки указаны по нему."));
    return rows;
}

std::vector<BuildMessage> DebugCompileFailedRows(const std::string& compilerOutput)
{
    std::string output = compilerOutput;
    if (output.size() > 2000)
        output = output.substr(0, 2000) + "…";
    // Removes the line breaks at the end of output that was kept whole; shortened output ends in
    // "…" and is not touched.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return {Row(MessageKind::Problem,
                "Отладочную копию программы не удалось скомпилировать, поэтому строку найти нельзя. Скомпилируйте "
                "программу («Компилировать») и исправьте ошибки, если они есть.",
                output)};
}

} // namespace Routines
