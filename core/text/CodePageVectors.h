#pragma once
// The code-page conversions sixteen or thirty-two bytes at a time with the
// SSSE3 or AVX2 byte shuffle, on processors that have them; the byte-wise
// converters of CodePages.cpp stay the reference and do whatever a block
// cannot.

#include <cstddef>
#include <cstdint>

namespace Routines::CodePageVectors {

// A 128-entry byte table (indexed by 0..127) as eight rows of sixteen, each
// row stored as its XOR with the row before: a lookup then adds up the rows
// up to the index's own, every later row falling away by itself.
struct ChainedTable {
    alignas(16) std::uint8_t rows[8][16];
};
ChainedTable MakeChainedTable(const std::uint8_t (&bytes)[128]);

// The two-byte UTF-8 forms of the bytes 0x80..0xFF of a code page: lead 0
// where the form is longer. Most text needs only the rows of sixteen bytes
// whose characters follow each other with one lead byte (the Russian
// letters): those are taken by the row alone, the others through the
// chained tables.
struct DecodeTables {
    ChainedTable lead;
    ChainedTable continuation;
    // By the byte's upper four bits: the lead of such a row, 0 for any other
    // row; what the byte adds to itself to give the continuation byte.
    alignas(16) std::uint8_t rowLead[16];
    alignas(16) std::uint8_t rowStep[16];
};
DecodeTables MakeDecodeTables(const std::uint8_t (&lead)[128], const std::uint8_t (&continuation)[128]);

// The code-page bytes of the characters U+0400..U+047F (the lead bytes D0
// and D1): the only two-byte characters a block converts itself. Rows of
// sixteen characters whose bytes follow each other are taken by the row
// alone.
struct EncodeTables {
    ChainedTable bytes;
    // By the character's row (its index 0..127 divided by sixteen): 0xFF
    // for a row taken through the chained table, else 0; what the index
    // adds to itself to give the byte.
    alignas(16) std::uint8_t rowIrregular[16];
    alignas(16) std::uint8_t rowStep[16];
};
EncodeTables MakeEncodeTables(const std::uint8_t (&bytes)[128]);

// How the blocks treat line breaks.
enum class BreakMode : std::uint8_t {
    Kept,     // every byte as it is
    KeepCrLf, // eol CR LF: a CR LF stays, a lone CR or LF becomes CR LF
    Cr,       // eol LF: an LF stays, a CR or CR LF becomes LF
    All,      // any other eol: every CR, LF and CR LF becomes eol
};
struct BlockBreaks {
    BreakMode mode = BreakMode::Kept;
    char eol[2] = {};
    std::uint8_t eolSize = 0;
};

// The block widths, narrowest first.
enum class Level : std::uint8_t { ByteWise, Ssse3, Avx2 };

// The blocks the conversions use: the processor's widest, or narrower when
// a test has asked for it.
Level Chosen();

// For tests: the conversions use at most level (ByteWise: none).
void LimitForTests(Level level);
// The processor's widest.
Level Available();

// Converts whole blocks from `from` while a block's bytes remain before
// pieceEnd, and each block up to its first byte that it cannot take (a byte
// with a three-byte form); line breaks are rewritten in the blocks. Returns
// at such a byte or near pieceEnd, moving from, with the end of what was
// written; reads nothing at or beyond pieceEnd. to must offer what the
// byte-wise decoder asks for the bytes up to pieceEnd: three bytes a byte
// and sixty-four more. level is Ssse3 or Avx2. ahead: how much room beyond
// the output the caller zero-fills for a piece, which the blocks ask into
// the cache as they go.
char* DecodeBlocks(Level level, char* to, const char*& from, const char* pieceEnd, const DecodeTables& tables,
                   const BlockBreaks& breaks, std::size_t ahead);

// The same for UTF-8 text made of ASCII and the characters U+0400..U+047F:
// returns at any other character or a malformed byte. to must offer one
// byte a byte (two where a break becomes two) and sixty-four more.
char* EncodeBlocks(Level level, char* to, const char*& from, const char* pieceEnd, const EncodeTables& tables,
                   const BlockBreaks& breaks, std::size_t ahead);

} // namespace Routines::CodePageVectors
