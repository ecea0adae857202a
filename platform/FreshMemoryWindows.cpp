#include "platform/FreshMemory.h"

namespace Platform {

// Windows hands out large pages only to a process holding the privilege to
// lock memory, and only for memory allocated as such: nothing to advise.
void AdviseFreshLargeBuffer(void*, std::size_t) {}

} // namespace Platform
