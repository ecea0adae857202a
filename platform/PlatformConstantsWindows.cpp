/*
 * Hands every caller the same Windows table, built on first call.
 */
#include "platform/PlatformConstants.h"

namespace Platform {

const Constants& SystemConstants()
{
    static const Constants constants{"win", "\\", "\\bin\\", "compile_run.bat", "run.bat", "\\/:"};
    return constants;
}

} // namespace Platform
