// The HTML page of styled text: byte for byte the page written one
// character at a time (tests/core/HtmlPageReference.h), built whole, from
// pieces and written out as it is made. The first byte chooses the length
// of the pieces; the rest is the styled text, each byte followed by its
// style.
#include "FuzzSupport.h"

#include "core/html/HtmlPage.h"
#include "HtmlPageReference.h"

namespace {

// Four looks over the 256 styles, one of them plain.
Routines::HtmlStyleLooks Looks()
{
    Routines::HtmlStyleLooks looks{};
    for (std::size_t style = 0; style < looks.size(); ++style)
        looks[style] = {static_cast<std::uint32_t>(style % 4 * 0x404040), style % 4 == 1, style % 4 == 2};
    return looks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Pieces of one to 64 bytes of text, or an odd number of bytes, which
    // leaves a piece's last byte without a style.
    const std::size_t pieceBytes = data[0] < 128 ? 2 * (1 + data[0] % 64) : 1 + data[0] % 128;
    const std::string styled(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < styled.size(); at += pieceBytes)
        pieces.push_back(std::string_view(styled).substr(at, pieceBytes));
    const Routines::HtmlStyleLooks looks = Looks();
    const Routines::HtmlPageSettings settings;
    const std::string expected = HtmlPageReference::Page(settings, pieces, looks);

    if (styled.size() % 2 == 0 || pieces.size() == 1)
        FUZZ_CHECK(Routines::HtmlPage(settings, styled, looks) == HtmlPageReference::Page(settings, {styled}, looks));
    Routines::HtmlPageBuilder builder(settings, looks, styled.size() / 2);
    for (const std::string_view piece : pieces)
        builder.Add(piece);
    FUZZ_CHECK(builder.Finish() == expected);
    std::string written;
    Routines::WriteHtmlPage(
        settings, looks,
        [&pieces](const Routines::HtmlPieceSink& add) {
            for (const std::string_view piece : pieces)
                add(piece);
        },
        [&written](std::string_view piece) { written += piece; });
    FUZZ_CHECK(written == expected);
    return 0;
}
