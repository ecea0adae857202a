#pragma once
// The HTML page of the editor's text: a complete page with the title, the
// font and one style-sheet class per look that occurs, the text escaped in a
// preformatted block. Plain string work; the editor supplies its styled text
// and what each style looks like.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Routines {

// How a run of text looks: what the page's style sheet expresses.
struct HtmlLook {
    std::uint32_t colour = 0; // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool operator==(const HtmlLook& other) const = default;
};

// The look of each of the editor's 256 styles.
using HtmlStyleLooks = std::array<HtmlLook, 256>;

struct HtmlPageSettings {
    std::string title;
    std::string fontName = "Courier New";
    std::uint32_t fontColour = 0x000000; // also the look of plain text
    int fontPixels = 13;  // character height in the style sheet
    int htmlFontSize = 3; // size attribute of the font element
    int tabWidth = 4;     // columns per tab in the text block, as in the editor
};

// The page for styled text as the editor stores it: each byte of the UTF-8
// text followed by its style number. Runs that look like plain text get no
// class; background colours are never written. Invisible controls show as
// framed abbreviations (core/HtmlText.h). Linear in the text.
std::string HtmlPage(const HtmlPageSettings& settings, std::string_view styled, const HtmlStyleLooks& looks);

// Writes the page to path, creating the file or replacing its content
// through the safe save of the file system layer: a failed write leaves an
// existing file whole, and a read-only file is refused. Throws IoError.
void SaveHtmlPage(const std::string& path, const std::string& page);

} // namespace Routines
