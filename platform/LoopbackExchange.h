#pragma once
// What the loopback listener does with one accepted connection, the same on
// every system: it reads until the reader has an answer, the connection has
// sent too much, or the time is up, then sends the answer. The calls on the
// socket are the system's own.

#include "platform/LoopbackListener.h"

#include <cstddef>
#include <functional>

namespace Platform {

struct ConnectionCalls {
    // Waits up to ms for bytes to read; false on a timeout or an error.
    std::function<bool(int ms)> waitReadable;
    // What recv and send return: the count of bytes, 0 or less at the end
    // or on an error.
    std::function<long long(char* buffer, std::size_t size)> receive;
    std::function<long long(const char* data, std::size_t size)> send;
};

void ServeConnection(const ConnectionCalls& calls, std::size_t maxBytes, int readMs,
                     const LoopbackListener::Reader& reader);

} // namespace Platform
