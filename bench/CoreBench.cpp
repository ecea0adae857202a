// How fast the core converts what the pupil opens and saves, beside iconv in
// the same process, on generated C++ sources (bench/generate-source.py) of
// 1, 10 and 50 MB with about a third of Cyrillic bytes.
//   see the README: build-bench/bench/zevra_core_bench

#include "core/CodePages.h"
#include "core/Document.h"
#include "core/HtmlText.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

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

// iconv over the whole text into one buffer, as a program that uses it would.
std::string Iconv(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    std::string out(in.size() * 2 + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

template <class Convert>
void Run(benchmark::State& state, const std::string& input, Convert convert)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void DecodeCp866(benchmark::State& state)
{
    Run(state, Source(state.range(0), "cp866"), [](const std::string& s) { return Routines::DecodeCp866(s); });
}
void IconvDecodeCp866(benchmark::State& state)
{
    Run(state, Source(state.range(0), "cp866"), [](const std::string& s) { return Iconv("UTF-8", "CP866", s); });
}
void EncodeCp866(benchmark::State& state)
{
    Run(state, Source(state.range(0), "utf-8"), [](const std::string& s) { return Routines::EncodeCp866(s); });
}
void IconvEncodeCp866(benchmark::State& state)
{
    Run(state, Source(state.range(0), "utf-8"), [](const std::string& s) { return Iconv("CP866", "UTF-8", s); });
}
void DecodeCp1251(benchmark::State& state)
{
    Run(state, Source(state.range(0), "cp1251"), [](const std::string& s) { return Routines::DecodeCp1251(s); });
}
void IconvDecodeCp1251(benchmark::State& state)
{
    Run(state, Source(state.range(0), "cp1251"), [](const std::string& s) { return Iconv("UTF-8", "CP1251", s); });
}
void IconvEncodeCp1251(benchmark::State& state)
{
    Run(state, Source(state.range(0), "utf-8"), [](const std::string& s) { return Iconv("CP1251", "UTF-8", s); });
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

void EscapeHtml(benchmark::State& state)
{
    Run(state, Source(state.range(0), "utf-8"), [](const std::string& s) { return Routines::EscapeHtml(s); });
}

#define ZEVRA_SIZES ->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)
BENCHMARK(DecodeCp866) ZEVRA_SIZES;
BENCHMARK(IconvDecodeCp866) ZEVRA_SIZES;
BENCHMARK(EncodeCp866) ZEVRA_SIZES;
BENCHMARK(IconvEncodeCp866) ZEVRA_SIZES;
BENCHMARK(DecodeCp1251) ZEVRA_SIZES;
BENCHMARK(IconvDecodeCp1251) ZEVRA_SIZES;
BENCHMARK(IconvEncodeCp1251) ZEVRA_SIZES;
BENCHMARK(OpenDocument) ZEVRA_SIZES;
BENCHMARK(SaveDocument) ZEVRA_SIZES;
BENCHMARK(EscapeHtml)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
