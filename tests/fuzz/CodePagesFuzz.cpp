// The code pages: decoding gives well-formed UTF-8, one character a byte,
// and CP866 text encodes back to its bytes; encoding any text gives one byte
// a character (a malformed byte counts as one), and the pieces give what the
// whole gives. The blocks of every level the processor has give what the
// byte-wise converters give, with every kind of line-break rewriting.
#include "FuzzSupport.h"

#include "core/text/CodePageVectors.h"
#include "core/text/CodePages.h"

namespace {

using Routines::CodePageVectors::Level;

void Append(int conversion, std::string& out, std::string_view bytes, const char* eol)
{
    switch (conversion) {
    case 0: eol ? Routines::AppendDecodedCp866(out, bytes, eol) : Routines::AppendDecodedCp866(out, bytes); break;
    case 1: eol ? Routines::AppendDecodedCp1251(out, bytes, eol) : Routines::AppendDecodedCp1251(out, bytes); break;
    case 2: eol ? Routines::AppendEncodedCp866(out, bytes, eol) : Routines::AppendEncodedCp866(out, bytes); break;
    default: eol ? Routines::AppendEncodedCp1251(out, bytes, eol) : Routines::AppendEncodedCp1251(out, bytes); break;
    }
}

void CheckLevels(std::string_view bytes)
{
    for (int conversion = 0; conversion < 4; ++conversion) {
        for (const char* eol : {static_cast<const char*>(nullptr), "\n", "\r\n", "\r", "\n\r"}) {
            Routines::CodePageVectors::LimitForTests(Level::ByteWise);
            std::string expected;
            Append(conversion, expected, bytes, eol);
            for (Level level : {Level::Ssse3, Level::Avx2}) {
                if (level > Routines::CodePageVectors::Available())
                    continue;
                Routines::CodePageVectors::LimitForTests(level);
                std::string found;
                Append(conversion, found, bytes, eol);
                FUZZ_CHECK(found == expected);
            }
        }
    }
    Routines::CodePageVectors::LimitForTests(Level::Avx2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string cp866 = Routines::DecodeCp866(bytes);
    FUZZ_CHECK(FuzzSupport::IsWellFormedUtf8(cp866));
    FUZZ_CHECK(FuzzSupport::CountCharacters(cp866) == size);
    FUZZ_CHECK(Routines::EncodeCp866(cp866) == bytes);

    const std::string cp1251 = Routines::DecodeCp1251(bytes);
    FUZZ_CHECK(FuzzSupport::IsWellFormedUtf8(cp1251));
    FUZZ_CHECK(FuzzSupport::CountCharacters(cp1251) == size);

    // The input as a text: encoding never fails, and what it gives is stable.
    const std::string encoded = Routines::EncodeCp866(bytes);
    FUZZ_CHECK(Routines::EncodeCp866(Routines::DecodeCp866(encoded)) == encoded);
    if (FuzzSupport::IsWellFormedUtf8(bytes))
        FUZZ_CHECK(encoded.size() == FuzzSupport::CountCharacters(bytes));

    // Piece by piece, cut at a line break (between characters), as the
    // document converter does.
    const std::size_t cut = bytes.find('\n') == std::string_view::npos ? size : bytes.find('\n');
    std::string pieces;
    Routines::AppendDecodedCp866(pieces, bytes.substr(0, cut));
    Routines::AppendDecodedCp866(pieces, bytes.substr(cut));
    FUZZ_CHECK(pieces == cp866);
    pieces.clear();
    Routines::AppendDecodedCp1251(pieces, bytes.substr(0, cut));
    Routines::AppendDecodedCp1251(pieces, bytes.substr(cut));
    FUZZ_CHECK(pieces == cp1251);
    pieces.clear();
    Routines::AppendEncodedCp866(pieces, bytes.substr(0, cut));
    Routines::AppendEncodedCp866(pieces, bytes.substr(cut));
    FUZZ_CHECK(pieces == encoded);

    CheckLevels(bytes);
    return 0;
}
