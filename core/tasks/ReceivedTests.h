#pragma once
// Tests sent by the browser extension that competitive programmers use: the
// HTTP request it makes to the loopback port, and its JSON, read strictly.
// Everything else is refused: other methods and paths, requests from web
// pages (an Origin that is not an extension's), another Host (a page's name
// rebound to the loopback address), other content types, bodies beyond the
// limit, JSON that is not the extension's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Routines {

inline constexpr int kReceiverPort = 27121;
inline constexpr std::size_t kReceiverMostBytes = std::size_t{8} << 20;
inline constexpr std::size_t kReceiverMostTests = 100;

struct ReceivedTask {
    std::string name;    // the task's name on the judge's page, shown only
    int timeLimitMs = 0; // 0: none given
    struct Test {
        std::string input;
        std::string output;
    };
    std::vector<Test> tests;
};

// What to do with the bytes of a request received so far.
struct ReceiverStep {
    bool complete = false;         // answer now and close
    std::string reply;             // the HTTP answer, when complete
    std::optional<ReceivedTask> task; // an accepted task
};
ReceiverStep ReceiverRead(std::string_view bytes, int port = kReceiverPort);

// The extension's JSON; nothing when it is not that.
std::optional<ReceivedTask> ParseReceivedTask(std::string_view json);

} // namespace Routines
