/*
 * Answers with fixed Linux values; file names count as UTF-8, so no character can be missing.
 */
#include "platform/PlatformConstants.h"

namespace Platform {

const Constants& SystemConstants()
{
    static const Constants constants{"linux", "/", "/bin/", "compile_run.sh", "run.sh", "/"};
    return constants;
}

int FileNameCodePage()
{
    return 65001;
}

std::string FirstCharacterOutsideFileNameCodePage(const std::string& name)
{
    (void)name;
    return {};
}

} // namespace Platform
