// The C/C++ styler of the HTML export: the runs cover the text exactly, in
// order, each of one of the six looks and none next to one of the same; the
// quick styling, which passes over quiet bytes at once, gives the same runs
// as the step-by-step one (itself compared with the editor's lexer in the
// window tests); and the styled pairs read twice, in pieces of any size,
// carry the text's bytes with those styles both times.
#include "FuzzSupport.h"

#include "core/html/StyledCppText.h"

#include <vector>

namespace {

class Collector final : public Routines::CppRunSink {
public:
    void Runs(const Routines::CppStyleRun* runs, std::size_t count) override { all.insert(all.end(), runs, runs + count); }
    std::vector<Routines::CppStyleRun> all;
};

bool IsLookStyle(unsigned char style)
{
    namespace S = Routines::CppLookStyle;
    return style == S::Plain || style == S::Comment || style == S::Number || style == S::ReservedWord || style == S::String ||
           style == S::Preprocessor;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Collector quick;
    Routines::StyleCppText(text, quick, Routines::CppStyling::Quick);
    Collector stepwise;
    Routines::StyleCppText(text, stepwise, Routines::CppStyling::StepByStep);

    FUZZ_CHECK(quick.all.empty() == text.empty());
    std::size_t end = 0;
    for (std::size_t i = 0; i < quick.all.size(); ++i) {
        FUZZ_CHECK(quick.all[i].end > end);
        FUZZ_CHECK(IsLookStyle(quick.all[i].style));
        FUZZ_CHECK(i == 0 || quick.all[i].style != quick.all[i - 1].style);
        end = quick.all[i].end;
    }
    FUZZ_CHECK(end == text.size());
    FUZZ_CHECK(stepwise.all.size() == quick.all.size());
    for (std::size_t i = 0; i < quick.all.size(); ++i)
        FUZZ_CHECK(stepwise.all[i].end == quick.all[i].end && stepwise.all[i].style == quick.all[i].style);

    std::string expected;
    std::size_t at = 0;
    for (const Routines::CppStyleRun& run : quick.all) {
        for (; at < run.end; ++at) {
            expected += text[at];
            expected += static_cast<char>(run.style);
        }
    }
    const std::size_t pieceBytes = 1 + (size != 0 ? data[0] % 17 : 0);
    Routines::StyledCppText styled(pieceBytes);
    for (int reading = 0; reading < 2; ++reading) {
        std::string pairs;
        styled.Read(text, [&pairs, pieceBytes](std::string_view piece) {
            FUZZ_CHECK(!piece.empty() && piece.size() <= 2 * pieceBytes && piece.size() % 2 == 0);
            pairs += piece;
        });
        FUZZ_CHECK(pairs == expected);
    }
    return 0;
}
