#pragma once
// What the vector kernels of the code pages share, whatever their width:
// the shuffle tables, the bits of a block, the line breaks a block stops at
// or rewrites, and the place the blocks have reached. Only the kernels
// (CodePageVectorsSsse3.cpp, CodePageVectorsAvx2.cpp) and the choice
// between them (CodePageVectors.cpp) include it.

#include "core/text/CodePageVectors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define ZEVRA_CODE_PAGE_VECTORS 1
#include <immintrin.h>
#endif

namespace Routines::CodePageVectors {

#ifdef ZEVRA_CODE_PAGE_VECTORS

// Each width's conversions, for every way of treating line breaks; what
// DecodeBlocks and EncodeBlocks promise.
char* DecodeBlocksSsse3(char* to, const char*& from, const char* pieceEnd, const DecodeTables& tables,
                        const BlockBreaks& breaks, std::size_t ahead);
char* EncodeBlocksSsse3(char* to, const char*& from, const char* pieceEnd, const EncodeTables& tables,
                        const BlockBreaks& breaks, std::size_t ahead);
char* DecodeBlocksAvx2(char* to, const char*& from, const char* pieceEnd, const DecodeTables& tables,
                       const BlockBreaks& breaks, std::size_t ahead);
char* EncodeBlocksAvx2(char* to, const char*& from, const char* pieceEnd, const EncodeTables& tables,
                       const BlockBreaks& breaks, std::size_t ahead);

namespace Kernels {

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

inline constexpr ShuffleTable kExpansions = MakeExpansions();
inline constexpr ShuffleTable kCompressions = MakeCompressions();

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

} // namespace Kernels

#endif

} // namespace Routines::CodePageVectors
