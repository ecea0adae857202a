// A document read in pieces is the document read whole: for any file and
// any piece size, the pieces put together are the text DocumentFromFileBytes
// gives, in the encoding it picks, and none begins inside a break that the
// one before it ended.
#include "FuzzSupport.h"

#include "core/document/Document.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

class Collector : public Routines::TextPieceSink {
public:
    void Expect(std::size_t) override { ++expects; }
    void Piece(std::string_view text) override
    {
        FUZZ_CHECK(expects == 1);
        FUZZ_CHECK(!text.empty());
        whole.append(text);
    }
    int expects = 0;
    std::string whole;
};

const std::string& FilePath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("zevra-pieces-fuzz-" + std::to_string(::getpid()))).string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string eol = (data[0] & 1) ? "\r\n" : "\n";
    const auto preferred = (data[0] & 2)   ? Routines::TextEncoding::Utf8
                           : (data[0] & 4) ? Routines::TextEncoding::Cp1251
                                           : Routines::TextEncoding::Cp866;
    const std::size_t pieceSize = 1 + (data[0] >> 3);
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const Routines::LoadedDocument whole = Routines::DocumentFromFileBytes(bytes, eol, preferred);
    Collector pieces;
    const Routines::DocumentEncoding encoding = Routines::LoadDocumentInPieces(FilePath(), eol, preferred, pieces, pieceSize);
    FUZZ_CHECK(pieces.expects == 1);
    FUZZ_CHECK(pieces.whole == whole.text);
    FUZZ_CHECK(encoding.encoding == whole.encoding.encoding);
    FUZZ_CHECK(encoding.byteOrderMark == whole.encoding.byteOrderMark);
    FUZZ_CHECK(encoding.lfBreaks == whole.encoding.lfBreaks);
    return 0;
}
