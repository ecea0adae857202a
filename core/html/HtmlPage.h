#pragma once
// The HTML page of the editor's text: a complete page with the title, the
// font and one style-sheet class per look that occurs, the text escaped in a
// preformatted block. Plain string work; the editor supplies its styled text
// and what each style looks like.

#include "core/html/HtmlBody.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Routines {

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
// framed abbreviations (core/html/HtmlText.h). Linear in the text.
std::string HtmlPage(const HtmlPageSettings& settings, std::string_view styled, const HtmlStyleLooks& looks);

using HtmlPieceSink = std::function<void(std::string_view)>;

// The same page built from the styled text given piece by piece, so that the
// text never needs to be copied whole: the pieces may split characters, line
// breaks and runs anywhere between a byte and its style.
class HtmlPageBuilder {
public:
    // textLength, the whole text's length in bytes when known, lets the page
    // be reserved once instead of growing.
    HtmlPageBuilder(const HtmlPageSettings& settings, const HtmlStyleLooks& looks, std::size_t textLength = 0);

    // Adds the next piece of styled text (byte, style, byte, style...).
    void Add(std::string_view styled);
    // The whole page; the builder is spent.
    std::string Finish();

private:
    friend void WriteHtmlPage(const HtmlPageSettings&, const HtmlStyleLooks&, const std::function<void(const HtmlPieceSink&)>&,
                              const HtmlPieceSink&);
    void Drain();
    void Flush();
    std::string Head(bool framesStandIns) const;

    HtmlPageSettings settings_;
    HtmlBodyWriter writer_;
    std::size_t textLength_;
    bool projected_ = false; // the page's room reserved, or found not worth it
    std::string body_;
    const HtmlPieceSink* sink_ = nullptr; // set: the body goes there as it grows
    bool writes_ = true;                  // false: only the classes and frames that occur are found
};

// Writes the page of the styled text that read hands, piece by piece, to the
// function it is given (read is called twice: the style sheet ahead of the
// text needs the looks that occur) into sink piece by piece: the same page as
// HtmlPage, never whole in memory.
void WriteHtmlPage(const HtmlPageSettings& settings, const HtmlStyleLooks& looks,
                   const std::function<void(const HtmlPieceSink&)>& read, const HtmlPieceSink& sink);

// Saves that page as SaveHtmlPage does, written into the file as it is made.
void SaveHtmlPage(const std::string& path, const HtmlPageSettings& settings, const HtmlStyleLooks& looks,
                  const std::function<void(const HtmlPieceSink&)>& read);

// Writes the page to path, creating the file or replacing its content
// through the safe save of the file system layer: a failed write leaves an
// existing file whole, and a read-only file is refused. Throws IoError.
void SaveHtmlPage(const std::string& path, const std::string& page);

} // namespace Routines
