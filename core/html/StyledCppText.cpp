#include "core/html/StyledCppText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace Routines {
namespace {

// Interleaves n text bytes with their n style bytes into out: sixteen at a
// time with SSE2 where there is SSE2 (every x86-64), else one by one.
void Interleave(char* out, const char* text, const char* styles, std::size_t n)
{
    std::size_t k = 0;
#if defined(__SSE2__) || defined(_M_X64)
    for (; k + 16 <= n; k += 16) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
        const __m128i st = _mm_loadu_si128(reinterpret_cast<const __m128i*>(styles + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(t, st));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + 16), _mm_unpackhi_epi8(t, st));
    }
#endif
    for (; k < n; ++k) {
        out[2 * k] = text[k];
        out[2 * k + 1] = styles[k];
    }
}

// Turns runs into styled pairs, a piece at a time: the styles of a piece
// are laid out first, then woven with its text.
class PieceWriter final : public CppRunSink {
public:
    PieceWriter(std::string_view text, const std::function<void(std::string_view)>& add, std::size_t pieceBytes)
        : text_(text)
        , add_(add)
        , pieceBytes_(std::min(std::max<std::size_t>(pieceBytes, 1), std::max<std::size_t>(text.size(), 1)))
    {
        piece_.resize(2 * pieceBytes_);
        // Room for the last eight-byte store of a run to run over.
        styles_.resize(pieceBytes_ + kFillStep);
    }

    void Runs(const CppStyleRun* runs, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t end = runs[i].end;
            const std::uint64_t pattern = runs[i].style * 0x0101010101010101ull;
            while (at_ < end) {
                const std::size_t take = std::min(pieceBytes_ - filled_, end - at_);
                // Whole words; what runs over is overwritten by the next run.
                char* fill = styles_.data() + filled_;
                for (std::size_t k = 0; k < take; k += kFillStep)
                    std::memcpy(fill + k, &pattern, kFillStep);
                filled_ += take;
                at_ += take;
                if (filled_ == pieceBytes_)
                    Hand();
            }
        }
    }

    void Finish()
    {
        if (filled_ != 0)
            Hand();
    }

private:
    static constexpr std::size_t kFillStep = 8;

    void Hand()
    {
        Interleave(piece_.data(), text_.data() + handed_, styles_.data(), filled_);
        add_(std::string_view(piece_.data(), 2 * filled_));
        handed_ += filled_;
        filled_ = 0;
    }

    std::string_view text_;
    const std::function<void(std::string_view)>& add_;
    std::size_t pieceBytes_;
    std::string piece_;
    std::string styles_;
    std::size_t filled_ = 0; // styles laid out for the piece
    std::size_t handed_ = 0; // text bytes in earlier pieces
    std::size_t at_ = 0;     // text bytes styled
};

// The six looks' styles in the order of their number in the record.
constexpr std::array<unsigned char, 6> kRecordedStyles = {CppLookStyle::Plain, CppLookStyle::Comment, CppLookStyle::Number,
                                                          CppLookStyle::ReservedWord, CppLookStyle::String,
                                                          CppLookStyle::Preprocessor};

struct RecordNumbers {
    std::array<unsigned char, 256> number{};
    constexpr RecordNumbers()
    {
        for (unsigned i = 0; i < kRecordedStyles.size(); ++i)
            number[kRecordedStyles[i]] = static_cast<unsigned char>(i);
    }
};

constexpr std::array<unsigned char, 256> kRecordNumber = RecordNumbers().number;

// Records each run as its length times 8 plus the number of its look, in
// 7-bit groups, least significant first, the high bit saying another group
// follows; then passes the runs on.
class RecordingSink final : public CppRunSink {
public:
    RecordingSink(CppRunSink& next, std::string& record)
        : next_(next)
        , record_(record)
    {
    }

    void Runs(const CppStyleRun* runs, std::size_t count) override
    {
        // At most ten bytes a run: room for the batch, then cut to what it took.
        std::size_t at = record_.size();
        record_.resize(at + 10 * count);
        char* out = record_.data();
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t value = (static_cast<std::uint64_t>(runs[i].end - end_) << 3) | kRecordNumber[runs[i].style];
            end_ = runs[i].end;
            while (value >= 0x80) {
                out[at++] = static_cast<char>(0x80 | (value & 0x7f));
                value >>= 7;
            }
            out[at++] = static_cast<char>(value);
        }
        record_.resize(at);
        next_.Runs(runs, count);
    }

private:
    CppRunSink& next_;
    std::string& record_;
    std::size_t end_ = 0;
};

void ReplayRuns(const std::string& record, CppRunSink& sink)
{
    std::array<CppStyleRun, 1024> runs{};
    std::size_t count = 0;
    std::size_t end = 0;
    std::uint64_t value = 0;
    int shift = 0;
    for (const char c : record) {
        const auto byte = static_cast<unsigned char>(c);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        shift += 7;
        if (byte & 0x80)
            continue;
        end += static_cast<std::size_t>(value >> 3);
        runs[count++] = CppStyleRun{end, kRecordedStyles[value & 7]};
        if (count == runs.size()) {
            sink.Runs(runs.data(), count);
            count = 0;
        }
        value = 0;
        shift = 0;
    }
    if (count != 0)
        sink.Runs(runs.data(), count);
}

} // namespace

StyledCppText::StyledCppText(std::size_t pieceBytes)
    : pieceBytes_(pieceBytes)
{
}

void StyledCppText::Read(std::string_view text, const std::function<void(std::string_view)>& add)
{
    if (text.empty())
        return;
    PieceWriter writer(text, add, pieceBytes_);
    if (recorded_) {
        ReplayRuns(record_, writer);
    } else {
        RecordingSink recorder(writer, record_);
        StyleCppText(text, recorder);
        recorded_ = true;
    }
    writer.Finish();
}

} // namespace Routines
