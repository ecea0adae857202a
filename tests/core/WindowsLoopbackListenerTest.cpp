// The receiver's loopback listener on Windows: a request over a real
// connection gets the reader's reply, and the port is the loopback one.
#include "core/tasks/ReceivedTests.h"
#include "base/Errors.h"
#include "platform/LoopbackListener.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <string>
#include <thread>

namespace {

// Runs both ends of one HTTP exchange over a real socket: the test thread serves with the listener
// while a client thread posts a task and collects the answer, and then the reply and the parsed
// task are checked. Send calls no WSAStartup, so Winsock must already be started in the process.
std::string Send(int port, const std::string& request)
{
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(s, request.data(), static_cast<int>(request.size()), 0);
        char buffer[4096];
        // One recv may return only part of the reply, so pieces are appended until it gives 0 (the
        // other side closed) or a negative error.
        for (int n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::closesocket(s);
    return reply;
}

TEST(WindowsLoopbackListener, ServesTheExtensionsRequest)
{
    Platform::LoopbackListener listener(0);
    const int port = listener.Port();
    ASSERT_NE(port, 0);
    const std::string body = R"({"name":"A","tests":[{"input":"1\n","output":"1\n"}]})";
    const std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\n\r\n" + body;
    std::string reply;
    std::thread client([&] { reply = Send(port, request); });
    std::optional<Routines::ReceivedTask> task;
    // The callback answers nullopt while ReceiverRead finds the request incomplete; once complete,
    // the task is kept for the checks below and the reply is handed back.
    const bool served = listener.ServeOne(10000, 1 << 20, 10000, [&](const std::string& bytes) -> std::optional<std::string> {
        Routines::ReceiverStep step = Routines::ReceiverRead(bytes, port);
        if (!step.complete)
            return std::nullopt;
        task = step.task;
        return step.reply;
    });
    // The client thread writes reply, so it must be joined before reply is read.
    client.join();
    EXPECT_TRUE(served);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK", 0), 0u) << reply;
    ASSERT_TRUE(task);
    EXPECT_EQ(task->tests.size(), 1u);
    // A second listener on the same port is refused, not shared.
    EXPECT_THROW(Platform::LoopbackListener{port}, Routines::ZevraError);
}

} // namespace
