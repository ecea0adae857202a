/*
 * Holds one listening TCP socket from construction to destruction. ServeOne polls it, accepts a
 * single connection, wraps that descriptor in the three calls ServeConnection needs, and closes it
 * when the exchange ends. Connections arriving between two ServeOne calls wait in the system's
 * queue.
 */
#include "platform/LoopbackListener.h"

#include "base/Errors.h"
#include "platform/LoopbackExchange.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

LoopbackListener::LoopbackListener(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw Routines::ZevraError("Не удалось открыть порт " + std::to_string(port) + ": " + std::strerror(errno) + ".");
    // Without this option, bind could fail after a restart while earlier connections on the port
    // are still in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        // close may change errno, so the cause of the failure is saved before it.
        const int error = errno;
        ::close(fd);
        throw Routines::ZevraError("Не удалось открыть порт " + std::to_string(port) + ": " + std::strerror(error) + ".");
    }
    socket_ = fd;
}

LoopbackListener::~LoopbackListener()
{
    if (socket_ >= 0)
        ::close(static_cast<int>(socket_));
}

int LoopbackListener::Port() const
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(static_cast<int>(socket_), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

bool LoopbackListener::ServeOne(int waitMs, std::size_t maxBytes, int readMs, const Reader& reader)
{
    pollfd listening{static_cast<int>(socket_), POLLIN, 0};
    if (::poll(&listening, 1, waitMs) <= 0)
        return false;
    sockaddr_in peer{};
    socklen_t peerSize = sizeof peer;
    const int connection = ::accept4(static_cast<int>(socket_), reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_CLOEXEC);
    if (connection < 0)
        return false;
    if (ntohl(peer.sin_addr.s_addr) >> 24 == 127) {
        ConnectionCalls calls;
        calls.waitReadable = [connection](int ms) {
            pollfd readable{connection, POLLIN, 0};
            return ::poll(&readable, 1, ms) > 0;
        };
        calls.receive = [connection](char* buffer, std::size_t size) {
            return static_cast<long long>(::recv(connection, buffer, size, 0));
        };
        calls.send = [connection](const char* data, std::size_t size) {
            // Sending to a peer that has closed would raise SIGPIPE, which ends the process by
            // default. With this flag send returns -1 instead, and ServeConnection stops.
            return static_cast<long long>(::send(connection, data, size, MSG_NOSIGNAL));
        };
        ServeConnection(calls, maxBytes, readMs, reader);
    }
    ::close(connection);
    return true;
}

} // namespace Platform
