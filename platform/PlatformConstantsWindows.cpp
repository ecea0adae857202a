/*
 * Supplies the Windows constants and checks a name against the ANSI code page by converting it one
 * character at a time.
 */
#include "platform/PlatformConstants.h"

#include "platform/WideTextWindows.h"

#include <windows.h>

namespace Platform {

const Constants& SystemConstants()
{
    static const Constants constants{"win", "\\", "\\bin\\", "compile_run.bat", "run.bat", "\\/:"};
    return constants;
}

int FileNameCodePage()
{
    return static_cast<int>(::GetACP());
}

std::string FirstCharacterOutsideFileNameCodePage(const std::string& name)
{
    // Needed before the loop: for UTF-8, WideCharToMultiByte rejects the used-default argument,
    // and every name would seem to fail.
    if (::GetACP() == CP_UTF8)
        return {};
    const std::wstring wide = Wide(name);
    for (std::size_t at = 0; at < wide.size();) {
        // A character above U+FFFF takes two units, which convert only together; U+1F600 moves at
        // by 2.
        const bool pair = at + 1 < wide.size() && IS_HIGH_SURROGATE(wide[at]) && IS_LOW_SURROGATE(wide[at + 1]);
        const int length = pair ? 2 : 1;
        char bytes[8];
        BOOL usedDefault = FALSE;
        // Without this flag a similar-looking character could be substituted and the loss go
        // unnoticed.
        const int written = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data() + at, length, bytes,
                                                  sizeof bytes, nullptr, &usedDefault);
        if (written <= 0 || usedDefault)
            return Utf8(wide.substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
    }
    return {};
}

} // namespace Platform
