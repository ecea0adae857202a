// The code pages: decoding gives well-formed UTF-8, one character a byte,
// and CP866 text encodes back to its bytes; encoding any text gives one byte
// a character (a malformed byte counts as one), and the pieces give what the
// whole gives.
#include "FuzzSupport.h"

#include "core/CodePages.h"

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
    return 0;
}
