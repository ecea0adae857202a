#pragma once
// The environment variables through which gcc finds other programs,
// headers and libraries than its own. Another toolchain on a school PC may
// set them; the processes Zevra starts (the compiler, strip, upx, the
// batch files and the pupil's program) get an environment without them, so
// that the chosen toolchain uses only its own files.

#include <array>
#include <cctype>
#include <string_view>
#include <type_traits>

namespace Platform {

inline constexpr std::array<std::string_view, 6> kCompilerVariables = {
    "GCC_EXEC_PREFIX", "COMPILER_PATH", "LIBRARY_PATH", "CPATH", "C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH"};

// Whether name (the part of "NAME=value" before "=") is one of them;
// ignoreCase for Windows, where variable names are compared without case.
template <class Char>
bool IsCompilerVariable(std::basic_string_view<Char> name, bool ignoreCase)
{
    for (std::string_view variable : kCompilerVariables) {
        if (variable.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            const auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<Char>>(name[i]));
            const bool ascii = code < 128;
            const char got = ascii ? static_cast<char>(code) : '\0';
            same = ascii && (ignoreCase ? std::toupper(static_cast<unsigned char>(got)) == variable[i] : got == variable[i]);
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace Platform
