// The code-page blocks thirty-two bytes at a time with Avx2, compiled for
// that instruction set by the functions' target attributes alone, so that
// the rest of the program runs on any processor; CodePageVectors.cpp calls
// them only where the processor has Avx2.

#include "core/text/CodePageVectorsKernels.h"

#ifdef ZEVRA_CODE_PAGE_VECTORS

namespace Routines::CodePageVectors {
namespace {

using namespace Kernels;

// Inlining is forced so that these helpers dissolve into the two loops below, which carry the same
// target; a caller without it would not compile.
#define ZEVRA_AVX2 __attribute__((target("avx2"), always_inline)) inline

ZEVRA_AVX2 __m256i Load32(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

// The Avx2 byte shuffle looks up each sixteen-byte half in its own half of the table, so a
// sixteen-entry table must stand in both.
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
    // One bit a byte, its top bit, with byte 0 lowest. The cast to an unsigned type comes first
    // because movemask returns an int: with byte 31 set it is negative and would fill the upper
    // bits of the wider Bits with ones.
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

ZEVRA_AVX2 Bits Equal(__m256i v, char c)
{
    return Mask(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)));
}

// Looks up indexes 0 to 127. The shuffle gives 0 where the index has its top bit set, so a row
// stops contributing once the subtraction has gone below zero: 0x25 reads column 5 of rows 0, 1
// and 2, then turns into 0xF5 and adds nothing more. For indexes from 0x80 up the result is
// meaningless and the caller must mask it out.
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
    // The order matters: each store writes sixteen bytes, and the next one begins at the end of
    // the counted bytes and covers the surplus. The last store may write past the output, into the
    // room the caller must provide.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm256_castsi256_si128(a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + first), _mm256_castsi256_si128(b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + first + second), _mm256_extracti128_si256(a, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + first + second + third), _mm256_extracti128_si256(b, 1));
}

// Copies two blocks, 64 bytes, when they are all ASCII and, unless breaks are kept, free of CR and
// LF. Otherwise it writes nothing and moves nothing, so the block converters can start from the
// same place.
template <BreakMode kMode>
ZEVRA_AVX2 bool CopyPlain32(Place& at)
{
    const __m256i a = Load32(at.p);
    const __m256i b = Load32(at.p + 32);
    // Collects all reasons to refuse in the top bits: a byte from 0x80 up has its own set, and a
    // matched break compares to 0xFF. One movemask then tests all 64 bytes.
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

// Works on up to two output bytes for each input byte, firsts and seconds, with masks telling
// which are kept. next is the input one byte further on, so that a CR in the last place still sees
// its LF.
template <BreakMode kMode>
ZEVRA_AVX2 void RewriteBreaks(__m256i v, __m256i next, Bits crBefore, __m256i& firsts, __m256i& seconds,
                              __m256i& keepFirst, __m256i& keepSecond)
{
    const __m256i cr = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'));
    const __m256i lfNext = _mm256_cmpeq_epi8(next, _mm256_set1_epi8('\n'));
    if constexpr (kMode == BreakMode::Cr) {
        // Every CR turns into LF, and one followed by LF is then dropped, so the pair leaves a
        // single LF: "a\r\nb\rc" becomes "a\nb\nc".
        firsts = _mm256_blendv_epi8(firsts, _mm256_set1_epi8('\n'), cr);
        keepFirst = _mm256_andnot_si256(_mm256_and_si256(cr, lfNext), keepFirst);
        (void)crBefore, (void)seconds, (void)keepSecond;
    } else {
        const __m256i lf = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
        // The CRs one byte further on: the last block's last one first.
        const __m256i before = _mm256_set1_epi8(static_cast<char>(0 - crBefore));
        // alignr shifts inside each sixteen-byte half. The permute supplies what must come in from
        // below: the carried CR for byte 0, and the low half's last byte for byte 16.
        const __m256i crAhead = _mm256_alignr_epi8(cr, _mm256_permute2x128_si256(before, cr, 0x21), 15);
        const __m256i loneLf = _mm256_andnot_si256(crAhead, lf);
        // A lone CR keeps its first byte and gains LF as the second; a lone LF becomes CR with LF
        // second. Breaks are ASCII, so their second place was free. "a\nb\r\nc\rd" becomes
        // "a\r\nb\r\nc\r\nd".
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
    // The unpacking splits the bytes by halves, so the mask is put back into input order: bits 2i
    // and 2i + 1 now belong to input byte i. The callers rely on this when they count the output
    // before a stop.
    kept = (keptLow & 0xFFFF) | (keptHigh & 0xFFFF) << 16 | (keptLow >> 16) << 32 | (keptHigh >> 16) << 48;
    unsigned g[8];
    // Each group of eight bits covers four input bytes, that is eight candidate output bytes.
    for (int i = 0; i < 8; ++i)
        g[i] = static_cast<unsigned>(kept >> (8 * i) & 0xFF);
    const __m256i a = _mm256_shuffle_epi8(low, Pair(kCompressions.shuffles[g[0]], kCompressions.shuffles[g[4]]));
    // The shuffles pack eight bytes from the start of a half, so the upper eight are moved down
    // first.
    const __m256i b = _mm256_shuffle_epi8(_mm256_srli_si256(low, 8), Pair(kCompressions.shuffles[g[1]], kCompressions.shuffles[g[5]]));
    const __m256i c = _mm256_shuffle_epi8(high, Pair(kCompressions.shuffles[g[2]], kCompressions.shuffles[g[6]]));
    const __m256i d = _mm256_shuffle_epi8(_mm256_srli_si256(high, 8), Pair(kCompressions.shuffles[g[3]], kCompressions.shuffles[g[7]]));
    // Back in output order: all four parts of the low halves come before those of the high halves.
    const __m128i parts[8] = {_mm256_castsi256_si128(a),      _mm256_castsi256_si128(b),
                              _mm256_castsi256_si128(c),      _mm256_castsi256_si128(d),
                              _mm256_extracti128_si256(a, 1), _mm256_extracti128_si256(b, 1),
                              _mm256_extracti128_si256(c, 1), _mm256_extracti128_si256(d, 1)};
    unsigned n = 0;
    for (int i = 0; i < 8; ++i) {
        // Stores sixteen bytes of which at most eight count; the next store overwrites the rest,
        // so the parts must go out in ascending order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + n), parts[i]);
        n += kCompressions.counts[g[i]];
    }
    return n;
}

// Turns 32 code-page bytes into UTF-8. The whole block is converted and stored in any case; a stop
// only limits how far at.p and at.q advance, and what lies beyond is overwritten later.
template <BreakMode kMode>
ZEVRA_AVX2 bool DecodeBlock32(Place& at, const DecodeTables& tables, const BlockBreaks& breaks)
{
    const __m256i v = Load32(at.p);
    const Bits high = Mask(v);
    // There is no shift of single bytes, so sixteen-bit units are shifted and the mask removes the
    // bits that came from the neighbouring byte.
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
    __m256i lead = _mm256_shuffle_epi8(Broadcast(tables.rowLead), row);
    __m256i continuation = _mm256_add_epi8(v, _mm256_shuffle_epi8(Broadcast(tables.rowStep), row));
    Bits stops = 0;
    // One high byte in a row without a common lead sends the whole block through the chained
    // tables, which also give the right bytes for regular rows. If the lead is still zero there,
    // the character has no two-byte form and the block stops at it.
    if ((high & Mask(_mm256_cmpeq_epi8(lead, _mm256_setzero_si256()))) != 0) {
        const __m256i index = _mm256_xor_si256(v, _mm256_set1_epi8(static_cast<char>(0x80)));
        lead = Look(tables.lead, index);
        continuation = Look(tables.continuation, index);
        stops = high & Mask(_mm256_cmpeq_epi8(lead, _mm256_setzero_si256()));
    }
    __m256i firsts = _mm256_blendv_epi8(v, lead, v); // the lead where the byte's top bit is set
    Rewrites rewrites;
    if constexpr (kMode == BreakMode::Cr || kMode == BreakMode::KeepCrLf) {
        // Reads the byte after the block as well, which is why the loops ask for 33 bytes before a
        // single block.
        const __m256i next = Load32(at.p + 1);
        rewrites = FindRewrites<kMode, 32>(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'), at.crBefore);
        // Without a break to change, the block falls through to the expansion below, which needs
        // four stores instead of eight.
        if (rewrites.changed != 0) {
            __m256i rewrittenFirsts = firsts;
            __m256i seconds = continuation;
            __m256i keepFirst = _mm256_set1_epi8(-1);
            // As signed numbers the bytes from 0x80 up are negative, so exactly those keep a
            // second byte.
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
            // Two mask bits stand for each input byte, so the output of the n bytes before the
            // stop is counted in the lowest 2n bits.
            at.q += CountBits(kept & Below(2 * n));
            at.p += n;
            // The stop is a byte from 0x80 up, never an LF, so no CR LF can straddle it.
            at.crBefore = 0;
            return false;
        }
    }
    BreakStops found;
    if constexpr (kMode == BreakMode::All) {
        // In this mode a line break is a stop too, because its replacement is whatever eol holds;
        // PassStop gets the details to deal with it.
        found = FindBreaks(Equal(v, '\r'), Equal(v, '\n'), Equal(Load32(at.p + 1), '\n'));
        stops |= found.stops;
    }
    const auto m0 = static_cast<unsigned>(high & 0xFF);
    const auto m1 = static_cast<unsigned>(high >> 8 & 0xFF);
    const auto m2 = static_cast<unsigned>(high >> 16 & 0xFF);
    const auto m3 = static_cast<unsigned>(high >> 24);
    // Sets each first byte beside its continuation; the shuffles then leave out the second place
    // of ASCII bytes. Unpacking works by halves, so the low vector holds bytes 0 to 7 and 16 to
    // 23, which is why m0 is paired with m2 and m1 with m3.
    const __m256i a = _mm256_shuffle_epi8(_mm256_unpacklo_epi8(firsts, continuation),
                                          Pair(kExpansions.shuffles[m0], kExpansions.shuffles[m2]));
    const __m256i b = _mm256_shuffle_epi8(_mm256_unpackhi_epi8(firsts, continuation),
                                          Pair(kExpansions.shuffles[m1], kExpansions.shuffles[m3]));
    // Eight input bytes give eight output bytes and one more for each byte from 0x80 up: a mask of
    // 00000101 makes ten.
    StoreQuarters(at.q, a, b, 8u + kExpansions.counts[m0], 8u + kExpansions.counts[m1], 8u + kExpansions.counts[m2]);
    if (stops == 0) [[likely]] {
        at.q += 32 + kExpansions.counts[m0] + kExpansions.counts[m1] + kExpansions.counts[m2] + kExpansions.counts[m3];
        at.p += 32;
        at.crBefore = rewrites.carried;
        return true;
    }
    const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
    // The same count up to the stop: with the stop at 5 and high bytes at 0 and 3, seven bytes are
    // kept.
    at.q += n + CountBits(high & Below(n));
    at.crBefore = 0;
    return PassStop(at.p, at.q, n, found, breaks);
}

// Turns 32 bytes of UTF-8 into code-page bytes. Each character's byte is formed at the place of
// its lead, and the continuation bytes are then squeezed out.
template <BreakMode kMode>
ZEVRA_AVX2 bool EncodeBlock32(Place& at, const EncodeTables& tables, const BlockBreaks& breaks)
{
    const __m256i v = Load32(at.p);
    const __m256i next = Load32(at.p + 1);
    const Bits high = Mask(v);
    const __m256i top2 = _mm256_set1_epi8(static_cast<char>(0xC0));
    const __m256i continuationTop = _mm256_set1_epi8(static_cast<char>(0x80));
    // Continuation bytes have the top bits 10. The same test on next tells each lead whether its
    // continuation follows, even across the block's end.
    const __m256i continuationBytes = _mm256_cmpeq_epi8(_mm256_and_si256(v, top2), continuationTop);
    const Bits continuations = Mask(continuationBytes);
    const Bits continued = Mask(_mm256_cmpeq_epi8(_mm256_and_si256(next, top2), continuationTop));
    // Masking off the lowest bit lets one comparison accept both D0 and D1.
    const __m256i leadBytes = _mm256_cmpeq_epi8(_mm256_and_si256(v, _mm256_set1_epi8(static_cast<char>(0xFE))),
                                                _mm256_set1_epi8(static_cast<char>(0xD0)));
    const Bits leads = Mask(leadBytes);
    // The places right after a lead. Bit 0 comes from the previous block's last byte; the mask
    // cuts off the bit shifted past the block, which leadBefore will carry instead.
    const Bits ledBy = ((leads << 1) | at.leadBefore) & 0xFFFFFFFF;
    // Three reasons to stop: a high byte that is neither D0, D1 nor a continuation; a continuation
    // without such a lead before it; and a lead without a continuation.
    Bits stops = (high & ~(leads | continuations)) | (continuations & ~ledBy) | (leads & ~continued);
    // The character's distance from U+0400: the lead's lowest bit is worth 64, the continuation
    // gives the other six bits. D0 95 gives 0x15 and D1 80 gives 0x40. The bit is isolated before
    // the shift, so it cannot spill into the next byte.
    const __m256i index = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(v, _mm256_set1_epi8(1)), 6),
                                          _mm256_and_si256(next, _mm256_set1_epi8(0x3F)));
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(index, 4), _mm256_set1_epi8(0x0F));
    __m256i bytes = _mm256_add_epi8(index, _mm256_shuffle_epi8(Broadcast(tables.rowStep), row));
    // Only places with a valid lead are asked, since the index computed anywhere else means
    // nothing.
    if ((leads & continued & Mask(_mm256_shuffle_epi8(Broadcast(tables.rowIrregular), row))) != 0)
        bytes = Look(tables.bytes, index);
    __m256i firsts = _mm256_blendv_epi8(v, bytes, leadBytes);
    // Keeps every byte that is not a continuation; a character's result already stands at its
    // lead.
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
                // A lead in the last place has been converted already, through next. The carried
                // bit tells the next block that its first byte, the continuation, is accounted
                // for. That byte is not ASCII, so CopyPlain32 cannot take the block and skip the
                // carry.
                at.leadBefore = leads >> 31;
                at.crBefore = rewrites.carried;
                return true;
            }
            const auto n = static_cast<unsigned>(__builtin_ctzll(stops));
            at.q += CountBits(kept & Below(2 * n));
            at.p += n;
            // No valid lead can stand right before a stop: its continuation would not be a stop,
            // and without one the lead would have stopped the block itself.
            at.leadBefore = 0;
            at.crBefore = 0;
            return false;
        }
    } else if constexpr (kMode == BreakMode::Cr) {
        __m256i unused = _mm256_setzero_si256();
        // In this mode breaks never grow, so changing firsts and keep is enough and the ordinary
        // squeeze below does the rest. The carried CR and the second bytes are not used here.
        RewriteBreaks<kMode>(v, next, 0, firsts, unused, keep, unused);
    } else if constexpr (kMode == BreakMode::All) {
        found = FindBreaks(Equal(v, '\r'), Equal(v, '\n'), Equal(next, '\n'));
        stops |= found.stops;
    }
    // One bit an input byte here, unlike the pairs above, as each gives at most one output byte.
    const Bits kept = Mask(keep);
    const auto k0 = static_cast<unsigned>(kept & 0xFF);
    const auto k1 = static_cast<unsigned>(kept >> 8 & 0xFF);
    const auto k2 = static_cast<unsigned>(kept >> 16 & 0xFF);
    const auto k3 = static_cast<unsigned>(kept >> 24);
    const __m256i a = _mm256_shuffle_epi8(firsts, Pair(kCompressions.shuffles[k0], kCompressions.shuffles[k2]));
    // The upper eight bytes of each half move down to where the shuffles expect them, so k1 and k3
    // belong here and k0 and k2 to the line before.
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
    // Continuations before the stop are already cleared in kept, so the count is of bytes written,
    // not of bytes read.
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
    // While there is room for two blocks, plain ASCII is tried first and two blocks are converted
    // otherwise. Nearer the end single blocks go on as long as 33 bytes remain: 32 for the block
    // and one for the load that looks a byte ahead.
    for (;;) {
        if (pieceEnd - at.p >= GroupReach(2, 32)) {
            AskCache(at.p, at.q, ahead);
            if (CopyPlain32<kMode>(at))
                continue;
            // The second block starts where the first has left the place, and is not tried when
            // the first returned false. Leaving the loop hands the rest to the caller.
            if (!DecodeBlock32<kMode>(at, tables, breaks) || !DecodeBlock32<kMode>(at, tables, breaks))
                break;
        } else if (pieceEnd - at.p < 33 || !DecodeBlock32<kMode>(at, tables, breaks)) {
            break;
        }
    }
    Finish(at);
    // from is the caller's own pointer, so this tells it where to go on, while the return value
    // tells where the output ends.
    from = at.p;
    return at.q;
}

template <BreakMode kMode>
__attribute__((target("avx2"))) char* EncodeAvx2(char* to, const char*& from, const char* pieceEnd,
                                                 const EncodeTables& tables, const BlockBreaks& breaks,
                                                 std::uintptr_t ahead)
{
    Place at{from, to};
    // Runs like the decoding loop, with the same need for 33 bytes, since the encoder looks at the
    // following byte in every mode.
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

} // namespace

char* DecodeBlocksAvx2(char* to, const char*& from, const char* pieceEnd, const DecodeTables& tables,
                       const BlockBreaks& breaks, std::size_t ahead)
{
    // Turns the mode into a template argument once a call, so the loops carry no test of it. All
    // is returned after the switch, which gives the function a result on every path.
    switch (breaks.mode) {
    case BreakMode::Kept:
        return DecodeAvx2<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::KeepCrLf:
        return DecodeAvx2<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::Cr:
        return DecodeAvx2<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::All:
        break;
    }
    return DecodeAvx2<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead);
}

char* EncodeBlocksAvx2(char* to, const char*& from, const char* pieceEnd, const EncodeTables& tables,
                       const BlockBreaks& breaks, std::size_t ahead)
{
    // The same choice for the encoder.
    switch (breaks.mode) {
    case BreakMode::Kept:
        return EncodeAvx2<BreakMode::Kept>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::KeepCrLf:
        return EncodeAvx2<BreakMode::KeepCrLf>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::Cr:
        return EncodeAvx2<BreakMode::Cr>(to, from, pieceEnd, tables, breaks, ahead);
    case BreakMode::All:
        break;
    }
    return EncodeAvx2<BreakMode::All>(to, from, pieceEnd, tables, breaks, ahead);
}

} // namespace Routines::CodePageVectors

#endif
