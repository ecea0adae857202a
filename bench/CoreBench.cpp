// How fast the core converts what the pupil opens and saves, beside iconv in
// the same process, the UTF-8 load rule beside the CP866 decoder, and how
// fast it writes the HTML page of styled text, on generated C++ sources
// (bench/generate-source.py) of 1, 10 and 50 MB with about a third of
// Cyrillic bytes.
//   see the README: build-bench/bench/zevra_core_bench

#include "core/text/CodePages.h"
#include "core/html/StyledCppText.h"
#include "core/document/Document.h"
#include "core/html/HtmlPage.h"
#include "core/html/HtmlText.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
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

// The same with a fresh output buffer each run, as a real open pays it: the
// system hands out and clears new pages as the conversion first writes them.
template <class Convert>
void RunOursFresh(benchmark::State& state, const std::string& input, Convert convert)
{
    for (auto _ : state) {
        std::string out;
        convert(out, input);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void RunIconvFresh(benchmark::State& state, const std::string& input, const char* to, const char* from)
{
    for (auto _ : state) {
        // Room enough for the worst case, as iconv needs, but only the pages
        // it writes are ever touched.
        std::unique_ptr<char[]> room(new char[input.size() * 3 + 16]);
        iconv_t cd = iconv_open(to, from);
        char* inPtr = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* outPtr = room.get();
        std::size_t outLeft = input.size() * 3 + 16;
        iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv_close(cd);
        benchmark::DoNotOptimize(outPtr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// This machine's memory traffic for the same bytes: memcpy of the decoded
// text's size from a warm buffer into a warm buffer, counted per input byte
// like the conversions (the decoded CP866 text is longer than its input).
void MemcpyDecodedCp866(benchmark::State& state)
{
    const std::string& input = Source(state.range(0), "cp866");
    std::string decoded;
    Routines::AppendDecodedCp866(decoded, input);
    std::string out(decoded.size(), '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), decoded.data(), decoded.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// DecodeCp866 makes its result as an open does: address space for the
// worst case, of which only the pages written are touched.
void DecodeCp866Fresh(benchmark::State& state)
{
    RunOursFresh(state, Source(state.range(0), "cp866"), [](std::string& out, const std::string& s) { out = Routines::DecodeCp866(s); });
}
void IconvDecodeCp866Fresh(benchmark::State& state)
{
    RunIconvFresh(state, Source(state.range(0), "cp866"), "UTF-8", "CP866");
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

// The text styled as the editor's C++ highlighter styles it, in the numbers
// of its styles and the looks of Zevra's colours: comments, strings,
// numbers, keywords and preprocessor lines in a look of their own,
// operators and identifiers like plain text; each byte followed by its style.
enum CppStyle : char { Plain = 0, Comment = 1, LineComment = 2, Number = 4, Keyword = 5, String = 6, Preprocessor = 9,
                       Operator = 10, Identifier = 11 };

Routines::HtmlStyleLooks CppLooks()
{
    Routines::HtmlStyleLooks looks{};
    looks[Comment] = {0xBEBEBE, false, true};
    looks[LineComment] = {0xBEBEBE, false, true};
    looks[Number] = {0xFF0000, false, false};
    looks[Keyword] = {0x0000FF, true, false};
    looks[String] = {0x008000, false, false};
    looks[Preprocessor] = {0x008000, true, false};
    return looks;
}

std::string StyledLikeCpp(const std::string& text)
{
    static const char* const kKeywords[] = {"int", "for", "if", "else", "return", "using", "namespace"};
    const auto word = [](char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)); };
    const auto past = [&text](std::size_t found, std::size_t length) {
        return found == std::string::npos ? text.size() : found + length;
    };
    std::string styles(text.size(), Plain);
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        std::size_t end = at + 1;
        char style = Plain;
        if (text.compare(at, 2, "//") == 0 || c == '#') {
            end = past(text.find_first_of("\r\n", at), 0);
            style = c == '#' ? Preprocessor : LineComment;
        } else if (text.compare(at, 2, "/*") == 0) {
            end = past(text.find("*/", at + 2), 2);
            style = Comment;
        } else if (c == '"') {
            end = past(text.find('"', at + 1), 1);
            style = String;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            style = Number;
        } else if (word(c)) {
            while (end < text.size() && word(text[end]))
                ++end;
            style = Identifier;
            for (const char* keyword : kKeywords)
                if (text.compare(at, end - at, keyword) == 0)
                    style = Keyword;
        } else if (std::strchr("(){}[];,.<>=+-*/%!&|", c) != nullptr) {
            style = Operator;
        }
        styles.replace(at, end - at, end - at, style);
        at = end;
    }
    std::string styled(2 * text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        styled[2 * i] = text[i];
        styled[2 * i + 1] = styles[i];
    }
    return styled;
}

const std::string& StyledSource(int megabytes)
{
    static std::map<int, std::string> styled;
    auto found = styled.find(megabytes);
    if (found == styled.end())
        found = styled.emplace(megabytes, StyledLikeCpp(Source(megabytes, "utf-8"))).first;
    return found->second;
}

// The page whole, in memory.
void HtmlPageWhole(benchmark::State& state)
{
    const std::string& styled = StyledSource(static_cast<int>(state.range(0)));
    const Routines::HtmlStyleLooks looks = CppLooks();
    for (auto _ : state)
        benchmark::DoNotOptimize(Routines::HtmlPage(Routines::HtmlPageSettings{}, styled, looks));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * styled.size() / 2));
}

// The page as the export writes it: the styled text read twice in pieces
// of 512 Ki characters, as the editor hands them, and the page going out
// piece by piece (here into a string kept from one run to the next).
void HtmlPageWritten(benchmark::State& state)
{
    const std::string& styled = StyledSource(static_cast<int>(state.range(0)));
    const Routines::HtmlStyleLooks looks = CppLooks();
    constexpr std::size_t kPiece = std::size_t{2} << 19;
    const auto read = [&styled](const Routines::HtmlPieceSink& add) {
        for (std::size_t at = 0; at < styled.size(); at += kPiece)
            add(std::string_view(styled).substr(at, kPiece));
    };
    std::string page;
    for (auto _ : state) {
        page.clear();
        Routines::WriteHtmlPage(Routines::HtmlPageSettings{}, looks, read, [&page](std::string_view piece) { page += piece; });
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * styled.size() / 2));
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
BENCHMARK(DecodeCp866Fresh) ZEVRA_SIZES;
BENCHMARK(IconvDecodeCp866Fresh) ZEVRA_SIZES;
BENCHMARK(MemcpyDecodedCp866) ZEVRA_SIZES;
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
BENCHMARK(HtmlPageWhole)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlPageWritten)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
