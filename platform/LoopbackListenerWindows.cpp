#include "platform/LoopbackListener.h"

#include "base/Errors.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>

namespace Platform {
namespace {

struct WinsockStart {
    WinsockStart()
    {
        WSADATA data;
        ok = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockStart()
    {
        if (ok)
            ::WSACleanup();
    }
    bool ok = false;
};

[[noreturn]] void PortFailure(int port)
{
    throw Routines::ZevraError("Не удалось открыть порт " + std::to_string(port) + ": ошибка " +
                               std::to_string(::WSAGetLastError()) + ".");
}

} // namespace

LoopbackListener::LoopbackListener(int port)
{
    static WinsockStart winsock;
    if (!winsock.ok)
        PortFailure(port);
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        PortFailure(port);
    // Another program's socket on the port is never shared.
    const BOOL yes = TRUE;
    ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 4) != 0) {
        const int error = ::WSAGetLastError();
        ::closesocket(s);
        ::WSASetLastError(error);
        PortFailure(port);
    }
    socket_ = static_cast<std::intptr_t>(s);
}

LoopbackListener::~LoopbackListener()
{
    if (socket_ != -1)
        ::closesocket(static_cast<SOCKET>(socket_));
}

int LoopbackListener::Port() const
{
    sockaddr_in address{};
    int size = sizeof address;
    if (::getsockname(static_cast<SOCKET>(socket_), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

bool LoopbackListener::ServeOne(int waitMs, std::size_t maxBytes, int readMs, const Reader& reader)
{
    const SOCKET listening = static_cast<SOCKET>(socket_);
    WSAPOLLFD waiting{listening, POLLRDNORM, 0};
    if (::WSAPoll(&waiting, 1, waitMs) <= 0)
        return false;
    sockaddr_in peer{};
    int peerSize = sizeof peer;
    const SOCKET connection = ::accept(listening, reinterpret_cast<sockaddr*>(&peer), &peerSize);
    if (connection == INVALID_SOCKET)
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
            WSAPOLLFD readable{connection, POLLRDNORM, 0};
            if (::WSAPoll(&readable, 1, static_cast<INT>(left.count())) <= 0)
                break;
            const int got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            reply = reader(bytes);
        }
    }
    if (reply) {
        std::size_t sent = 0;
        while (sent < reply->size()) {
            const int n = ::send(connection, reply->data() + sent, static_cast<int>(reply->size() - sent), 0);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
    }
    ::closesocket(connection);
    return true;
}

} // namespace Platform
