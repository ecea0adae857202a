// How fast the core converts what the pupil opens, saves and completes:
// a 50 MB CP866 document, 100,000 lines of HTML text, 100,000 keywords.
//   cmake -S . -B build-bench -DZEVRA_BUILD_BENCHMARKS=ON && cmake --build build-bench
//   build-bench/bench/zevra_core_bench

#include "core/CodePages.h"
#include "core/Document.h"
#include "core/HtmlText.h"
#include "core/KeywordFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A school program's line in CP866: Latin code, Cyrillic text, CR LF.
std::string Cp866Document(std::size_t bytes)
{
    const std::string line = "    cout << \"\x8f\xe0\xa8\xa2\xa5\xe2, \xac\xa8\xe0!\" << endl; // \xaa\xae\xac\xac\xa5\xad\xe2\xa0\xe0\xa8\xa9\r\n";
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

void OpenDocument50MB(benchmark::State& state)
{
    const std::string bytes = Cp866Document(50u << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(Routines::EditorTextFromFileBytes(bytes, "\n"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(OpenDocument50MB)->Unit(benchmark::kMillisecond);

void SaveDocument50MB(benchmark::State& state)
{
    const std::string text = Routines::EditorTextFromFileBytes(Cp866Document(50u << 20), "\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(Routines::FileBytesFromEditorText(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(SaveDocument50MB)->Unit(benchmark::kMillisecond);

void EscapeHtml100kLines(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "  if (a < b && c > \"d\") { cout << 'x'; } // Привет\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(Routines::EscapeHtml(text));
}
BENCHMARK(EscapeHtml100kLines)->Unit(benchmark::kMillisecond);

void SplitKeywords100k(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "keyword" + std::to_string(i) + "\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(Routines::SplitKeywordLines(text));
}
BENCHMARK(SplitKeywords100k)->Unit(benchmark::kMillisecond);

} // namespace
