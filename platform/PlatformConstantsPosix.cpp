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

} // namespace Platform
