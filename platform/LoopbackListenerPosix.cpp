#include "platform/LoopbackListener.h"

#include "base/Errors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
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
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readMs);
    std::string bytes;
    std::optional<std::string> reply;
    if (ntohl(peer.sin_addr.s_addr) >> 24 == 127) {
        char buffer[1 << 16];
        while (!reply && bytes.size() <= maxBytes) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                break;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            reply = reader(bytes);
        }
    }
    if (reply) {
        std::size_t sent = 0;
        while (sent < reply->size()) {
            const ssize_t n = ::send(connection, reply->data() + sent, reply->size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
    }
    ::close(connection);
    return true;
}

} // namespace Platform
