/*
 * Turns the raw output of a failed compile into rows for the user and holds the Russian texts for
 * problems met while building or running. FailedCompileReport does the main work: it decodes the
 * bytes, parses them into diagnostics, converts columns to the document's own, adds explanations
 * and sets the arranged rows between a summary and closing notices. SplitRow and RowText later
 * make display text of a single row. The functions keep no changing state between calls, so each
 * result depends on the arguments and, for the report, on the system's code page.
 */
#include "core/build/BuildReport.h"

#include "core/text/InvisibleControls.h"

#include "core/build/CompilerExplanations.h"
#include "core/build/CompilerOutput.h"
#include "core/build/FollowingErrors.h"
#include "core/PathRules.h"
#include "platform/PlatformConstants.h"

#include <optional>
#include <string_view>

namespace Routines {
namespace {

MessageKind FromDiagnostic(DiagnosticKind kind)
{
    switch (kind) {
    case DiagnosticKind::Error: return MessageKind::Error;
    case DiagnosticKind::Warning: return MessageKind::Warning;
    case DiagnosticKind::Note: return MessageKind::Note;
    case DiagnosticKind::Other: break;
    }
    // Other carries no severity, so such a line is shown as a plain notice.
    return MessageKind::Notice;
}

// The document as the compile line names it: "first.cpp", or "./-x.cpp"
// for a name that needs the folder in front.
bool NamesDocument(std::string file, const std::string& sourceName)
{
    // Only one leading "./" or ".\" is dropped, so "./first.cpp" is the document while
    // "src/first.cpp" is another file. The parameter is a copy, and the caller's name stays whole.
    if (file.rfind("./", 0) == 0 || file.rfind(".\\", 0) == 0)
        file.erase(0, 2);
    // An empty sourceName matches nothing, not even a diagnostic without a file.
    return !sourceName.empty() && file == sourceName;
}

std::string Kilobytes(std::size_t bytes)
{
    // Rounds up, so that a short output does not show as zero: 1 byte gives 1, 1024 bytes give 1
    // and 1025 give 2.
    return std::to_string((bytes + 1023) / 1024) + " КБ";
}

BuildMessage Own(MessageKind kind, const std::string& text)
{
    BuildMessage message;
    message.kind = kind;
    message.text = text;
    return message;
}

// gcc's driver says "Cannot create temporary file in <folder>: <reason>",
// without a kind word, when the temporary folder cannot be used: on Windows
// mostly because its name holds letters that the ANSI code page lacks (a
// Cyrillic user name on an English Windows). Empty for any other line.
std::string TemporaryFolderExplanation(const std::string& text)
{
    static const std::string prefix = "Cannot create temporary file in ";
    if (text.rfind(prefix, 0) != 0)
        return {};
    // The last ": " separates the folder from the reason: "Cannot create temporary file in
    // C:\Temp\: Permission denied" gives "C:\Temp\". Without a separator, everything after the
    // prefix is taken as the folder.
    const std::size_t end = text.rfind(": ");
    const std::string folder = text.substr(prefix.size(), end == std::string::npos || end < prefix.size()
                                                              ? std::string::npos
                                                              : end - prefix.size());
    return "Компилятор не смог создать свой временный файл в папке «" + folder +
           "»: в её имени есть буквы, которых нет в кодовой странице Windows, или в неё нельзя записывать. Попросите "
           "учителя задать переменным среды TMP и TEMP папку с простым именем, например C:\\Temp, и запустите Zevra "
           "снова.";
}

std::string ToolchainSource(const ProgramState& state)
{
    switch (state.ToolchainMode) {
    case 2: return "в «Настройках» выбран «Встроенный MINGW» — папка MinGW рядом с программой Zevra";
    case 3: return "в «Настройках» выбран «Выбрать MINGW» — папка, указанная там";
    // In the remaining modes DirGCC itself tells the origin: a filled one came from gcc.ini, an
    // empty one means the PATH search.
    default:
        if (!state.DirGCC.empty())
            return "папка компилятора записана в файле gcc.ini рядом с программой Zevra";
        return "в «Настройках» выбран «По умолчанию MINGW» — компилятор ищется в папках из PATH";
    }
}

// Whether a line of the output names its kind in Russian ("a.cpp:3:5: ошибка: ").
bool SpeaksRussian(const std::string& text)
{
    // The colons and blanks are part of the search, so the bare word "ошибка" in a quoted piece of
    // source does not pass for a compiler that speaks Russian.
    for (const char* word : {": ошибка: ", ": фатальная ошибка: ", ": предупреждение: ", ": замечание: "}) {
        if (text.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// Line number (from 1) of a text whose lines end with LF or CR LF.
std::optional<std::string_view> LineOfText(std::string_view text, int number)
{
    std::size_t start = 0;
    for (int line = 1; line < number; ++line) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return std::nullopt;
        start = end + 1;
    }
    std::string_view line = text.substr(start, text.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// Whether a row shows letters beyond ASCII that the document does not hold:
// each run of them (between blanks, quotes and other ASCII) is looked for
// in the document's text.
bool HoldsTextBeyond(const std::vector<BuildMessage>& rows, std::string_view documentText)
{
    for (const BuildMessage& row : rows) {
        const std::string& text = row.text;
        for (std::size_t pos = 0; pos < text.size();) {
            if (static_cast<unsigned char>(text[pos]) < 0x80) {
                ++pos;
                continue;
            }
            std::size_t end = pos;
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
                ++end;
            // If the document holds "привет", a row quoting 'привет' passes, and so does "вет",
            // being part of it; "привед" is not found and ends the search with true. An ASCII row
            // can never give true.
            if (documentText.find(std::string_view(text).substr(pos, end - pos)) == std::string_view::npos)
                return true;
            pos = end;
        }
    }
    return false;
}

} // namespace

// startError is shown only when the tool exists but would not start. For a missing tool the text
// gives the origin of the folder and what to do instead.
std::string CompilerNotFoundText(const ProgramState& state, const std::string& toolPath, bool toolExists,
                                 const std::string& startError)
{
    if (toolExists)
        return "Компилятор «" + toolPath + "» не удалось запустить (" + ToolchainSource(state) + "): " + startError +
               " Выберите другой компилятор: «Сервис» → «Настройки».";
    std::string text = "Компилятор не найден: «" + toolPath + "» (" + ToolchainSource(state) + "). ";
    if (state.DirGCC.empty()) {
        // An empty DirGCC gives an empty ToolBinDir, so toolPath has no folder here and comparing
        // it with the bare "gcc" is enough to choose the package.
        const std::string package = toolPath == "gcc" ? "gcc" : "g++";
        if (state.OsTag == "linux")
            text += "Попросите учителя установить компилятор " + package + " (команда администратора: apt install " +
                    package + ") или укажите его папку: «Сервис» → «Настройки».";
        else
            text += "Установите MinGW или укажите папку компилятора: «Сервис» → «Настройки».";
    } else {
        text += "Проверьте, что в этой папке есть компилятор, или выберите другую: «Сервис» → «Настройки».";
    }
    return text;
}

std::string ProgramStillRunningText(const std::string& exeName)
{
    return "Программа «" + exeName + "» ещё работает, и её нельзя заменить новой: закройте окно программы «" + exeName +
           "» и скомпилируйте снова.";
}

std::string NameOutsideCodePageText(const std::string& sourceName, const std::string& character, int codePage)
{
    return "Компилятор MinGW не сможет открыть файл «" + sourceName + "»: символа «" + character +
           "» нет в кодовой странице Windows " + std::to_string(codePage) +
           ", через которую компилятор получает имена файлов. Сохраните программу под именем из русских и латинских "
           "букв, цифр и пробелов («Файл» → «Сохранить Как») и скомпилируйте снова.";
}

std::string FolderNotWritableText(const std::string& folder, const std::string& exeName)
{
    return "В папку «" + folder + "» нельзя записывать: старую программу «" + exeName +
           "» не удалось удалить, а новую — записать. Сохраните программу в другую папку («Файл» → «Сохранить Как»), "
           "например в «Документы», и скомпилируйте снова.";
}

std::string ProgramMissingText(const std::string& exeName, bool lastCompileFailed)
{
    if (lastCompileFailed)
        return "Программы «" + exeName + "» нет: последняя компиляция не удалась. Исправьте то, о чём сказано ниже, и "
               "сначала скомпилируйте программу.";
    return "Программы «" + exeName + "» ещё нет: сначала скомпилируйте её (кнопка «Компилировать»).";
}

std::string NoTerminalText()
{
    return "Не найдена программа для окна консоли (терминал), поэтому программе негде показать свой вывод и ждать "
           "ввода. Попросите учителя установить программу xterm (команда администратора: apt install xterm) и "
           "запустите снова.";
}

std::string SourceNameWithAtText()
{
    return "Имя файла не может начинаться с \"@\": переименуйте файл.";
}

std::string CompressorNotStartedText(const ProgramState& state, const std::string& exeName,
                                     const std::string& startError)
{
    std::string text = "Программа «" + exeName + "» скомпилирована, но не сжата. " + startError + " ";
    if (state.OsTag == "win")
        return text + "Положите upx.exe в папку программы Zevra («" + state.ExeDir + "») или снимите флажок «Сжать».";
    return text + "Установите upx (sudo apt install upx-ucl) или положите его в папку программы Zevra («" + state.ExeDir +
           "»), или снимите флажок «Сжать».";
}

std::string FileProblemText(const std::string& message)
{
    return message + " Проверьте, что папка программы есть и в неё можно записывать, или сохраните программу в "
                     "другую папку («Файл» → «Сохранить Как»).";
}

BuildReport FailedCompileReport(const Platform::CapturedRunResult& run, const std::string& sourceName,
                                int consoleStatus, int timeLimitMs, const CompiledSource& source)
{
    // Without the document's text the facts stay empty, columns are left as the compiler gave
    // them, and explanations have only the message to go by.
    const SourceFacts facts = !source.text.empty() ? ReadSourceFacts(source.text, source.cDocument) : SourceFacts();
    BuildReport report;
    // Set before anything is parsed: the console's status has already decided the failure,
    // whatever the output turns out to hold.
    report.failed = true;
    const CompilerText decoded = DecodeCompilerOutput(run.output, Platform::FileNameCodePage());
    const std::vector<CompilerDiagnostic> diagnostics = ParseCompilerOutput(decoded.text);
    // A compiler that speaks Russian (its environment overrides LC_ALL=C):
    // its rows stay as it wrote them, without advice or guesses.
    const bool russianCompiler = SpeaksRussian(decoded.text);

    std::vector<BuildMessage> rows;
    int errors = 0;
    int warnings = 0;
    for (const CompilerDiagnostic& diagnostic : diagnostics) {
        errors += diagnostic.kind == DiagnosticKind::Error;
        warnings += diagnostic.kind == DiagnosticKind::Warning;
        // Skips the row but not the counting above, so the summary gives the true totals even when
        // only the first kMostDiagnosticRows diagnostics are shown.
        if (rows.size() >= kMostDiagnosticRows)
            continue;
        BuildMessage row;
        row.kind = FromDiagnostic(diagnostic.kind);
        row.file = diagnostic.file;
        row.line = diagnostic.line;
        row.column = diagnostic.column;
        row.text = diagnostic.text;
        // Only such rows may be matched against the document's text; a diagnostic without a line
        // number never qualifies.
        row.inDocument = diagnostic.line > 0 && NamesDocument(diagnostic.file, sourceName);
        // The compiler counts columns in the bytes it read, which differ from the document's
        // characters once a line holds Russian letters. This has to come before the explanation
        // context below, which takes the converted column. A line number past the end of the text
        // leaves the column unchanged.
        if (row.inDocument && row.column > 0 && !source.text.empty())
            if (const std::optional<std::string_view> line = LineOfText(source.text, row.line))
                row.column = DocumentColumnForCompilerColumn(*line, row.column, source.reading);
        if (diagnostic.kind == DiagnosticKind::Other) {
            // This branch comes before the language test, so the advice about the temporary folder
            // appears for a Russian compiler as well.
            row.explanation = TemporaryFolderExplanation(diagnostic.text);
            if (!row.explanation.empty())
                row.explanationId = "temporary-folder";
        } else if (!russianCompiler) {
            // The column as the document counts it: each character one, tabs to 8.
            ExplanationContext context;
            context.source = &facts; // also for the linker's rows, which name no line
            context.line = row.inDocument ? row.line : 0;
            context.column = row.inDocument ? row.column : 0;
            context.osTag = source.osTag;
            context.cDocument = source.cDocument;
            const Explanation explanation = ExplainCompilerText(diagnostic.text, context);
            row.explanation = explanation.text;
            row.explanationId = explanation.id;
            row.cause = explanation.cause;
        }
        rows.push_back(std::move(row));
    }
    // Arranged before the copy into the report, because the copy and the closing notices below all
    // work from this list.
    ArrangeDiagnosticRows(rows, facts, !russianCompiler);

    std::vector<BuildMessage>& out = report.messages;
    // At most one of these problem rows is added. A timeout or a signal is tested first, since a
    // run cut short says nothing reliable by its code or its silence. The third case arises when
    // the console run failed and the repeated one ended with 0, so it quotes consoleStatus, the
    // code of the first run. The limit is given in whole seconds: 60000 becomes 60.
    if (run.timedOut)
        out.push_back(Own(MessageKind::Problem, "Компилятор не закончил работу за " +
                                                    std::to_string(timeLimitMs / 1000) +
                                                    " с и был остановлен. Ниже то, что он успел вывести."));
    else if (run.signal != 0)
        out.push_back(Own(MessageKind::Problem, "Компилятор был прерван (сигнал " + std::to_string(run.signal) +
                                                    "). Ниже то, что он успел вывести."));
    else if (run.exitCode && *run.exitCode == 0 && errors == 0)
        out.push_back(Own(MessageKind::Problem, "Компилятор в окне консоли завершился с кодом " +
                                                    std::to_string(consoleStatus) +
                                                    ", а при повторном запуске ошибок не нашёл. Скомпилируйте ещё раз."));
    else if (diagnostics.empty())
        out.push_back(Own(MessageKind::Problem, "Компилятор завершился с кодом " + std::to_string(consoleStatus) +
                                                    " и ничего не сообщил."));
    // Left out when nothing was counted, for example when the output held only lines of the kind
    // Other.
    if (errors > 0 || warnings > 0)
        out.push_back(Own(MessageKind::Notice, "Компиляция не удалась. Ошибок: " + std::to_string(errors) +
                                                   ", предупреждений: " + std::to_string(warnings) +
                                                   "."));
    // The first error right after the summary; what the panel could not show after the rows.
    out.insert(out.end(), rows.begin(), rows.end());
    // totalBytes counts everything the compiler wrote, output only what was kept. With 70000 bytes
    // written and 65536 kept, the notice speaks of 69 КБ and 64 КБ.
    if (run.totalBytes > run.output.size())
        out.push_back(Own(MessageKind::Notice, "Компилятор вывел " + Kilobytes(run.totalBytes) + ", показаны первые " +
                                                   Kilobytes(run.output.size()) + "."));
    if (diagnostics.size() > rows.size())
        out.push_back(Own(MessageKind::Notice, "Показаны первые " + std::to_string(rows.size()) + " сообщений из " +
                                                   std::to_string(diagnostics.size()) + "."));
    // Foreign bytes alone are no reason to warn: if each run of non-ASCII letters in the rows also
    // occurs in the document, the decoding came out right. Without the document's text there is
    // nothing to compare with, so the warning is given. Only row.text is compared, as the
    // explanations are Russian by themselves and would differ from nearly any document.
    if (decoded.hadForeignBytes && (source.text.empty() || HoldsTextBeyond(rows, source.text)))
        out.push_back(Own(MessageKind::Notice, "Русские буквы в сообщениях компилятора выше могут быть показаны "
                                                   "неверно: компилятор вывел их в другой кодировке."));
    return report;
}

RowParts SplitRow(const BuildMessage& message)
{
    RowParts parts;
    parts.place = message.file;
    if (message.line > 0) {
        parts.place += (parts.place.empty() ? "" : ", ") + std::string("строка ") + std::to_string(message.line);
        if (message.column > 0)
            parts.place += ", столбец " + std::to_string(message.column);
    }
    switch (message.kind) {
    case MessageKind::Error: parts.kind = "ошибка"; break;
    case MessageKind::Warning: parts.kind = "предупреждение"; break;
    case MessageKind::Note: parts.kind = "замечание"; break;
    case MessageKind::Problem:
    // These two leave parts.kind empty, and RowText then writes no kind word and no colon for it.
    case MessageKind::Notice: break;
    }
    // A direction control in a name or a message would reorder the row on
    // screen: each shows as its abbreviation, as in the HTML page.
    parts.place = WithVisibleControls(parts.place);
    parts.text = WithVisibleControls(message.text);
    parts.explanation = WithVisibleControls(message.explanation);
    return parts;
}

std::string RowText(const BuildMessage& message)
{
    const RowParts parts = SplitRow(message);
    std::string text = parts.place;
    // A separator is added only when something stands before it, so a row with neither place nor
    // kind is its bare text. A full row reads "first.cpp, строка 3, столбец 5: ошибка: " and the
    // message, with the explanation on a second line after the arrow.
    if (!parts.kind.empty())
        text += (text.empty() ? "" : ": ") + parts.kind;
    text += (text.empty() ? "" : ": ") + parts.text;
    if (!parts.explanation.empty())
        text += "\n→ " + parts.explanation;
    return text;
}

} // namespace Routines
