#include "platform/FontConfigurationLoad.h"

#include <fontconfig/fontconfig.h>

namespace Platform {

// fontconfig's loading is safe from any thread: a second caller either
// finds the configuration loaded or loads its own and keeps the first.
FontConfigurationLoad::FontConfigurationLoad()
    : loading_([] { FcInit(); })
{
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    Wait();
}

void FontConfigurationLoad::Wait()
{
    if (loading_.joinable())
        loading_.join();
}

} // namespace Platform
