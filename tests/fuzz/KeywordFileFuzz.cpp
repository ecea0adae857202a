// The keyword file: items without line breaks are read back exactly as
// written, and any file text read, written and read again gives the same
// items.
#include "FuzzSupport.h"

#include "core/settings/KeywordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto items = Routines::SplitKeywordLines(std::string(input));
    for (const std::string& item : items)
        FUZZ_CHECK(item.find_first_of("\r\n") == std::string::npos);
    const std::string written = Routines::JoinKeywordLines(items);
    FUZZ_CHECK(Routines::SplitKeywordLines(written) == items);
    FUZZ_CHECK(Routines::JoinKeywordLines(Routines::SplitKeywordLines(written)) == written);

    // The input's NUL-separated fields as items, as the keyword window gives them.
    std::vector<std::string> lines = FuzzSupport::Fields(input, 0);
    for (std::string& line : lines) {
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
    }
    if (size == 0)
        lines.clear();
    FUZZ_CHECK(Routines::SplitKeywordLines(Routines::JoinKeywordLines(lines)) == lines);
    return 0;
}
