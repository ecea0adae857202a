// The code-page blocks sixteen bytes at a time with Ssse3, compiled for
// that instruction set by the functions' target attributes alone, so that
// the rest of the program runs on any processor; CodePageVectors.cpp calls
// them only where the processor has Ssse3.

#include "core/text/CodePageVectorsKernels.h"

#ifdef ZEVRA_CODE_PAGE_VECTORS

namespace Routines::CodePageVectors {
namespace {

using namespace Kernels;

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

} // namespace

char* DecodeBlocksSsse3(char* to, const char*& from, const char* pieceEnd, const DecodeTables& tables,
                       const BlockBreaks& breaks, std::size_t ahead)
{
    switch (breaks.mode) {
    case BreakMode::Kept:
        return DecodeSsse3<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::KeepCrLf:
        return DecodeSsse3<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::Cr:
        return DecodeSsse3<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::All:
        break;
    }
    return DecodeSsse3<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead);
}

char* EncodeBlocksSsse3(char* to, const char*& from, const char* pieceEnd, const EncodeTables& tables,
                       const BlockBreaks& breaks, std::size_t ahead)
{
    switch (breaks.mode) {
    case BreakMode::Kept:
        return EncodeSsse3<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::KeepCrLf:
        return EncodeSsse3<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::Cr:
        return EncodeSsse3<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::All:
        break;
    }
    return EncodeSsse3<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead);
}

} // namespace Routines::CodePageVectors

#endif
