/*
 * Builds the exceptions for a failed start and returns them, leaving the throw to the caller. The
 * reason picks the wording, and systemCode is used only when no fixed wording applies.
 */
#include "platform/StartFailure.h"

namespace Platform {
namespace {

std::string ReasonText(StartFailureReason reason, long long systemCode)
{
    switch (reason) {
    case StartFailureReason::NotFound: return "программа не найдена";
    case StartFailureReason::NoPermission: return "нет прав на запуск";
    case StartFailureReason::NotAProgram: return "файл не является программой";
    case StartFailureReason::NoMemory: return "не хватает памяти";
    case StartFailureReason::NoResources: return "не хватает системных ресурсов";
    case StartFailureReason::SystemError: break;
    }
    // SystemError arrives here by its break. A caller that leaves out systemCode gets the number 0
    // in the message.
    return "системная ошибка " + std::to_string(systemCode);
}

} // namespace

Routines::ZevraError StartFailure(const std::string& program, StartFailureReason reason, long long systemCode)
{
    return Routines::ZevraError("Не удалось запустить программу \"" + program + "\": " + ReasonText(reason, systemCode) +
                                ".");
}

Routines::ZevraError EmptyCommandLineFailure()
{
    return Routines::ZevraError("Не удалось запустить программу: командная строка пуста.");
}

} // namespace Platform
