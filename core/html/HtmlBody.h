#pragma once
// The text block of the HTML page (core/html/HtmlPage.h): styled text as the
// editor stores it, each byte of the UTF-8 text followed by its style,
// escaped as core/html/HtmlText.h escapes a character, in one span per run of a
// look. Runs of plain characters are copied without a call per character.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

class HtmlBodyWriter {
public:
    // plain: the look of the page's plain text; styles that look like it
    // get no class.
    HtmlBodyWriter(const HtmlStyleLooks& looks, const HtmlLook& plain);

    // Escapes the next piece of styled text onto the end of body; without a
    // body it only finds the classes and stand-ins the text needs. The
    // pieces may split characters and line breaks anywhere: a character
    // that may go on in the next piece waits for it. A piece's odd last
    // byte has no style and is dropped.
    void Add(std::string_view styled, std::string* body);
    // The character still waiting and the end of the last span.
    void End(std::string* body);

    // The looks that have a class, in the order they first occur: class n
    // is named "z" and the number n + 1.
    const std::vector<HtmlLook>& ClassLooks() const { return looks_; }
    // Whether an invisible control has been framed (core/html/HtmlText.h).
    bool FramesStandIns() const { return framesStandIns_; }
    // Bytes of text escaped so far.
    std::size_t Escaped() const { return escaped_; }
    // The classes found by another writer over the same text, so that the
    // style sheet may precede the text.
    void TakeClasses(const HtmlBodyWriter& survey);

    // Styles of one class that runs of plain characters may have.
    static constexpr std::size_t kRunStyles = 4;

private:
    static constexpr std::size_t kCharacterMost = 4; // bytes of the longest character
    static constexpr std::int16_t kNotAsked = -2;
    static constexpr std::uint16_t kNoStyle = 0x100;
    static constexpr std::size_t kSurveyBlock = 64; // bytes of text passed over at once

    std::size_t Escape(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop, std::string* body);
    std::size_t Survey(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop);
    bool PassesOver(const unsigned char* pairs) const;
    template <bool Writes>
    std::size_t EscapeCharacters(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop,
                                 std::string* body);
    void Hold(const unsigned char* pairs, std::size_t from, std::size_t count);
    int ClassOf(unsigned char style);

    const HtmlStyleLooks& styleLooks_;
    HtmlLook plain_;
    std::array<std::int16_t, 256> classOf_; // of each style: -1 for none, or kNotAsked
    std::array<std::uint8_t, 256> notAsked_; // of each style: 1 while classOf_ says kNotAsked
    std::vector<HtmlLook> looks_;
    // Of no class and of each class, up to kRunStyles of its styles, the
    // rest kNoStyle.
    std::vector<std::array<std::uint16_t, kRunStyles>> runStyles_;
    int open_ = -1; // class of the open span, -1 for none
    bool framesStandIns_ = false;
    std::size_t escaped_ = 0;
    // Text not yet escaped, byte and style: the last bytes of a piece,
    // whose character may go on in the next.
    std::array<unsigned char, 2 * (kCharacterMost - 1)> held_{};
    std::size_t heldCount_ = 0; // its bytes of text
};

} // namespace Routines
