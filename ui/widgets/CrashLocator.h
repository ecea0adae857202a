#pragma once
// CrashLocator: «Найти строку». Builds a debug copy of the pupil's program
// from the editor's text into a private temporary folder (never beside the
// pupil's files), runs it under gdb in a console of its own, where the
// pupil gives the same input, and, when the debugger has written its
// report, hands the panel's rows back. The editor stays usable meanwhile; a
// time limit stops the debugger and the program, and the folder is removed
// afterwards.

#include "core/build/BuildReport.h"
#include "core/document/DocumentKind.h"
#include "core/text/TextEncoding.h"
#include "platform/CapturedRun.h"
#include "platform/ConsoleProcess.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {

class CrashLocator : public QObject {
    Q_OBJECT
public:
    struct Request {
        Routines::DocumentKind kind = Routines::DocumentKind::Cpp;
        std::string sourceName;     // "first.cpp"
        std::string documentFolder; // where the pupil's own headers are
        std::string editorText;     // the current text, UTF-8
        Routines::DocumentEncoding encoding;
        std::string causeId;        // how the program crashed (ProgramExitText::id)
        bool sourceChanged = false; // the text differs from the last compile's
        std::string toolBinDir;     // ToolBinDir under the current settings
        std::string pathDelim;
        bool windows = false;
    };
    using Rows = std::vector<Routines::BuildMessage>;
    using Compiler = std::function<Platform::CapturedRunResult(const std::string& line)>;

    CrashLocator(std::function<void(const Rows&)> showRows, QObject* parent);
    ~CrashLocator() override;

    // The debugger for this toolchain, or empty: then no row offers the search.
    static std::string Debugger(const std::string& toolBinDir);

    // Starts a search; one that still runs is stopped first. The rows of a
    // failure that ends it at once are shown at once.
    void Find(const Request& request);
    bool Running() const { return timer_.isActive(); }

    // One look at the debugger's console, as the timer makes it.
    void Check();

    // Tests: the console process, the compiler run and the time limit.
    void SetConsoleProcess(std::unique_ptr<Platform::ConsoleProcess> process);
    void SetCompiler(Compiler compiler);
    void SetTimeLimit(std::chrono::milliseconds limit, std::chrono::milliseconds startGrace = kStartGrace)
    {
        timeLimit_ = limit;
        startGrace_ = startGrace;
    }
    static constexpr int kCpuSeconds = 60;
    // After the time limit, how long a debugger that has not started the
    // program yet gets before it is stopped alone.
    static constexpr std::chrono::milliseconds kStartGrace{10000};

    // The folder of the current or last search (empty after it was removed).
    const std::string& Folder() const { return folder_; }

private:
    Platform::ConsoleProcess& Console();
    void Finish(bool timedOut);
    void StopLeftovers();
    void RemoveFolder();

    std::function<void(const Rows&)> showRows_;
    std::unique_ptr<Platform::ConsoleProcess> console_;
    Compiler compiler_;
    QTimer timer_;
    std::chrono::milliseconds timeLimit_{std::chrono::minutes(10)};
    std::chrono::milliseconds startGrace_{kStartGrace};
    std::chrono::steady_clock::time_point deadline_;
    std::string folder_;
    std::string reportPath_;
    std::string pidPath_;
    std::string sourceName_;
    bool sourceChanged_ = false;
    bool checks_ = false;
};

} // namespace Ui
