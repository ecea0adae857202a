/*
 * Does the loopback listening through Winsock, which has to be started before the first socket is
 * made. The constructor sees to that, then binds and listens; ServeOne takes one connection per
 * call, lends its socket to ServeConnection through three lambdas, and closes it. Winsock reports
 * errors through WSAGetLastError rather than errno, so the failure messages carry a number.
 */
#include "platform/LoopbackListener.h"

#include "base/Errors.h"
#include "platform/LoopbackExchange.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace Platform {
namespace {

// Pairs WSAStartup with WSACleanup; the cleanup runs only after a successful start, since Winsock
// counts the two against each other.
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

// Takes the error number from the thread's last Winsock error, so no other Winsock call may come
// between the failure and this one.
[[noreturn]] void PortFailure(int port)
{
    throw Routines::ZevraError("Не удалось открыть порт " + std::to_string(port) + ": ошибка " +
                               std::to_string(::WSAGetLastError()) + ".");
}

} // namespace

LoopbackListener::LoopbackListener(int port)
{
    // Being a local static, it starts Winsock once, at the first listener, and keeps it running
    // until the program exits, whichever listeners come and go.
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
        // closesocket may replace the last error, so it is saved and put back for PortFailure to
        // read.
        const int error = ::WSAGetLastError();
        ::closesocket(s);
        ::WSASetLastError(error);
        PortFailure(port);
    }
    socket_ = static_cast<std::intptr_t>(s);
}

LoopbackListener::~LoopbackListener()
{
    // INVALID_SOCKET has all bits set, which as intptr_t is -1, the field's initial value.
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
    if (ntohl(peer.sin_addr.s_addr) >> 24 == 127) {
        ConnectionCalls calls;
        calls.waitReadable = [connection](int ms) {
            WSAPOLLFD readable{connection, POLLRDNORM, 0};
            // A peer that hangs up also makes the poll return above zero; the receive that follows
            // then gives 0 or less, which ends the exchange.
            return ::WSAPoll(&readable, 1, static_cast<INT>(ms)) > 0;
        };
        calls.receive = [connection](char* buffer, std::size_t size) {
            return static_cast<long long>(::recv(connection, buffer, static_cast<int>(size), 0));
        };
        calls.send = [connection](const char* data, std::size_t size) {
            return static_cast<long long>(::send(connection, data, static_cast<int>(size), 0));
        };
        ServeConnection(calls, maxBytes, readMs, reader);
    }
    ::closesocket(connection);
    return true;
}

} // namespace Platform
