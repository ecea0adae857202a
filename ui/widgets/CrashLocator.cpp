#include "ui/widgets/CrashLocator.h"

#include "core/build/CommandLines.h"
#include "core/build/DebugRun.h"
#include "core/document/Document.h"
#include "platform/DebugSupport.h"
#include "platform/FileSystem.h"
#include "platform/TestFiles.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <sstream>

namespace Ui {
namespace {

// The debugger's and the program's process ids, as the scripts wrote them.
std::vector<long long> ReadIds(const std::string& path)
{
    std::vector<long long> ids;
    try {
        // Only a whole line counts: a half-written one could name another process.
        const std::string text = Platform::ReadWholeFile(path);
        if (text.empty() || text.back() != '\n')
            return ids;
        std::istringstream in(text);
        long long id = 0;
        while (in >> id)
            ids.push_back(id);
    } catch (const std::exception&) {
    }
    return ids;
}

Routines::BuildMessage ProblemRow(const std::string& text)
{
    Routines::BuildMessage row;
    row.kind = Routines::MessageKind::Problem;
    row.text = text;
    return row;
}

} // namespace

CrashLocator::CrashLocator(std::function<void(const Rows&)> showRows, QObject* parent)
    : QObject(parent)
    , showRows_(std::move(showRows))
{
    setObjectName(QStringLiteral("CrashLocator"));
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, &CrashLocator::Check);
}

CrashLocator::~CrashLocator()
{
    // Closing the editor ends a search still under way: nothing stays running.
    if (timer_.isActive())
        StopLeftovers();
    RemoveFolder();
}

std::string CrashLocator::Debugger(const std::string& toolBinDir)
{
    return Platform::FindDebugger(toolBinDir);
}

void CrashLocator::Find(const Request& request)
{
    if (timer_.isActive()) {
        timer_.stop();
        StopLeftovers();
    }
    RemoveFolder();
    const std::string gdb = Debugger(request.toolBinDir);
    if (gdb.empty()) {
        showRows_({ProblemRow("Отладчик gdb не найден, поэтому строку найти нельзя. Установите его: sudo apt install "
                              "gdb.")});
        return;
    }
    try {
        folder_ = Platform::MakePrivateTempFolder("zevra-find-line");
        const Routines::DebugCopy copy =
            Routines::DebugCopyIn(folder_, request.sourceName, request.kind, request.pathDelim);
        Routines::SaveDocument(copy.sourcePath, request.editorText, request.encoding);
        checks_ = Routines::ChecksHelpFind(request.causeId);
        const Routines::CommandSyntax syntax =
            request.windows ? Routines::CommandSyntax::WindowsCommandLine : Routines::CommandSyntax::PosixShell;
        const std::string line = Routines::DebugCompileLine(request.toolBinDir, request.kind, copy,
                                                            request.documentFolder, syntax, request.encoding.encoding,
                                                            checks_);
        const Platform::CapturedRunResult compiled = compiler_ ? compiler_(line) : [&] {
            Platform::CapturedRunOptions options;
            options.pathPrefix = request.toolBinDir;
            options.timeLimitMs = ConsoleProcessComponent::kCapturedTimeLimitMs;
            options.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
            return Platform::RunCaptured(line, options);
        }();
        if (!compiled.exitCode || *compiled.exitCode != 0 || !Platform::FileExists(copy.programPath)) {
            RemoveFolder();
            showRows_(Routines::DebugCompileFailedRows(compiled.output));
            return;
        }
        Platform::WriteWholeFile(copy.scriptPath, Routines::DebuggerScript(copy));
        Platform::WriteWholeFile(copy.startPath, Routines::DebugStartScript(gdb, copy, kCpuSeconds));
        reportPath_ = copy.reportPath;
        pidPath_ = copy.pidPath;
        sourceName_ = request.sourceName;
        sourceChanged_ = request.sourceChanged;
        Platform::ConsoleProcess& console = Console();
        console.SetToolFolder(request.toolBinDir);
        console.SetCommandLine(Routines::DebugStartLine(copy));
        console.Start();
    } catch (const std::exception& failure) {
        RemoveFolder();
        showRows_({ProblemRow(std::string("Строку найти не удалось: ") + failure.what())});
        return;
    }
    deadline_ = std::chrono::steady_clock::now() + timeLimit_;
    timer_.start();
}

void CrashLocator::Check()
{
    if (!timer_.isActive())
        return;
    if (Console().HasEnded()) {
        Finish(false);
        return;
    }
    if (std::chrono::steady_clock::now() >= deadline_) {
        // The start script writes the debugger's id first, the debugger adds
        // the program's when it starts it; until both are there the next look
        // tries again, for a while: a debugger that hangs before it starts the
        // program is stopped by its own id. Nothing is given up on before an
        // id is known (a console that never ran the script ends by itself).
        const std::vector<long long> ids = ReadIds(pidPath_);
        const bool debuggerKnown = !ids.empty() && ids[0] > 0;
        const bool bothKnown = debuggerKnown && ids.size() >= 2 && ids[1] > 0;
        if (!debuggerKnown || (!bothKnown && std::chrono::steady_clock::now() < deadline_ + startGrace_))
            return;
        Platform::StopProcesses(ids);
        Console().WaitForEnd(); // the debugger was the console's command: it ends now
        Finish(true);
    }
}

void CrashLocator::Finish(bool timedOut)
{
    timer_.stop();
    // A debugger that wrote its report has ended the program itself; one
    // that was killed with its window may have left the program behind.
    if (!timedOut && !Platform::FileExists(reportPath_))
        StopLeftovers();
    Routines::DebugOutcome outcome;
    outcome.timedOut = timedOut;
    outcome.timeLimitSeconds = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(timeLimit_).count());
    outcome.cpuSeconds = kCpuSeconds;
    outcome.sourceChanged = sourceChanged_;
    outcome.checks = checks_;
    try {
        if (!timedOut && Platform::FileExists(reportPath_))
            outcome.report = Routines::ParseDebugReport(Platform::ReadWholeFile(reportPath_));
    } catch (const std::exception&) {
    }
    RemoveFolder();
    showRows_(Routines::DebugOutcomeRows(outcome, sourceName_));
}

void CrashLocator::StopLeftovers()
{
    if (!pidPath_.empty())
        Platform::StopProcesses(ReadIds(pidPath_));
}

void CrashLocator::RemoveFolder()
{
    if (!folder_.empty())
        Platform::RemoveFolderTree(folder_);
    folder_.clear();
    pidPath_.clear();
}

Platform::ConsoleProcess& CrashLocator::Console()
{
    if (!console_) {
        Platform::ConsoleOptions options;
        options.newWindow = ConsoleProcessComponent::DisplayAvailable();
        console_ = Platform::CreateSystemConsoleProcess(options);
    }
    return *console_;
}

void CrashLocator::SetConsoleProcess(std::unique_ptr<Platform::ConsoleProcess> process)
{
    console_ = std::move(process);
}

void CrashLocator::SetCompiler(Compiler compiler)
{
    compiler_ = std::move(compiler);
}

} // namespace Ui
