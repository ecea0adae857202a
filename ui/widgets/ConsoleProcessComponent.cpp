#include "ui/widgets/ConsoleProcessComponent.h"

#include "core/build/BuildNames.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <exception>
#include <thread>

namespace Ui {

ConsoleProcessComponent::ConsoleProcessComponent(const Routines::ProgramState& state, QObject* parent)
    : QObject(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("ProcessUTF8_1"));
}

ConsoleProcessComponent::~ConsoleProcessComponent() = default;

void ConsoleProcessComponent::SetCommandLine(const std::string& commandLine)
{
    Implementation().SetCommandLine(commandLine);
}

std::string ConsoleProcessComponent::CommandLine() const
{
    return implementation_ ? implementation_->CommandLine() : std::string();
}

void ConsoleProcessComponent::Start()
{
    // The folder that ToolBinDir names under the current settings: Run and
    // run.bat do not recompute ToolBinDir itself.
    Implementation().SetToolFolder(Routines::ToolBinDir(state_));
    ++starts_; // even a failed start replaces the latest process
    Implementation().Start();
}

void ConsoleProcessComponent::WaitForEnd()
{
    if (!implementation_)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        implementation_->WaitForEnd();
        return;
    }
    // The window keeps painting and its timers run while the process ends
    // on a thread of its own; the pupil's keys and clicks wait until it has
    // ended, so no second command starts in the meantime.
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread waiter([this, &loop, &failure] {
        try {
            implementation_->WaitForEnd();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiter.join();
    if (failure)
        std::rethrow_exception(failure);
}

std::optional<int> ConsoleProcessComponent::ExitStatus() const
{
    return implementation_ ? implementation_->ExitStatus() : std::nullopt;
}

bool ConsoleProcessComponent::HasEnded()
{
    return implementation_ ? implementation_->HasEnded() : true;
}

std::optional<double> ConsoleProcessComponent::RunSeconds() const
{
    return implementation_ ? implementation_->RunSeconds() : std::nullopt;
}

bool ConsoleProcessComponent::ClosedBeforeReport() const
{
    return implementation_ && implementation_->ClosedBeforeReport();
}

bool ConsoleProcessComponent::LacksTerminal() const
{
    return Implementation().LacksTerminal();
}

bool ConsoleProcessComponent::KeepNextOutput()
{
    return Implementation().KeepNextOutput();
}

std::optional<Platform::ConsoleProcess::KeptOutput> ConsoleProcessComponent::TakeKeptOutput(std::size_t maxBytes)
{
    return implementation_ ? implementation_->TakeKeptOutput(maxBytes) : std::nullopt;
}

void ConsoleProcessComponent::SetImplementation(std::unique_ptr<Platform::ConsoleProcess> implementation)
{
    implementation_ = std::move(implementation);
}

Platform::CapturedRunResult ConsoleProcessComponent::RunCaptured(const std::string& line)
{
    if (capturedRunner_)
        return capturedRunner_(line);
    Platform::CapturedRunOptions options;
    options.programFolder = state_.ExeDir;
    options.pathPrefix = state_.ToolBinDir;
    options.timeLimitMs = kCapturedTimeLimitMs;
    // Paints and timers go on; clicks and keys wait until the run is over.
    options.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return Platform::RunCaptured(line, options);
}

void ConsoleProcessComponent::SetCapturedRunner(CapturedRunner runner)
{
    capturedRunner_ = std::move(runner);
}

bool ConsoleProcessComponent::DisplayAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
#if defined(Q_OS_WIN)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

Platform::ConsoleProcess& ConsoleProcessComponent::Implementation() const
{
    // Made on first use: the program's folder is known only after FormCreate.
    if (!implementation_) {
        Platform::ConsoleOptions options;
        options.programFolder = state_.ExeDir;
        options.newWindow = DisplayAvailable();
        implementation_ = Platform::CreateSystemConsoleProcess(options);
    }
    return *implementation_;
}

} // namespace Ui
