#pragma once
// ProcessUTF8_1, the main window's console process: a QObject that passes
// every call to a Platform::ConsoleProcess. The system's process is made on
// first use, from the program's folder and whether a display is there;
// tests put a recorder in its place.

#include "core/ProgramState.h"
#include "platform/ConsoleProcess.h"

#include <QObject>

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

    // Replaces the process behind the component (tests).
    void SetImplementation(std::unique_ptr<Platform::ConsoleProcess> implementation);

    // Whether new windows can be shown: false on the offscreen and minimal
    // Qt platforms, and with neither DISPLAY nor WAYLAND_DISPLAY set.
    static bool DisplayAvailable();

private:
    Platform::ConsoleProcess& Implementation();

    const Routines::ProgramState& state_;
    std::unique_ptr<Platform::ConsoleProcess> implementation_;
};

} // namespace Ui
