#pragma once
// A listening socket on the loopback address only (127.0.0.1), for the
// browser extension that sends a task's tests. One connection at a time:
// its bytes go to a reader that says when to answer; a connection that
// sends too much or too slowly is closed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Platform {

class LoopbackListener {
public:
    // Throws Routines::ZevraError when the port cannot be had (another
    // program listens there).
    explicit LoopbackListener(int port);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // The port listened on (the system's choice when 0 was asked for).
    int Port() const;

    // The bytes read so far → the reply to send and close with, or nothing
    // to read on.
    using Reader = std::function<std::optional<std::string>(const std::string& bytes)>;

    // Waits up to waitMs for a connection and serves it: at most maxBytes,
    // within readMs. False when no connection came.
    bool ServeOne(int waitMs, std::size_t maxBytes, int readMs, const Reader& reader);

private:
    std::intptr_t socket_ = -1;
};

} // namespace Platform
