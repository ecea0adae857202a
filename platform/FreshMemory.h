#pragma once
// Advice to the system about a large buffer that has just been allocated and
// is about to be written from its start: on Linux its whole 2 MB stretches
// are asked for as huge pages, so that the first writes fault once per 2 MB
// instead of once per 4 KB. Only address space is advised: nothing is
// touched, and a page never written stays unused. Elsewhere it does nothing.

#include <cstddef>

namespace Platform {

void AdviseFreshLargeBuffer(void* data, std::size_t size);

} // namespace Platform
