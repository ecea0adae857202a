// The compiler's output as the messages panel reads it: whatever the bytes,
// the text is well-formed UTF-8 with no escape byte and no CR left (every
// terminal sequence gone, every line break an LF), the text of a line that
// holds no ESC and no CR is kept whole, parsing never fails, and the rows
// show no direction control.
#include "FuzzSupport.h"

#include "core/build/CompilerOutput.h"
#include "core/text/InvisibleControls.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int codePage = (data[0] & 1) ? 1251 : 866;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Routines::CompilerText text = Routines::DecodeCompilerOutput(bytes, codePage);
    FUZZ_CHECK(FuzzSupport::IsWellFormedUtf8(text.text));
    FUZZ_CHECK(text.text.find('\x1b') == std::string::npos);
    FUZZ_CHECK(text.text.find('\r') == std::string::npos);
    if (bytes.find_first_of("\x1b\r") == std::string_view::npos && FuzzSupport::IsWellFormedUtf8(bytes))
        FUZZ_CHECK(text.text == bytes);

    for (const Routines::CompilerDiagnostic& diagnostic : Routines::ParseCompilerOutput(text.text)) {
        for (const std::string* part : {&diagnostic.file, &diagnostic.text}) {
            const std::string shown = Routines::WithVisibleControls(*part);
            FUZZ_CHECK(FuzzSupport::IsWellFormedUtf8(shown));
            for (const char* control : {"\u202E", "\u202D", "\u2066", "\u2067", "\u2068", "\u200F", "\u061C"})
                FUZZ_CHECK(shown.find(control) == std::string::npos);
        }
    }
    return 0;
}
