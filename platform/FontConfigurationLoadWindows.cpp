/*
 * Leaves loading_ without a thread, so destruction needs no join first.
 */
#include "platform/FontConfigurationLoad.h"

namespace Platform {

FontConfigurationLoad::FontConfigurationLoad() = default;

FontConfigurationLoad::~FontConfigurationLoad() = default;

void FontConfigurationLoad::Wait()
{
}

} // namespace Platform
