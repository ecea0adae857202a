#pragma once
// ProcessUTF8_1, the main window's console process: a QObject that passes
// every call to a Platform::ConsoleProcess. The system's process is made on
// first use, from the program's folder and whether a display is there;
// tests put a recorder in its place. Every start gets the toolchain's folder
// for PATH; a wait lets the windows paint but takes no input.

#include "core/ProgramState.h"
#include "platform/CapturedRun.h"
#include "platform/ConsoleProcess.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {

class ConsoleProcessComponent : public QObject, public Platform::ConsoleProcess {
    Q_OBJECT
public:
    ConsoleProcessComponent(const Routines::ProgramState& state, QObject* parent);
    ~ConsoleProcessComponent() override;

    void SetCommandLine(const std::string& commandLine) override;
    std::string CommandLine() const override;
    void Start() override;
    void WaitForEnd() override;
    std::optional<int> ExitStatus() const override;
    bool HasEnded() override;
    std::optional<double> RunSeconds() const override;
    bool ClosedBeforeReport() const override;
    bool LacksTerminal() const override;
    bool KeepNextOutput() override;
    std::optional<KeptOutput> TakeKeptOutput(std::size_t maxBytes) override;

    // How many starts were made: a watch of one process sees from it that a
    // later command took the component over.
    std::uint64_t StartCount() const { return starts_; }

    // Replaces the process behind the component (tests).
    void SetImplementation(std::unique_ptr<Platform::ConsoleProcess> implementation);

    // The compile line run once more without a window, its output captured,
    // the window painting while it waits. Tests may put their own runner in.
    using CapturedRunner = std::function<Platform::CapturedRunResult(const std::string& line)>;
    Platform::CapturedRunResult RunCaptured(const std::string& line);
    void SetCapturedRunner(CapturedRunner runner);
    static constexpr int kCapturedTimeLimitMs = 60000;

    // Whether new windows can be shown: false on the offscreen and minimal
    // Qt platforms, and with neither DISPLAY nor WAYLAND_DISPLAY set.
    static bool DisplayAvailable();

private:
    Platform::ConsoleProcess& Implementation() const;

    const Routines::ProgramState& state_;
    std::uint64_t starts_ = 0;
    CapturedRunner capturedRunner_;
    mutable std::unique_ptr<Platform::ConsoleProcess> implementation_; // made on first use
};

} // namespace Ui
