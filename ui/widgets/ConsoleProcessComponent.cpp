#include "ui/widgets/ConsoleProcessComponent.h"

#include <QGuiApplication>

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
    Implementation().Start();
}

void ConsoleProcessComponent::WaitForEnd()
{
    if (implementation_)
        implementation_->WaitForEnd();
}

void ConsoleProcessComponent::SetImplementation(std::unique_ptr<Platform::ConsoleProcess> implementation)
{
    implementation_ = std::move(implementation);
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

Platform::ConsoleProcess& ConsoleProcessComponent::Implementation()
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
