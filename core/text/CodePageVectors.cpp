#include "core/text/CodePageVectors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define ZEVRA_CODE_PAGE_VECTORS 1
#include <immintrin.h>
#endif

namespace Routines::CodePageVectors {

ChainedTable MakeChainedTable(const std::uint8_t (&bytes)[128])
{
    ChainedTable table{};
    for (std::size_t row = 0; row < 8; ++row) {
        for (std::size_t i = 0; i < 16; ++i) {
            const std::uint8_t before = row == 0 ? 0 : bytes[16 * (row - 1) + i];
            table.rows[row][i] = static_cast<std::uint8_t>(bytes[16 * row + i] ^ before);
        }
    }
    return table;
}

DecodeTables MakeDecodeTables(const std::uint8_t (&lead)[128], const std::uint8_t (&continuation)[128])
{
    DecodeTables tables{MakeChainedTable(lead), MakeChainedTable(continuation), {}, {}};
    for (std::size_t row = 0; row < 8; ++row) {
        const std::size_t first = 16 * row;
        bool regular = lead[first] != 0;
        for (std::size_t i = 1; i < 16; ++i)
            regular = regular && lead[first + i] == lead[first] && continuation[first + i] == continuation[first] + i;
        if (regular) {
            tables.rowLead[8 + row] = lead[first];
            tables.rowStep[8 + row] = static_cast<std::uint8_t>(continuation[first] - (0x80 + first));
        }
    }
    return tables;
}

EncodeTables MakeEncodeTables(const std::uint8_t (&bytes)[128])
{
    EncodeTables tables{MakeChainedTable(bytes), {}, {}};
    for (std::size_t row = 0; row < 16; ++row)
        tables.rowIrregular[row] = 0xFF;
    for (std::size_t row = 0; row < 8; ++row) {
        const std::size_t first = 16 * row;
        bool regular = true;
        for (std::size_t i = 1; i < 16; ++i)
            regular = regular && bytes[first + i] == static_cast<std::uint8_t>(bytes[first] + i);
        if (regular) {
            tables.rowIrregular[row] = 0;
            tables.rowStep[row] = static_cast<std::uint8_t>(bytes[first] - first);
        }
    }
    return tables;
}

namespace {

std::atomic<Level> limit{Level::Avx2};

#ifdef ZEVRA_CODE_PAGE_VECTORS

Level ProcessorLevel()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return Level::Avx2;
    if (__builtin_cpu_supports("ssse3"))
        return Level::Ssse3;
    return Level::ByteWise;
}

// A byte shuffle for every set of eight bits, and how many bits each set
// holds.
struct ShuffleTable {
    alignas(16) std::array<std::array<std::uint8_t, 16>, 256> shuffles;
    std::array<std::uint8_t, 256> counts;
};

// For every set of two-byte forms among eight decoded bytes (bit i: byte i
// has one), the shuffle that takes the interleaved first and continuation
// bytes [f0 c0 f1 c1 .. f7 c7] to the output: each first byte (an ASCII
// byte is its own), and the continuation only where the form has one.
constexpr ShuffleTable MakeExpansions()
{
    ShuffleTable t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned out = 0;
        for (unsigned i = 0; i < 8; ++i) {
            t.shuffles[mask][out++] = static_cast<std::uint8_t>(2 * i);
            if (mask >> i & 1)
                t.shuffles[mask][out++] = static_cast<std::uint8_t>(2 * i + 1);
        }
        while (out < 16)
            t.shuffles[mask][out++] = 0x80;
        t.counts[mask] = static_cast<std::uint8_t>(__builtin_popcount(mask));
    }
    return t;
}

// For every set of kept bytes among eight (bit i: byte i stays), the shuffle
// that moves them together to the front.
constexpr ShuffleTable MakeCompressions()
{
    ShuffleTable t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned out = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (mask >> i & 1)
                t.shuffles[mask][out++] = static_cast<std::uint8_t>(i);
        }
        while (out < 16)
            t.shuffles[mask][out++] = 0x80;
        t.counts[mask] = static_cast<std::uint8_t>(__builtin_popcount(mask));
    }
    return t;
}

constexpr ShuffleTable kExpansions = MakeExpansions();
constexpr ShuffleTable kCompressions = MakeCompressions();

// Bit i of a block's bits stands for its byte i.
using Bits = std::uint64_t;

inline Bits Below(unsigned n)
{
    return (Bits{1} << n) - 1;
}

// For the bytes before a block's stop, which is rare beside the blocks.
inline unsigned CountBits(Bits bits)
{
    bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<unsigned>((bits * 0x0101010101010101ULL) >> 56);
}

// The line breaks at which a block stops to write eol in their place (an
// eol other than LF and CR LF, which the blocks write themselves), and the
// CRs among them that begin a CR LF pair. crs, lfs: the CR and LF bytes;
// lfNext: the bytes followed by an LF (the last one's lies beyond the block).
struct BreakStops {
    Bits stops = 0;
    Bits pairs = 0;
};

inline BreakStops FindBreaks(Bits crs, Bits lfs, Bits lfNext)
{
    return {crs | lfs, crs & lfNext};
}

// What is left at a block's stop n, the bytes before it written: a break is
// written as eol and passed, and the blocks go on (true); any other byte is
// left to the byte-wise converter.
inline bool PassStop(const char*& p, char*& q, unsigned n, const BreakStops& found, const BlockBreaks& breaks)
{
    if ((found.stops >> n & 1) == 0) {
        p += n;
        return false;
    }
    std::memcpy(q, breaks.eol, sizeof breaks.eol);
    q += breaks.eolSize;
    p += n + 1 + (found.pairs >> n & 1);
    return true;
}

// Where the blocks are, and what a block leaves to the next.
struct Place {
    const char* p;
    char* q;
    Bits leadBefore = 0; // encoding: the block begins with the continuation of the last block's lead
    Bits crBefore = 0;   // KeepCrLf: the block begins with the LF of a CR LF pair, its CR the last block's
};

// Past what the last block took beyond itself: the continuation of its
// last lead, or the LF of its last CR, written here.
inline void Finish(Place& at)
{
    at.p += at.leadBefore;
    if (at.crBefore != 0) {
        *at.q++ = '\n';
        ++at.p;
    }
}

// How far ahead of the blocks the text is asked into the cache: a group
// of blocks takes a cache line, and a text far larger than the cache
// otherwise keeps them waiting for memory.
constexpr std::uintptr_t kPrefetch = 1024;

// Asks the cache for the text ahead of a group of blocks at p, and for two
// lines of output room `ahead` bytes beyond q, where the group writes: the
// room that the caller zero-fills for the next piece, which zero-filling
// then finds in the cache instead of waiting for memory line by line. (An
// address beyond the text or the room is a hint only, never read.)
inline void AskCache(const char* p, const char* q, std::uintptr_t ahead)
{
    const auto text = reinterpret_cast<std::uintptr_t>(p) + kPrefetch;
    const auto room = reinterpret_cast<std::uintptr_t>(q) + ahead;
    _mm_prefetch(reinterpret_cast<const char*>(text), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(room), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(room + 64), _MM_HINT_T0);
}

// A group of blocks goes without a look at the piece's end in between:
// each block reads at most its width and one byte more, and moves on by at
// most as much.
constexpr std::ptrdiff_t GroupReach(unsigned blocks, unsigned width)
{
    return blocks * (width + 1) + 1;
}

// Where eol is LF (kMode Cr) or CR LF (KeepCrLf), the blocks write the
// breaks themselves: whether a block has a break to rewrite (a CR; a lone CR
// or LF), and whether the next block begins with the LF of a CR LF pair.
// crs, lfs: the CR and LF bytes; lfNext: the bytes followed by an LF;
// crBefore: the block begins with the LF of a CR LF pair.
struct Rewrites {
    Bits changed = 0;
    Bits carried = 0;
};

template <BreakMode kMode, unsigned kWidth>
inline Rewrites FindRewrites(Bits crs, Bits lfs, Bits lfNext, Bits crBefore)
{
    if constexpr (kMode == BreakMode::Cr) {
        (void)lfs, (void)lfNext, (void)crBefore;
        return {crs, 0};
    } else {
        return {(crs & ~lfNext) | (lfs & ~((crs << 1) | crBefore)), (crs & lfNext) >> (kWidth - 1)};
    }
}

// ---- SSSE3: sixteen bytes a block ----

#define ZEVRA_SSSE3 __attribute__((target("ssse3"), always_inline)) inline

ZEVRA_SSSE3 __m128i Load(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

ZEVRA_SSSE3 void Store(void* p, __m128i v)
{
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

ZEVRA_SSSE3 Bits Mask(__m128i v)
{
    return static_cast<unsigned>(_mm_movemask_epi8(v));
}

ZEVRA_SSSE3 Bits Equal(__m128i v, char c)
{
    return Mask(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
}

ZEVRA_SSSE3 __m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// The entry of every byte of index (each 0..127) in table; one row after
// the other, an index below the row's start turns negative and the shuffle
// gives 0 for it.
ZEVRA_SSSE3 __m128i Look(const ChainedTable& table, __m128i index)
{
    __m128i found = _mm_shuffle_epi8(Load(table.rows[0]), index);
    for (int row = 1; row < 8; ++row) {
        index = _mm_sub_epi8(index, _mm_set1_epi8(16));
        found = _mm_xor_si128(found, _mm_shuffle_epi8(Load(table.rows[row]), index));
    }
    return found;
}

// The CR and LF bytes of v, all bits set.
ZEVRA_SSSE3 __m128i Breaks(__m128i v)
{
    return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
}

// Whether the 64 bytes at p are ASCII without a break to rewrite: copied at
// once, so that plain ASCII lines go at the speed of memory.
template <BreakMode kMode>
ZEVRA_SSSE3 bool CopyPlain(Place& at)
{
    const __m128i a = Load(at.p);
    const __m128i b = Load(at.p + 16);
    const __m128i c = Load(at.p + 32);
    const __m128i d = Load(at.p + 48);
    __m128i odd = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    if constexpr (kMode != BreakMode::Kept)
        odd = _mm_or_si128(odd, _mm_or_si128(_mm_or_si128(Breaks(a), Breaks(b)), _mm_or_si128(Breaks(c), Breaks(d))));
    if (_mm_movemask_epi8(odd) != 0)
        return false;
    Store(at.q, a);
    Store(at.q + 16, b);
    Store(at.q + 32, c);
    Store(at.q + 48, d);
    at.p += 64;
    at.q += 64;
    return true;
}

// The line breaks of the bytes v (next: the same one byte further on)
// rewritten in the bytes a block writes: firsts and seconds are each byte's
// first and second byte out, keepFirst and keepSecond (all bits or none)
// whether they are written.
template <BreakMode kMode>
ZEVRA_SSSE3 void RewriteBreaks(__m128i v, __m128i next, Bits crBefore, __m128i& firsts, __m128i& seconds,
                                   __m128i& keepFirst, __m128i& keepSecond)
{
    const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
    const __m128i lfNext = _mm_cmpeq_epi8(next, _mm_set1_epi8('\n'));
    if constexpr (kMode == BreakMode::Cr) {
        // Every CR becomes LF, and before an LF nothing.
        firsts = Select(cr, _mm_set1_epi8('\n'), firsts);
        keepFirst = _mm_andnot_si128(_mm_and_si128(cr, lfNext), keepFirst);
        (void)crBefore, (void)seconds, (void)keepSecond;
    } else {
        // A lone CR or LF becomes CR LF; a CR LF stays.
        const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
        const __m128i crAhead = _mm_alignr_epi8(cr, _mm_set1_epi8(static_cast<char>(0 - crBefore)), 15);
        const __m128i loneLf = _mm_andnot_si128(crAhead, lf);
        const __m128i lone = _mm_or_si128(_mm_andnot_si128(lfNext, cr), loneLf);
        firsts = Select(loneLf, _mm_set1_epi8('\r'), firsts);
        seconds = Select(lone, _mm_set1_epi8('\n'), seconds);
        keepSecond = _mm_or_si128(keepSecond, lone);
    }
}

// Writes the kept first and second bytes of sixteen bytes in their order.
// Returns how many; kept: which were (two bits a byte).
ZEVRA_SSSE3 unsigned StorePairs(char* q, __m128i firsts, __m128i seconds, __m128i keepFirst, __m128i keepSecond,
                                Bits& kept)
{
    const __m128i low = _mm_unpacklo_epi8(firsts, seconds);
    const __m128i high = _mm_unpackhi_epi8(firsts, seconds);
    kept = Mask(_mm_unpacklo_epi8(keepFirst, keepSecond)) | Mask(_mm_unpackhi_epi8(keepFirst, keepSecond)) << 16;
    const auto g0 = static_cast<unsigned>(kept & 0xFF);
    const auto g1 = static_cast<unsigned>(kept >> 8 & 0xFF);
    const auto g2 = static_cast<unsigned>(kept >> 16 & 0xFF);
    const auto g3 = static_cast<unsigned>(kept >> 24);
    unsigned n = 0;
    Store(q, _mm_shuffle_epi8(low, Load(kCompressions.shuffles[g0].data())));
    n += kCompressions.counts[g0];
    Store(q + n, _mm_shuffle_epi8(_mm_srli_si128(low, 8), Load(kCompressions.shuffles[g1].data())));
    n += kCompressions.counts[g1];
    Store(q + n, _mm_shuffle_epi8(high, Load(kCompressions.shuffles[g2].data())));
    n += kCompressions.counts[g2];
    Store(q + n, _mm_shuffle_epi8(_mm_srli_si128(high, 8), Load(kCompressions.shuffles[g3].data())));
    return n + kCompressions.counts[g3];
}

// Decodes the block at at.p: the whole block, or its bytes up to the first
// one it cannot take. Every block goes the same way, ASCII or not, so that
// a text of mixed lines costs no mispredicted branch a block. Returns
// whether the blocks go on.
template <BreakMode kMode>
ZEVRA_SSSE3 bool DecodeBlock(Place& at, const DecodeTables& tables, const BlockBreaks& breaks)
{
    const __m128i v = Load(at.p);
    const Bits high = Mask(v); // the bytes beyond ASCII
    const __m128i row = _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
    __m128i lead = _mm_shuffle_epi8(Load(tables.rowLead), row);
    __m128i continuation = _mm_add_epi8(v, _mm_shuffle_epi8(Load(tables.rowStep), row));
    Bits stops = 0;
    if ((high & Mask(_mm_cmpeq_epi8(lead, _mm_setzero_si128()))) != 0) {
        // Each byte's form by its place among 0x80..0xFF; a byte whose
        // form is longer (lead 0) ends the block.
        const __m128i index = _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0x80)));
        lead = Look(tables.lead, index);
        continuation = Look(tables.continuation, index);
        stops = high & Mask(_mm_cmpeq_epi8(lead, _mm_setzero_si128()));
    }
    // An ASCII byte is its own first byte and has no continuation.
    const __m128i beyondAscii = _mm_cmpgt_epi8(_mm_setzero_si128(), v);
    __m128i firsts = Select(beyondAscii, lead, v);
    Rewrites rewrites;
    if constexpr (kMode == BreakMode::Cr || kMode == BreakMode::KeepCrLf) {
        // A block with a break to rewrite writes each byte's first and
        // second byte apart; any other block as the plain blocks do.
        const __m128i next = Load(at.p + 1);
        rewrites = FindRewrites<kMode, 16>(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'), at.crBefore);
        if (rewrites.changed != 0) {
            __m128i rewrittenFirsts = firsts;
            __m128i seconds = continuation;
            __m128i keepFirst = _mm_set1_epi8(-1);
            __m128i keepSecond = beyondAscii;
            RewriteBreaks<kMode>(v, next, at.crBefore, rewrittenFirsts, seconds, keepFirst, keepSecond);
            Bits kept;
            const unsigned written = StorePairs(at.q, rewrittenFirsts, seconds, keepFirst, keepSecond, kept);
            if (stops == 0) [[likely]] {
                at.q += written;
                at.p += 16;
                at.crBefore = rewrites.carried;
                return true;
            }
            const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
            at.q += CountBits(kept & Below(2 * n));
            at.p += n;
            at.crBefore = 0;
            return false;
        }
    }
    BreakStops found;
    if constexpr (kMode == BreakMode::All) {
        found = FindBreaks(Equal(v, '\r'), Equal(v, '\n'), Equal(Load(at.p + 1), '\n'));
        stops |= found.stops;
    }
    const auto low8 = static_cast<unsigned>(high & 0xFF);
    const auto high8 = static_cast<unsigned>(high >> 8);
    Store(at.q, _mm_shuffle_epi8(_mm_unpacklo_epi8(firsts, continuation), Load(kExpansions.shuffles[low8].data())));
    Store(at.q + 8 + kExpansions.counts[low8],
          _mm_shuffle_epi8(_mm_unpackhi_epi8(firsts, continuation), Load(kExpansions.shuffles[high8].data())));
    // The next block's place known without waiting for this one's bytes.
    if (stops == 0) [[likely]] {
        at.q += 16 + kExpansions.counts[low8] + kExpansions.counts[high8];
        at.p += 16;
        at.crBefore = rewrites.carried;
        return true;
    }
    const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
    at.q += n + CountBits(high & Below(n));
    at.crBefore = 0;
    return PassStop(at.p, at.q, n, found, breaks);
}

// Encodes the block at at.p. A character whose lead is the block's last
// byte is taken by the block with its continuation, the first byte of the
// next block: every block begins sixteen bytes after the one before.
template <BreakMode kMode>
ZEVRA_SSSE3 bool EncodeBlock(Place& at, const EncodeTables& tables, const BlockBreaks& breaks)
{
    const __m128i v = Load(at.p);
    const __m128i next = Load(at.p + 1);
    const Bits high = Mask(v);
    const __m128i top2 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i continuationTop = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i continuationBytes = _mm_cmpeq_epi8(_mm_and_si128(v, top2), continuationTop);
    const Bits continuations = Mask(continuationBytes);
    const Bits continued = Mask(_mm_cmpeq_epi8(_mm_and_si128(next, top2), continuationTop));
    const __m128i leadBytes =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))), _mm_set1_epi8(static_cast<char>(0xD0)));
    const Bits leads = Mask(leadBytes);
    // A byte beyond ASCII that is neither, a continuation without its lead,
    // a lead without its continuation: the first of them ends the block,
    // which then holds whole characters only.
    const Bits ledBy = ((leads << 1) | at.leadBefore) & 0xFFFF;
    Bits stops = (high & ~(leads | continuations)) | (continuations & ~ledBy) | (leads & ~continued);
    // The index of a character U+0400 + i is i: bit 0 of its lead and the
    // six bits of its continuation.
    const __m128i index = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi8(1)), 6),
                                       _mm_and_si128(next, _mm_set1_epi8(0x3F)));
    const __m128i row = _mm_and_si128(_mm_srli_epi16(index, 4), _mm_set1_epi8(0x0F));
    __m128i bytes = _mm_add_epi8(index, _mm_shuffle_epi8(Load(tables.rowStep), row));
    if ((leads & continued & Mask(_mm_shuffle_epi8(Load(tables.rowIrregular), row))) != 0)
        bytes = Look(tables.bytes, index);
    __m128i firsts = Select(leadBytes, bytes, v);
    // Every byte but the continuations is written.
    __m128i keep = _mm_cmpeq_epi8(continuationBytes, _mm_setzero_si128());
    Rewrites rewrites;
    BreakStops found;
    if constexpr (kMode == BreakMode::KeepCrLf) {
        // A lone break becomes two bytes: such a block writes each byte's
        // first and second byte apart.
        rewrites = FindRewrites<kMode, 16>(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'), at.crBefore);
        if (rewrites.changed != 0) {
            __m128i rewrittenFirsts = firsts;
            __m128i seconds = _mm_setzero_si128();
            __m128i keepFirst = keep;
            __m128i keepSecond = _mm_setzero_si128();
            RewriteBreaks<kMode>(v, next, at.crBefore, rewrittenFirsts, seconds, keepFirst, keepSecond);
            Bits kept;
            const unsigned written = StorePairs(at.q, rewrittenFirsts, seconds, keepFirst, keepSecond, kept);
            if (stops == 0) [[likely]] {
                at.q += written;
                at.p += 16;
                at.leadBefore = leads >> 15;
                at.crBefore = rewrites.carried;
                return true;
            }
            const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
            at.q += CountBits(kept & Below(2 * n));
            at.p += n;
            at.leadBefore = 0;
            at.crBefore = 0;
            return false;
        }
    } else if constexpr (kMode == BreakMode::Cr) {
        __m128i unused = _mm_setzero_si128();
        RewriteBreaks<kMode>(v, next, 0, firsts, unused, keep, unused);
    } else if constexpr (kMode == BreakMode::All) {
        found = FindBreaks(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'));
        stops |= found.stops;
    }
    const Bits kept = Mask(keep);
    const auto low8 = static_cast<unsigned>(kept & 0xFF);
    const auto high8 = static_cast<unsigned>(kept >> 8);
    Store(at.q, _mm_shuffle_epi8(firsts, Load(kCompressions.shuffles[low8].data())));
    Store(at.q + kCompressions.counts[low8],
          _mm_shuffle_epi8(_mm_srli_si128(firsts, 8), Load(kCompressions.shuffles[high8].data())));
    if (stops == 0) [[likely]] {
        at.q += kCompressions.counts[low8] + kCompressions.counts[high8];
        at.p += 16;
        at.leadBefore = leads >> 15;
        at.crBefore = rewrites.carried;
        return true;
    }
    const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
    at.q += CountBits(kept & Below(n));
    at.leadBefore = 0;
    at.crBefore = 0;
    return PassStop(at.p, at.q, n, found, breaks);
}

#undef ZEVRA_SSSE3

template <BreakMode kMode>
__attribute__((target("ssse3"))) char* DecodeSsse3(char* to, const char*& from, const char* pieceEnd,
                                                   const DecodeTables& tables, const BlockBreaks& breaks,
                                                   std::uintptr_t ahead)
{
    Place at{from, to};
    for (;;) {
        if (pieceEnd - at.p >= GroupReach(4, 16)) {
            AskCache(at.p, at.q, ahead);
            if (CopyPlain<kMode>(at))
                continue;
            if (!DecodeBlock<kMode>(at, tables, breaks) || !DecodeBlock<kMode>(at, tables, breaks) ||
                !DecodeBlock<kMode>(at, tables, breaks) || !DecodeBlock<kMode>(at, tables, breaks))
                break;
        } else if (pieceEnd - at.p < 17 || !DecodeBlock<kMode>(at, tables, breaks)) {
            break;
        }
    }
    Finish(at);
    from = at.p;
    return at.q;
}

template <BreakMode kMode>
__attribute__((target("ssse3"))) char* EncodeSsse3(char* to, const char*& from, const char* pieceEnd,
                                                   const EncodeTables& tables, const BlockBreaks& breaks,
                                                   std::uintptr_t ahead)
{
    Place at{from, to};
    for (;;) {
        if (pieceEnd - at.p >= GroupReach(4, 16)) {
            AskCache(at.p, at.q, ahead);
            if (CopyPlain<kMode>(at))
                continue;
            if (!EncodeBlock<kMode>(at, tables, breaks) || !EncodeBlock<kMode>(at, tables, breaks) ||
                !EncodeBlock<kMode>(at, tables, breaks) || !EncodeBlock<kMode>(at, tables, breaks))
                break;
        } else if (pieceEnd - at.p < 17 || !EncodeBlock<kMode>(at, tables, breaks)) {
            break;
        }
    }
    Finish(at);
    from = at.p;
    return at.q;
}

// ---- AVX2: thirty-two bytes a block, the same steps ----

#define ZEVRA_AVX2 __attribute__((target("avx2"), always_inline)) inline

ZEVRA_AVX2 __m256i Load32(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

ZEVRA_AVX2 __m256i Broadcast(const std::uint8_t (&row)[16])
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}

// Two sixteen-byte shuffles, the first for the low half.
ZEVRA_AVX2 __m256i Pair(const std::array<std::uint8_t, 16>& low, const std::array<std::uint8_t, 16>& high)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low.data()))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(high.data())), 1);
}

ZEVRA_AVX2 Bits Mask(__m256i v)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

ZEVRA_AVX2 Bits Equal(__m256i v, char c)
{
    return Mask(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)));
}

ZEVRA_AVX2 __m256i Look(const ChainedTable& table, __m256i index)
{
    __m256i found = _mm256_shuffle_epi8(Broadcast(table.rows[0]), index);
    for (int row = 1; row < 8; ++row) {
        index = _mm256_sub_epi8(index, _mm256_set1_epi8(16));
        found = _mm256_xor_si256(found, _mm256_shuffle_epi8(Broadcast(table.rows[row]), index));
    }
    return found;
}

// The four quarters of a block's output one after the other: the low
// halves of a and b, then their high halves, each sixteen bytes of which
// the first first, second, third (and the last's own) count.
ZEVRA_AVX2 void StoreQuarters(char* q, __m256i a, __m256i b, unsigned first, unsigned second, unsigned third)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm256_castsi256_si128(a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + first), _mm256_castsi256_si128(b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + first + second), _mm256_extracti128_si256(a, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + first + second + third), _mm256_extracti128_si256(b, 1));
}

template <BreakMode kMode>
ZEVRA_AVX2 bool CopyPlain32(Place& at)
{
    const __m256i a = Load32(at.p);
    const __m256i b = Load32(at.p + 32);
    __m256i odd = _mm256_or_si256(a, b);
    if constexpr (kMode != BreakMode::Kept) {
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lf = _mm256_set1_epi8('\n');
        odd = _mm256_or_si256(odd, _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(a, lf)),
                                                   _mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, lf))));
    }
    if (_mm256_movemask_epi8(odd) != 0)
        return false;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at.q), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at.q + 32), b);
    at.p += 64;
    at.q += 64;
    return true;
}

template <BreakMode kMode>
ZEVRA_AVX2 void RewriteBreaks(__m256i v, __m256i next, Bits crBefore, __m256i& firsts, __m256i& seconds,
                              __m256i& keepFirst, __m256i& keepSecond)
{
    const __m256i cr = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'));
    const __m256i lfNext = _mm256_cmpeq_epi8(next, _mm256_set1_epi8('\n'));
    if constexpr (kMode == BreakMode::Cr) {
        firsts = _mm256_blendv_epi8(firsts, _mm256_set1_epi8('\n'), cr);
        keepFirst = _mm256_andnot_si256(_mm256_and_si256(cr, lfNext), keepFirst);
        (void)crBefore, (void)seconds, (void)keepSecond;
    } else {
        const __m256i lf = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
        // The CRs one byte further on: the last block's last one first.
        const __m256i before = _mm256_set1_epi8(static_cast<char>(0 - crBefore));
        const __m256i crAhead = _mm256_alignr_epi8(cr, _mm256_permute2x128_si256(before, cr, 0x21), 15);
        const __m256i loneLf = _mm256_andnot_si256(crAhead, lf);
        const __m256i lone = _mm256_or_si256(_mm256_andnot_si256(lfNext, cr), loneLf);
        firsts = _mm256_blendv_epi8(firsts, _mm256_set1_epi8('\r'), loneLf);
        seconds = _mm256_blendv_epi8(seconds, _mm256_set1_epi8('\n'), lone);
        keepSecond = _mm256_or_si256(keepSecond, lone);
    }
}

// The kept first and second bytes of thirty-two bytes in their order; the
// unpacked halves hold bytes 0..7 and 16..23 (low), 8..15 and 24..31 (high).
ZEVRA_AVX2 unsigned StorePairs(char* q, __m256i firsts, __m256i seconds, __m256i keepFirst, __m256i keepSecond,
                               Bits& kept)
{
    const __m256i low = _mm256_unpacklo_epi8(firsts, seconds);
    const __m256i high = _mm256_unpackhi_epi8(firsts, seconds);
    const Bits keptLow = Mask(_mm256_unpacklo_epi8(keepFirst, keepSecond));
    const Bits keptHigh = Mask(_mm256_unpackhi_epi8(keepFirst, keepSecond));
    kept = (keptLow & 0xFFFF) | (keptHigh & 0xFFFF) << 16 | (keptLow >> 16) << 32 | (keptHigh >> 16) << 48;
    unsigned g[8];
    for (int i = 0; i < 8; ++i)
        g[i] = static_cast<unsigned>(kept >> (8 * i) & 0xFF);
    const __m256i a = _mm256_shuffle_epi8(low, Pair(kCompressions.shuffles[g[0]], kCompressions.shuffles[g[4]]));
    const __m256i b = _mm256_shuffle_epi8(_mm256_srli_si256(low, 8), Pair(kCompressions.shuffles[g[1]], kCompressions.shuffles[g[5]]));
    const __m256i c = _mm256_shuffle_epi8(high, Pair(kCompressions.shuffles[g[2]], kCompressions.shuffles[g[6]]));
    const __m256i d = _mm256_shuffle_epi8(_mm256_srli_si256(high, 8), Pair(kCompressions.shuffles[g[3]], kCompressions.shuffles[g[7]]));
    const __m128i parts[8] = {_mm256_castsi256_si128(a),      _mm256_castsi256_si128(b),
                              _mm256_castsi256_si128(c),      _mm256_castsi256_si128(d),
                              _mm256_extracti128_si256(a, 1), _mm256_extracti128_si256(b, 1),
                              _mm256_extracti128_si256(c, 1), _mm256_extracti128_si256(d, 1)};
    unsigned n = 0;
    for (int i = 0; i < 8; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + n), parts[i]);
        n += kCompressions.counts[g[i]];
    }
    return n;
}

template <BreakMode kMode>
ZEVRA_AVX2 bool DecodeBlock32(Place& at, const DecodeTables& tables, const BlockBreaks& breaks)
{
    const __m256i v = Load32(at.p);
    const Bits high = Mask(v);
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
    __m256i lead = _mm256_shuffle_epi8(Broadcast(tables.rowLead), row);
    __m256i continuation = _mm256_add_epi8(v, _mm256_shuffle_epi8(Broadcast(tables.rowStep), row));
    Bits stops = 0;
    if ((high & Mask(_mm256_cmpeq_epi8(lead, _mm256_setzero_si256()))) != 0) {
        const __m256i index = _mm256_xor_si256(v, _mm256_set1_epi8(static_cast<char>(0x80)));
        lead = Look(tables.lead, index);
        continuation = Look(tables.continuation, index);
        stops = high & Mask(_mm256_cmpeq_epi8(lead, _mm256_setzero_si256()));
    }
    __m256i firsts = _mm256_blendv_epi8(v, lead, v); // the lead where the byte's top bit is set
    Rewrites rewrites;
    if constexpr (kMode == BreakMode::Cr || kMode == BreakMode::KeepCrLf) {
        const __m256i next = Load32(at.p + 1);
        rewrites = FindRewrites<kMode, 32>(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'), at.crBefore);
        if (rewrites.changed != 0) {
            __m256i rewrittenFirsts = firsts;
            __m256i seconds = continuation;
            __m256i keepFirst = _mm256_set1_epi8(-1);
            __m256i keepSecond = _mm256_cmpgt_epi8(_mm256_setzero_si256(), v);
            RewriteBreaks<kMode>(v, next, at.crBefore, rewrittenFirsts, seconds, keepFirst, keepSecond);
            Bits kept;
            const unsigned written = StorePairs(at.q, rewrittenFirsts, seconds, keepFirst, keepSecond, kept);
            if (stops == 0) [[likely]] {
                at.q += written;
                at.p += 32;
                at.crBefore = rewrites.carried;
                return true;
            }
            const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
            at.q += CountBits(kept & Below(2 * n));
            at.p += n;
            at.crBefore = 0;
            return false;
        }
    }
    BreakStops found;
    if constexpr (kMode == BreakMode::All) {
        found = FindBreaks(Equal(v, '\r'), Equal(v, '\n'), Equal(Load32(at.p + 1), '\n'));
        stops |= found.stops;
    }
    const auto m0 = static_cast<unsigned>(high & 0xFF);
    const auto m1 = static_cast<unsigned>(high >> 8 & 0xFF);
    const auto m2 = static_cast<unsigned>(high >> 16 & 0xFF);
    const auto m3 = static_cast<unsigned>(high >> 24);
    const __m256i a = _mm256_shuffle_epi8(_mm256_unpacklo_epi8(firsts, continuation),
                                          Pair(kExpansions.shuffles[m0], kExpansions.shuffles[m2]));
    const __m256i b = _mm256_shuffle_epi8(_mm256_unpackhi_epi8(firsts, continuation),
                                          Pair(kExpansions.shuffles[m1], kExpansions.shuffles[m3]));
    StoreQuarters(at.q, a, b, 8u + kExpansions.counts[m0], 8u + kExpansions.counts[m1], 8u + kExpansions.counts[m2]);
    if (stops == 0) [[likely]] {
        at.q += 32 + kExpansions.counts[m0] + kExpansions.counts[m1] + kExpansions.counts[m2] + kExpansions.counts[m3];
        at.p += 32;
        at.crBefore = rewrites.carried;
        return true;
    }
    const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
    at.q += n + CountBits(high & Below(n));
    at.crBefore = 0;
    return PassStop(at.p, at.q, n, found, breaks);
}

template <BreakMode kMode>
ZEVRA_AVX2 bool EncodeBlock32(Place& at, const EncodeTables& tables, const BlockBreaks& breaks)
{
    const __m256i v = Load32(at.p);
    const __m256i next = Load32(at.p + 1);
    const Bits high = Mask(v);
    const __m256i top2 = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i continuationTop = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i continuationBytes = _mm256_cmpeq_epi8(_mm256_and_si256(v, top2), continuationTop);
    const Bits continuations = Mask(continuationBytes);
    const Bits continued = Mask(_mm256_cmpeq_epi8(_mm256_and_si256(next, top2), continuationTop));
    const __m256i leadBytes = _mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(static_cast<char>(0xFE))),
                                                _mm256_set1_epi8(static_cast<char>(0xD0)));
    const Bits leads = Mask(leadBytes);
    const Bits ledBy = ((leads << 1) | at.leadBefore) & 0xFFFFFFFF;
    Bits stops = (high & ~(leads | continuations)) | (continuations & ~ledBy) | (leads & ~continued);
    const __m256i index = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(v, _mm256_set1_epi8(1)), 6),
                                          _mm256_and_si256(next, _mm256_set1_epi8(0x3F)));
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(index, 4), _mm256_set1_epi8(0x0F));
    __m256i bytes = _mm256_add_epi8(index, _mm256_shuffle_epi8(Broadcast(tables.rowStep), row));
    if ((leads & continued & Mask(_mm256_shuffle_epi8(Broadcast(tables.rowIrregular), row))) != 0)
        bytes = Look(tables.bytes, index);
    __m256i firsts = _mm256_blendv_epi8(v, bytes, leadBytes);
    __m256i keep = _mm256_cmpeq_epi8(continuationBytes, _mm256_setzero_si256());
    Rewrites rewrites;
    BreakStops found;
    if constexpr (kMode == BreakMode::KeepCrLf) {
        rewrites = FindRewrites<kMode, 32>(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'), at.crBefore);
        if (rewrites.changed != 0) {
            __m256i rewrittenFirsts = firsts;
            __m256i seconds = _mm256_setzero_si256();
            __m256i keepFirst = keep;
            __m256i keepSecond = _mm256_setzero_si256();
            RewriteBreaks<kMode>(v, next, at.crBefore, rewrittenFirsts, seconds, keepFirst, keepSecond);
            Bits kept;
            const unsigned written = StorePairs(at.q, rewrittenFirsts, seconds, keepFirst, keepSecond, kept);
            if (stops == 0) [[likely]] {
                at.q += written;
                at.p += 32;
                at.leadBefore = leads >> 31;
                at.crBefore = rewrites.carried;
                return true;
            }
            const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
            at.q += CountBits(kept & Below(2 * n));
            at.p += n;
            at.leadBefore = 0;
            at.crBefore = 0;
            return false;
        }
    } else if constexpr (kMode == BreakMode::Cr) {
        __m256i unused = _mm256_setzero_si256();
        RewriteBreaks<kMode>(v, next, 0, firsts, unused, keep, unused);
    } else if constexpr (kMode == BreakMode::All) {
        found = FindBreaks(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'));
        stops |= found.stops;
    }
    const Bits kept = Mask(keep);
    const auto k0 = static_cast<unsigned>(kept & 0xFF);
    const auto k1 = static_cast<unsigned>(kept >> 8 & 0xFF);
    const auto k2 = static_cast<unsigned>(kept >> 16 & 0xFF);
    const auto k3 = static_cast<unsigned>(kept >> 24);
    const __m256i a = _mm256_shuffle_epi8(firsts, Pair(kCompressions.shuffles[k0], kCompressions.shuffles[k2]));
    const __m256i b = _mm256_shuffle_epi8(_mm256_srli_si256(firsts, 8),
                                          Pair(kCompressions.shuffles[k1], kCompressions.shuffles[k3]));
    StoreQuarters(at.q, a, b, kCompressions.counts[k0], kCompressions.counts[k1], kCompressions.counts[k2]);
    if (stops == 0) [[likely]] {
        at.q += kCompressions.counts[k0] + kCompressions.counts[k1] + kCompressions.counts[k2] + kCompressions.counts[k3];
        at.p += 32;
        at.leadBefore = leads >> 31;
        at.crBefore = rewrites.carried;
        return true;
    }
    const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
    at.q += CountBits(kept & Below(n));
    at.leadBefore = 0;
    at.crBefore = 0;
    return PassStop(at.p, at.q, n, found, breaks);
}

#undef ZEVRA_AVX2

template <BreakMode kMode>
__attribute__((target("avx2"))) char* DecodeAvx2(char* to, const char*& from, const char* pieceEnd,
                                                 const DecodeTables& tables, const BlockBreaks& breaks,
                                                 std::uintptr_t ahead)
{
    Place at{from, to};
    for (;;) {
        if (pieceEnd - at.p >= GroupReach(2, 32)) {
            AskCache(at.p, at.q, ahead);
            if (CopyPlain32<kMode>(at))
                continue;
            if (!DecodeBlock32<kMode>(at, tables, breaks) || !DecodeBlock32<kMode>(at, tables, breaks))
                break;
        } else if (pieceEnd - at.p < 33 || !DecodeBlock32<kMode>(at, tables, breaks)) {
            break;
        }
    }
    Finish(at);
    from = at.p;
    return at.q;
}

template <BreakMode kMode>
__attribute__((target("avx2"))) char* EncodeAvx2(char* to, const char*& from, const char* pieceEnd,
                                                 const EncodeTables& tables, const BlockBreaks& breaks,
                                                 std::uintptr_t ahead)
{
    Place at{from, to};
    for (;;) {
        if (pieceEnd - at.p >= GroupReach(2, 32)) {
            AskCache(at.p, at.q, ahead);
            if (CopyPlain32<kMode>(at))
                continue;
            if (!EncodeBlock32<kMode>(at, tables, breaks) || !EncodeBlock32<kMode>(at, tables, breaks))
                break;
        } else if (pieceEnd - at.p < 33 || !EncodeBlock32<kMode>(at, tables, breaks)) {
            break;
        }
    }
    Finish(at);
    from = at.p;
    return at.q;
}

#endif

} // namespace

Level Available()
{
#ifdef ZEVRA_CODE_PAGE_VECTORS
    static const Level level = ProcessorLevel();
    return level;
#else
    return Level::ByteWise;
#endif
}

Level Chosen()
{
    return std::min(Available(), limit.load(std::memory_order_relaxed));
}

void LimitForTests(Level level)
{
    limit.store(level, std::memory_order_relaxed);
}

char* DecodeBlocks(Level level, char* to, const char*& from, const char* pieceEnd, const DecodeTables& tables,
                   const BlockBreaks& breaks, std::size_t ahead)
{
#ifdef ZEVRA_CODE_PAGE_VECTORS
    switch (breaks.mode) {
    case BreakMode::Kept:
        return level == Level::Avx2 ? DecodeAvx2<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead)
                                    : DecodeSsse3<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::KeepCrLf:
        return level == Level::Avx2 ? DecodeAvx2<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead)
                                    : DecodeSsse3<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::Cr:
        return level == Level::Avx2 ? DecodeAvx2<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead)
                                    : DecodeSsse3<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::All: break;
    }
    return level == Level::Avx2 ? DecodeAvx2<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead)
                                : DecodeSsse3<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead);
#else
    (void)level, (void)from, (void)pieceEnd, (void)tables, (void)breaks, (void)ahead;
    return to;
#endif
}

char* EncodeBlocks(Level level, char* to, const char*& from, const char* pieceEnd, const EncodeTables& tables,
                   const BlockBreaks& breaks, std::size_t ahead)
{
#ifdef ZEVRA_CODE_PAGE_VECTORS
    switch (breaks.mode) {
    case BreakMode::Kept:
        return level == Level::Avx2 ? EncodeAvx2<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead)
                                    : EncodeSsse3<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::KeepCrLf:
        return level == Level::Avx2 ? EncodeAvx2<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead)
                                    : EncodeSsse3<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::Cr:
        return level == Level::Avx2 ? EncodeAvx2<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead)
                                    : EncodeSsse3<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::All: break;
    }
    return level == Level::Avx2 ? EncodeAvx2<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead)
                                : EncodeSsse3<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead);
#else
    (void)level, (void)from, (void)pieceEnd, (void)tables, (void)breaks, (void)ahead;
    return to;
#endif
}

} // namespace Routines::CodePageVectors
