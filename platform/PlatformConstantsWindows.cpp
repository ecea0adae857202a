#include "platform/PlatformConstants.h"

#include <windows.h>

namespace Platform {

const Constants& SystemConstants()
{
    static const Constants constants{"win", "\\", "\\bin\\", "compile_run.bat", "run.bat", "\\/:"};
    return constants;
}

int FileNameCodePage()
{
    return static_cast<int>(::GetACP());
}

} // namespace Platform
