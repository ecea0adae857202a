// What the receiver of the browser extension's tests accepts: the
// extension's POST with its JSON, and nothing else — other methods, a web
// page's origin, another host name, another content type, missing or huge
// lengths, JSON that is not the extension's.
#include "core/tasks/ReceivedTests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kTask = R"({"name":"A. Сумма","group":"Codeforces","url":"https://codeforces.com/x","interactive":false,
"memoryLimit":256,"timeLimit":1000,"tests":[{"input":"1 2\n","output":"3\n"},{"input":"\u0414\u0430 \ud83d\ude00","output":"4"}],
"testType":"single","input":{"type":"stdin"},"output":{"type":"stdout"},"languages":{"java":{"mainClass":"Main"}}})";

// Content-Length is the body's size in bytes, so it matches with Cyrillic letters too. Each header
// in extraHeaders brings its own CR LF, and an empty string leaves Origin out. The defaults give a
// request that is accepted, so a case can spoil one argument and tell what was refused.
std::string Request(const std::string& body, const std::string& extraHeaders = "Origin: chrome-extension://abc\r\n",
                    const std::string& host = "127.0.0.1:27121", const std::string& type = "application/json")
{
    return "POST / HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: " + type + "\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(TaskTestReceiver, TheExtensionsTaskIsAccepted)
{
    const Routines::ReceiverStep step = Routines::ReceiverRead(Request(kTask));
    ASSERT_TRUE(step.complete);
    // Searching backwards from position 0 can match at the start only, so this asks whether the
    // reply begins with the status line.
    EXPECT_EQ(step.reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    ASSERT_TRUE(step.task);
    EXPECT_EQ(step.task->name, "A. Сумма");
    EXPECT_EQ(step.task->timeLimitMs, 1000);
    ASSERT_EQ(step.task->tests.size(), 2u);
    EXPECT_EQ(step.task->tests[0].input, "1 2\n");
    EXPECT_EQ(step.task->tests[1].input, "Да 😀");
    // Firefox's extensions, and no origin at all, are the extension too.
    EXPECT_TRUE(Routines::ReceiverRead(Request(kTask, "Origin: moz-extension://x\r\n")).task);
    EXPECT_TRUE(Routines::ReceiverRead(Request(kTask, "", "localhost:27121")).task);
}

TEST(TaskTestReceiver, AnIncompleteRequestWaitsForTheRest)
{
    const std::string whole = Request(kTask);
    // These 30 bytes end inside the Host value: 17 for the request line, 6 for "Host: " and 7 of
    // the address.
    EXPECT_FALSE(Routines::ReceiverRead(whole.substr(0, 30)).complete);
    // Here the headers are whole and the body lacks its last byte, so Content-Length alone tells
    // that more is due.
    EXPECT_FALSE(Routines::ReceiverRead(whole.substr(0, whole.size() - 1)).complete);
}

// name ends up in the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Refusal {
    const char* name;
    std::string request;
    const char* status;
};

class TaskTestReceiverRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(TaskTestReceiverRefuses, WithItsStatusAndNoTask)
{
    const Routines::ReceiverStep step = Routines::ReceiverRead(GetParam().request);
    // A refusal is a finished answer even to an unfinished request: header_flood has no closing
    // blank line and huge sends no body, yet neither may wait for more.
    ASSERT_TRUE(step.complete);
    EXPECT_FALSE(step.task);
    EXPECT_EQ(step.reply.rfind(std::string("HTTP/1.1 ") + GetParam().status, 0), 0u) << step.reply;
}

// Some rows also fix which check wins: preflight has a foreign origin but gets 405, not 403, and
// other_path gets 405 though it lacks a type and a length. The host and type rows send no Origin,
// so it cannot be the cause. In two_lengths the body fits the first length, and the second
// contradicts it.
INSTANTIATE_TEST_SUITE_P(
    TaskTests, TaskTestReceiverRefuses,
    ::testing::Values(
        Refusal{"get", "GET / HTTP/1.1\r\nHost: 127.0.0.1:27121\r\n\r\n", "405"},
        Refusal{"preflight", "OPTIONS / HTTP/1.1\r\nHost: 127.0.0.1:27121\r\nOrigin: https://evil.example\r\n\r\n", "405"},
        Refusal{"other_path", "POST /tests HTTP/1.1\r\nHost: 127.0.0.1:27121\r\n\r\n", "405"},
        Refusal{"web_page_origin", Request(kTask, "Origin: https://evil.example\r\n"), "403"},
        Refusal{"null_origin", Request(kTask, "Origin: null\r\n"), "403"},
        Refusal{"rebound_host", Request(kTask, "", "evil.example:27121"), "403"},
        Refusal{"other_port_host", Request(kTask, "", "127.0.0.1:80"), "403"},
        Refusal{"plain_text", Request(kTask, "", "127.0.0.1:27121", "text/plain"), "415"},
        Refusal{"form", Request(kTask, "", "127.0.0.1:27121", "application/x-www-form-urlencoded"), "415"},
        Refusal{"chunked", "POST / HTTP/1.1\r\nHost: 127.0.0.1:27121\r\nContent-Type: application/json\r\n"
                           "Transfer-Encoding: chunked\r\n\r\n", "411"},
        Refusal{"two_lengths", "POST / HTTP/1.1\r\nHost: 127.0.0.1:27121\r\nContent-Type: application/json\r\n"
                               "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", "400"},
        Refusal{"huge", "POST / HTTP/1.1\r\nHost: 127.0.0.1:27121\r\nContent-Type: application/json\r\n"
                        "Content-Length: 999999999\r\n\r\n", "413"},
        Refusal{"header_flood", std::string("POST / HTTP/1.1\r\nX: ") + std::string(20000, 'a'), "431"},
        Refusal{"not_json", Request("{\"tests\": [}"), "400"},
        Refusal{"no_tests", Request(R"({"name":"x","tests":[]})"), "400"},
        Refusal{"test_not_strings", Request(R"({"tests":[{"input":1,"output":"2"}]})"), "400"},
        Refusal{"file_input", Request(R"({"tests":[{"input":"1","output":"2"}],"input":{"type":"file","fileName":"a.in"}})"), "400"},
        Refusal{"interactive", Request(R"({"interactive":true,"tests":[{"input":"1","output":"2"}]})"), "400"},
        Refusal{"deep", Request(std::string(100, '[') + std::string(100, ']')), "400"},
        Refusal{"lone_surrogate", Request(R"({"tests":[{"input":"\udc00","output":"2"}]})"), "400"},
        Refusal{"trailing_garbage", Request(R"({"tests":[{"input":"1","output":"2"}]} x)"), "400"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
