// The tables the kernels use, the processor's widest kernel, and the
// choice between the kernels of each width (one file per instruction set).

#include "core/text/CodePageVectors.h"
#include "core/text/CodePageVectorsKernels.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Routines::CodePageVectors {

// XORing rows 0 to r at one column cancels all but row r of the original table. For index 0x25,
// column 5 of rows 0, 1 and 2 gives b05 ^ (b15 ^ b05) ^ (b25 ^ b15) = b25.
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
        // A row counts as regular when its sixteen characters share one nonzero lead and their
        // continuation bytes rise by one.
        for (std::size_t i = 1; i < 16; ++i)
            regular = regular && lead[first + i] == lead[first] && continuation[first + i] == continuation[first] + i;
        if (regular) {
            // Rows are indexed by the byte's upper four bits, 8 to 15 for 0x80 to 0xFF. Entries 0
            // to 7 stay zero, so ASCII gets a step of 0; a zero lead in the upper entries sends
            // the block to the chained tables.
            tables.rowLead[8 + row] = lead[first];
            // The difference is taken modulo 256, as the kernels add it. In Windows-1251 byte 0xC0
            // has the continuation 0x90, so the step is 0xD0, and 0xC5 + 0xD0 gives 0x95.
            tables.rowStep[8 + row] = static_cast<std::uint8_t>(continuation[first] - (0x80 + first));
        }
    }
    return tables;
}

EncodeTables MakeEncodeTables(const std::uint8_t (&bytes)[128])
{
    EncodeTables tables{MakeChainedTable(bytes), {}, {}};
    // Rows start out irregular and are cleared below once proven regular.
    for (std::size_t row = 0; row < 16; ++row)
        tables.rowIrregular[row] = 0xFF;
    for (std::size_t row = 0; row < 8; ++row) {
        const std::size_t first = 16 * row;
        bool regular = true;
        // The cast makes the comparison wrap modulo 256, like the byte addition in the kernels.
        for (std::size_t i = 1; i < 16; ++i)
            regular = regular && bytes[first + i] == static_cast<std::uint8_t>(bytes[first] + i);
        if (regular) {
            tables.rowIrregular[row] = 0;
            // For Windows-1251 the index 0x10 (U+0410) has the byte 0xC0, so the step is 0xB0, and
            // index 0x15 gives 0xC5.
            tables.rowStep[row] = static_cast<std::uint8_t>(bytes[first] - first);
        }
    }
    return tables;
}

namespace {

// Starts at the widest level, which limits nothing. Relaxed access is enough because no other data
// is published through it.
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

#endif

} // namespace

Level Available()
{
#ifdef ZEVRA_CODE_PAGE_VECTORS
    // The processor is asked once, at the first call; the language makes this initialisation safe
    // between threads.
    static const Level level = ProcessorLevel();
    return level;
#else
    return Level::ByteWise;
#endif
}

Level Chosen()
{
    // Relies on Level being declared narrowest first. A limit above the processor's level has no
    // effect.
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
    // Any level but Avx2 goes to the Ssse3 kernel, ByteWise too, so the caller must rule that one
    // out beforehand.
    return level == Level::Avx2 ? DecodeBlocksAvx2(to, from, pieceEnd, tables, breaks, ahead)
                                : DecodeBlocksSsse3(to, from, pieceEnd, tables, breaks, ahead);
#else
    (void)level, (void)from, (void)pieceEnd, (void)tables, (void)breaks, (void)ahead;
    // With no kernels built in, from stays where it is and nothing is written, which leaves the
    // whole piece to the byte-wise converter.
    return to;
#endif
}

char* EncodeBlocks(Level level, char* to, const char*& from, const char* pieceEnd, const EncodeTables& tables,
                   const BlockBreaks& breaks, std::size_t ahead)
{
#ifdef ZEVRA_CODE_PAGE_VECTORS
    // The same rule for level as in DecodeBlocks.
    return level == Level::Avx2 ? EncodeBlocksAvx2(to, from, pieceEnd, tables, breaks, ahead)
                                : EncodeBlocksSsse3(to, from, pieceEnd, tables, breaks, ahead);
#else
    (void)level, (void)from, (void)pieceEnd, (void)tables, (void)breaks, (void)ahead;
    return to;
#endif
}

} // namespace Routines::CodePageVectors
