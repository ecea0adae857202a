#pragma once
// How a tested program ended, in a pupil's Russian: the code or signal, what
// it means and what to do. One function, so that the run-time explanations
// of the run commands can take its place.

#include <cstdint>
#include <optional>
#include <string>

namespace Routines {

struct ProgramEnd {
    std::optional<std::int64_t> exitCode; // the code, or a Windows status such as 0xC0000005
    int signal = 0;                       // Linux
    bool windows = false;                 // the code is a Windows status
};

// Empty when the program ended normally (code 0).
std::string ProgramEndExplanation(const ProgramEnd& end);

} // namespace Routines
