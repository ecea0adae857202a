// How fast the core converts what the pupil opens and saves, beside iconv in
// the same process, and the UTF-8 load rule beside the CP866 decoder, on generated C++ sources (bench/generate-source.py) of
// 1, 10 and 50 MB with about a third of Cyrillic bytes.
//   see the README: build-bench/bench/zevra_core_bench

#include "core/CodePages.h"
#include "core/StyledCppText.h"
#include "core/Document.h"
#include "core/HtmlText.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string& Source(int megabytes, const char* encoding)
{
    static std::map<std::string, std::string> loaded;
    const std::string name = std::string(ZEVRA_BENCH_DATA_DIR) + "/source-" + std::to_string(megabytes) + "mb-" + encoding + ".cpp";
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        std::ifstream in(name, std::ios::binary);
        if (!in)
            throw std::runtime_error("missing benchmark text " + name);
        found = loaded.emplace(name, std::string(std::istreambuf_iterator<char>(in), {})).first;
    }
    return found->second;
}

// iconv over the whole text into out, which offers room enough.
void Iconv(const char* to, const char* from, const std::string& in, std::vector<char>& out)
{
    iconv_t cd = iconv_open(to, from);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    benchmark::DoNotOptimize(outPtr);
}

template <class Convert>
void Run(benchmark::State& state, const std::string& input, Convert convert)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The code pages convert into an output buffer kept from one run to the
// next, on both sides: what is measured is the conversion, not the system
// handing out and clearing fresh pages, which costs every converter alike
// (OpenDocument and SaveDocument below include it).
template <class Convert>
void RunOurs(benchmark::State& state, const std::string& input, Convert convert)
{
    std::string out;
    for (auto _ : state) {
        out.clear();
        convert(out, input);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void RunIconv(benchmark::State& state, const std::string& input, const char* to, const char* from)
{
    std::vector<char> out(input.size() * 3 + 16);
    for (auto _ : state) {
        Iconv(to, from, input, out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void DecodeCp866(benchmark::State& state)
{
    RunOurs(state, Source(state.range(0), "cp866"), [](std::string& out, const std::string& s) { Routines::AppendDecodedCp866(out, s); });
}
void IconvDecodeCp866(benchmark::State& state)
{
    RunIconv(state, Source(state.range(0), "cp866"), "UTF-8", "CP866");
}
void EncodeCp866(benchmark::State& state)
{
    RunOurs(state, Source(state.range(0), "utf-8"), [](std::string& out, const std::string& s) { Routines::AppendEncodedCp866(out, s); });
}
void IconvEncodeCp866(benchmark::State& state)
{
    RunIconv(state, Source(state.range(0), "utf-8"), "CP866", "UTF-8");
}
void DecodeCp1251(benchmark::State& state)
{
    RunOurs(state, Source(state.range(0), "cp1251"), [](std::string& out, const std::string& s) { Routines::AppendDecodedCp1251(out, s); });
}
void IconvDecodeCp1251(benchmark::State& state)
{
    RunIconv(state, Source(state.range(0), "cp1251"), "UTF-8", "CP1251");
}
void EncodeCp1251(benchmark::State& state)
{
    RunOurs(state, Source(state.range(0), "utf-8"), [](std::string& out, const std::string& s) { Routines::AppendEncodedCp1251(out, s); });
}
void IconvEncodeCp1251(benchmark::State& state)
{
    RunIconv(state, Source(state.range(0), "utf-8"), "CP1251", "UTF-8");
}

// The whole open and save paths of a document: code page and line breaks.
void OpenDocument(benchmark::State& state)
{
    Run(state, Source(state.range(0), "cp866"), [](const std::string& s) { return Routines::EditorTextFromFileBytes(s, "\n"); });
}
void SaveDocument(benchmark::State& state)
{
    const std::string text = Routines::EditorTextFromFileBytes(Source(state.range(0), "cp866"), "\n");
    Run(state, text, [](const std::string& s) { return Routines::FileBytesFromEditorText(s); });
}

// The load rule beside the decoder: on a UTF-8 file it reads every byte, on
// a CP866 file it stops at the first byte that cannot be UTF-8; the worst
// case is ASCII with one CP866 byte at the very end.
void DetectUtf8(benchmark::State& state)
{
    Run(state, Source(state.range(0), "utf-8"),
        [](const std::string& s) { return Routines::DetectEncoding(s, Routines::TextEncoding::Cp866); });
}
void DetectCp866(benchmark::State& state)
{
    Run(state, Source(state.range(0), "cp866"),
        [](const std::string& s) { return Routines::DetectEncoding(s, Routines::TextEncoding::Cp866); });
}
void DetectAsciiThenCp866Byte(benchmark::State& state)
{
    std::string text(static_cast<std::size_t>(state.range(0)) << 20, 'x');
    text.back() = '\x8F';
    Run(state, text, [](const std::string& s) { return Routines::DetectEncoding(s, Routines::TextEncoding::Cp866); });
}
void OpenUtf8Document(benchmark::State& state)
{
    Run(state, Source(state.range(0), "utf-8"),
        [](const std::string& s) { return Routines::DocumentFromFileBytes(s, "\n", Routines::TextEncoding::Cp866); });
}
// The check before a CP866 save: which characters CP866 cannot hold.
void CheckBeforeSave(benchmark::State& state)
{
    const std::string text = Routines::EditorTextFromFileBytes(Source(state.range(0), "cp866"), "\n");
    Run(state, text, [](const std::string& s) { return Routines::CharactersNotHeld(s, Routines::TextEncoding::Cp866, 6); });
}

void EscapeHtml(benchmark::State& state)
{
    Run(state, Source(state.range(0), "utf-8"), [](const std::string& s) { return Routines::EscapeHtml(s); });
}

// The HTML export's styling of the editor's text (a CP866 file as the
// editor holds it): the runs alone, and the styled pairs handed in pieces
// twice, as the page writer reads them.
class CountingSink final : public Routines::CppRunSink {
public:
    void Runs(const Routines::CppStyleRun* runs, std::size_t count) override
    {
        total += count;
        benchmark::DoNotOptimize(runs);
    }
    std::size_t total = 0;
};
void StyleCpp(benchmark::State& state)
{
    const std::string text = Routines::EditorTextFromFileBytes(Source(state.range(0), "cp866"), "\n");
    Run(state, text, [](const std::string& s) {
        CountingSink sink;
        Routines::StyleCppText(s, sink);
        return sink.total;
    });
}
void StyledCppPiecesTwice(benchmark::State& state)
{
    const std::string text = Routines::EditorTextFromFileBytes(Source(state.range(0), "cp866"), "\n");
    Run(state, text, [](const std::string& s) {
        std::size_t bytes = 0;
        Routines::StyledCppText styled;
        for (int reading = 0; reading < 2; ++reading) {
            styled.Read(s, [&bytes](std::string_view piece) {
                bytes += piece.size();
                benchmark::DoNotOptimize(piece.data());
            });
        }
        return bytes;
    });
}

#define ZEVRA_SIZES ->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)
BENCHMARK(DecodeCp866) ZEVRA_SIZES;
BENCHMARK(IconvDecodeCp866) ZEVRA_SIZES;
BENCHMARK(EncodeCp866) ZEVRA_SIZES;
BENCHMARK(IconvEncodeCp866) ZEVRA_SIZES;
BENCHMARK(DecodeCp1251) ZEVRA_SIZES;
BENCHMARK(IconvDecodeCp1251) ZEVRA_SIZES;
BENCHMARK(EncodeCp1251) ZEVRA_SIZES;
BENCHMARK(IconvEncodeCp1251) ZEVRA_SIZES;
BENCHMARK(OpenDocument) ZEVRA_SIZES;
BENCHMARK(SaveDocument) ZEVRA_SIZES;
BENCHMARK(DetectUtf8) ZEVRA_SIZES;
BENCHMARK(DetectCp866) ZEVRA_SIZES;
BENCHMARK(DetectAsciiThenCp866Byte) ZEVRA_SIZES;
BENCHMARK(OpenUtf8Document) ZEVRA_SIZES;
BENCHMARK(CheckBeforeSave) ZEVRA_SIZES;
BENCHMARK(StyleCpp) ZEVRA_SIZES;
BENCHMARK(StyledCppPiecesTwice) ZEVRA_SIZES;
BENCHMARK(EscapeHtml)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
