/*
 * Hands every caller the same Linux table, built on first call.
 */
#include "platform/PlatformConstants.h"

namespace Platform {

const Constants& SystemConstants()
{
    static const Constants constants{"linux", "/", "/bin/", "compile_run.sh", "run.sh", "/"};
    return constants;
}

} // namespace Platform
