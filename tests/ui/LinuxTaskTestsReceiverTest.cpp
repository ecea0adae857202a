// The receiver of the browser extension's tests through the real window and
// a real loopback connection: listening only while the «Тесты» page is in
// view, the extension's task written as numbered tests with its time limit,
// a web page's request refused with nothing written.
#include "support/UiTestSupport.h"

#include "ui/forms/TaskTestsControl.h"
#include "ui/widgets/TaskTestsPanel.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

using TestSupport::ReadBytes;

// Sends the request to the port and returns the reply; empty when nothing
// listens there.
std::string Send(int port, const std::string& request)
{
    // The socket is a blocking one and Send runs on the test's own thread, where the window lives.
    // No Qt events are handled until it returns, so the reply has to come from the receiver
    // without the help of this thread's event loop.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        // A reply may arrive in pieces. The loop joins them until recv gives 0, when the receiver
        // has closed the connection, or an error.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A refused connection skips the exchange and leaves the reply empty, which is how the test of
    // the closed port recognises it.
    return reply;
}

std::string Request(int port, const std::string& body, const std::string& origin)
{
    // Content-Length counts bytes, as body.size() does; each Cyrillic letter of the task's name
    // takes two in UTF-8.
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nContent-Type: application/json\r\nOrigin: " +
           origin + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The first test's texts end with a newline and the second's do not, so the files written show
// that a missing one is added: "10 -4" becomes "10 -4\n".
const std::string kTask = R"({"name":"A. Сумма","timeLimit":1000,"tests":[{"input":"1 2\n","output":"3\n"},)"
                          R"({"input":"10 -4","output":"6"}],"input":{"type":"stdin"},"output":{"type":"stdout"}})";

class LinuxTaskTestsReceiverTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
        folder = documentFolder.path() + QStringLiteral("/");
        Form1->State().FilePath = (folder + QStringLiteral("задача 1.cpp")).toStdString();
        // This has to come before the page is first shown, since that is when listening starts.
        // The port really chosen is read back from ReceiverPort, where 0 means that nothing
        // listens.
        Form1->TaskTestsRun->SetReceiverPort(0); // any free port: tests run side by side
        Form1->show(); // the page is in view only in a shown window
    }
    TaskTestsControl* Tests() const { return Form1->TaskTestsRun; }
    int Listen()
    {
        // The spy exists before the click, so a signal sent during the click is not lost. The wait
        // is only for a port that is not open yet; after a failed wait the result is 0, which the
        // callers check.
        QSignalSpy listening(Tests(), &TaskTestsControl::ReceiverListening);
        Form1->TestsShowClick();
        if (Tests()->ReceiverPort() == 0)
            EXPECT_TRUE(listening.wait(10000));
        return Tests()->ReceiverPort();
    }
    QString TestsFolder() const { return folder + QStringLiteral("задача 1.tests/"); }
    QString folder;
};

TEST_F(LinuxTaskTestsReceiverTest, TheExtensionsTestsBecomeNumberedTests)
{
    EXPECT_EQ(Tests()->ReceiverPort(), 0) << "nothing listens before the page is shown";
    const int port = Listen();
    ASSERT_NE(port, 0);
    QSignalSpy received(Tests(), &TaskTestsControl::TaskReceived);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // reply and ignores the headers after it.
    EXPECT_EQ(Send(port, Request(port, kTask, "chrome-extension://abc")).rfind("HTTP/1.1 200 OK", 0), 0u);
    // The reply comes back before the window has handled the task. Waiting runs the event loop,
    // and the files and the panel are looked at only after the signal.
    ASSERT_TRUE(received.wait(10000));
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("1.in")), "1 2\n");
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("2.in")), "10 -4\n");
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("2.out")), "6\n");
    EXPECT_EQ(ReadBytes(TestsFolder() + QStringLiteral("tests.ini")).rfind("time_limit_ms=1000\r\n", 0), 0u);
    // The file keeps milliseconds and the box shows seconds: 1000 becomes 1.0.
    EXPECT_DOUBLE_EQ(Tests()->TaskTests->TimeLimitBox->value(), 1.0);
    EXPECT_EQ(Tests()->TaskTests->FolderLabel->text(), QStringLiteral("Получено из браузера: задача «A. Сумма», тестов: 2."));
    EXPECT_EQ(Tests()->TaskTests->TestCount(), 2);
}

TEST_F(LinuxTaskTestsReceiverTest, AWebPagesRequestIsRefusedAndWritesNothing)
{
    const int port = Listen();
    ASSERT_NE(port, 0);
    // Body and port are the same as in the accepted request; only the origin differs, so the
    // refusal can come from nothing else.
    EXPECT_EQ(Send(port, Request(port, kTask, "https://evil.example")).rfind("HTTP/1.1 403", 0), 0u);
    EXPECT_EQ(Send(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n").rfind("HTTP/1.1 405", 0), 0u);
    EXPECT_FALSE(QDir(TestsFolder()).exists());
}

TEST_F(LinuxTaskTestsReceiverTest, HidingTheTestsClosesThePort)
{
    const int port = Listen();
    ASSERT_NE(port, 0);
    Tests()->LowerTabs->findChild<QToolButton*>(QStringLiteral("HideLowerTabsButton"))->click();
    EXPECT_EQ(Tests()->ReceiverPort(), 0);
    // The port number is the one that was open a moment ago, so an empty reply shows that the
    // socket itself is closed and not just reported as such.
    EXPECT_EQ(Send(port, Request(port, kTask, "chrome-extension://abc")), "");
    EXPECT_FALSE(QDir(TestsFolder()).exists());
}

} // namespace
