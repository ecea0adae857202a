/*
 * Runs one accepted connection in two phases, collecting bytes until the reader returns a reply
 * and then sending it; each early return leaves closing the socket to the caller.
 */
#include "platform/LoopbackExchange.h"

#include <chrono>
#include <optional>
#include <string>

namespace Platform {

void ServeConnection(const ConnectionCalls& calls, std::size_t maxBytes, int readMs,
                     const LoopbackListener::Reader& reader)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readMs);
    std::string bytes;
    std::optional<std::string> reply;
    char buffer[1 << 16];
    while (!reply && bytes.size() <= maxBytes) {
        // What is left is worked out anew before each wait, so slow bytes don't extend the limit:
        // with readMs 2000 and data at 1500 ms, the next wait gets at most 500.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !calls.waitReadable(static_cast<int>(left.count())))
            return;
        const long long got = calls.receive(buffer, sizeof buffer);
        if (got <= 0)
            return;
        bytes.append(buffer, static_cast<std::size_t>(got));
        reply = reader(bytes);
    }
    if (!reply)
        return;
    std::size_t sent = 0;
    // One send may take only part of the reply, so the loop goes on from the first unsent byte.
    while (sent < reply->size()) {
        const long long n = calls.send(reply->data() + sent, reply->size() - sent);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace Platform
