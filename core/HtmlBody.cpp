#include "core/HtmlBody.h"

#include "core/HtmlText.h"

#include <algorithm>
#include <cstring>

namespace Routines {
namespace {

// What a byte of text is to the escaping loop.
enum Kind : unsigned char {
    kCopied,   // printable ASCII that the page carries as it is
    kBlank,    // a space or a tab: carried as it is, in whatever span is open
    kEntity,   // a markup character or a control, written as an entity
    kLineFeed, // the page's line break, as the CR LF it may end
    kReturn,   // the page's line break, alone or with the LF after it
    kWide,     // the start of a character of two or more bytes, or a malformed byte
};

constexpr std::array<Kind, 256> kKinds = [] {
    std::array<Kind, 256> kinds{};
    for (std::size_t c = 0; c < kinds.size(); ++c)
        kinds[c] = c >= 0x80 ? kWide : c < 0x20 || c == 0x7F ? kEntity : kCopied;
    for (const unsigned char markup : {'<', '>', '&', '"', '\''})
        kinds[markup] = kEntity;
    kinds[' '] = kBlank;
    kinds['\t'] = kBlank;
    kinds['\n'] = kLineFeed;
    kinds['\r'] = kReturn;
    return kinds;
}();

// The entity of each ASCII byte of kind kEntity, as core/HtmlText.h writes
// it: eight bytes to copy at once, of which length count.
struct Entity {
    char text[8];
    std::size_t length;
};

constexpr Entity NamedEntity(const char* name)
{
    Entity entity{};
    while (name[entity.length] != '\0') {
        entity.text[entity.length] = name[entity.length];
        ++entity.length;
    }
    return entity;
}

// "&#9216;" .. "&#9249;": the pictures U+2400.. of the controls.
constexpr Entity PictureEntity(unsigned code)
{
    Entity entity = NamedEntity("&#0000;");
    for (std::size_t digit = 5; digit >= 2; --digit, code /= 10)
        entity.text[digit] = static_cast<char>('0' + code % 10);
    return entity;
}

constexpr std::array<Entity, 128> kEntities = [] {
    std::array<Entity, 128> entities{};
    for (unsigned c = 0; c < 0x20; ++c)
        entities[c] = PictureEntity(0x2400 + c);
    entities[0x7F] = PictureEntity(0x2421); // the picture of DELETE
    entities['<'] = NamedEntity("&lt;");
    entities['>'] = NamedEntity("&gt;");
    entities['&'] = NamedEntity("&amp;");
    entities['"'] = NamedEntity("&quot;");
    entities['\''] = NamedEntity("&#39;");
    return entities;
}();

constexpr char kLineBreak[] = "\r\n";
constexpr char kReplacement[] = "&#65533;"; // U+FFFD
constexpr char kSpanClose[] = "</span>";
constexpr char kClassSpanOpen[] = "<span class=\"z"; // then the class number and "\">"
constexpr char kSpanOpen[] = "<span class=\"";

// The most one character writes with the spans around it: a span closed
// and one of a class number of up to three digits opened, then a framed
// stand-in of up to four letters.
constexpr std::size_t kCharacterRoom = 64;
static_assert(sizeof kSpanClose + sizeof kClassSpanOpen + 3 + 2 + sizeof kSpanOpen +
                  std::char_traits<char>::length(kHtmlStandInClass) + 2 + 4 + sizeof kSpanClose <=
              kCharacterRoom);

void Write(char*& out, const char* bytes, std::size_t length)
{
    std::memcpy(out, bytes, length);
    out += length;
}

// The character of two or more bytes at index at, or the malformed byte
// there, as AppendHtmlCharacter shows it (framed), written at out when
// Writes; returns its length.
template <bool Writes>
std::size_t EscapeWide(const unsigned char* pairs, std::size_t count, std::size_t at, char*& out, bool& framed)
{
    const auto byte = [&](std::size_t offset) -> unsigned { return at + offset < count ? pairs[2 * (at + offset)] : 0; };
    const unsigned lead = pairs[2 * at];
    const unsigned second = byte(1);
    unsigned third = 0;
    unsigned fourth = 0;
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        if ((second & 0xC0) == 0x80) {
            length = 2;
            code = ((lead & 0x1F) << 6) | (second & 0x3F);
        }
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // Neither overlong forms nor surrogates.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        third = byte(2);
        if (second >= low && second <= high && (third & 0xC0) == 0x80) {
            length = 3;
            code = ((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F);
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        // Neither overlong forms nor values above U+10FFFF.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        third = byte(2);
        fourth = byte(3);
        if (second >= low && second <= high && (third & 0xC0) == 0x80 && (fourth & 0xC0) == 0x80) {
            length = 4;
            code = ((lead & 0x07) << 18) | ((second & 0x3F) << 12) | ((third & 0x3F) << 6) | (fourth & 0x3F);
        }
    }
    if (length == 0) {
        if constexpr (Writes)
            Write(out, kReplacement, sizeof kReplacement - 1);
        return 1;
    }
    // Only C1 controls and some of U+061C..U+2069 have a stand-in.
    if (code <= 0x9F || code == 0x061C || (code >= 0x200E && code <= 0x2069)) {
        if (const char* standIn = HtmlStandInOf(code)) {
            framed = true;
            if constexpr (Writes) {
                Write(out, kSpanOpen, sizeof kSpanOpen - 1);
                Write(out, kHtmlStandInClass, std::strlen(kHtmlStandInClass));
                Write(out, "\">", 2);
                Write(out, standIn, std::strlen(standIn));
                Write(out, kSpanClose, sizeof kSpanClose - 1);
            }
            return length;
        }
    }
    if (code >= 0xFDD0 && (code <= 0xFDEF || (code & 0xFFFE) == 0xFFFE)) { // a noncharacter
        if constexpr (Writes)
            Write(out, kReplacement, sizeof kReplacement - 1);
        return length;
    }
    if constexpr (Writes) {
        out[0] = static_cast<char>(lead);
        out[1] = static_cast<char>(second);
        out[2] = static_cast<char>(third);
        out[3] = static_cast<char>(fourth);
        out += length;
    }
    return length;
}

// Where escaping must stop in a piece of count bytes that is not the
// text's last: before the character that may go on in the next piece.
std::size_t StopBefore(std::size_t count, std::size_t characterMost)
{
    return count >= characterMost ? count - (characterMost - 1) : 0;
}

} // namespace

HtmlBodyWriter::HtmlBodyWriter(const HtmlStyleLooks& looks, const HtmlLook& plain)
    : styleLooks_(looks)
    , plain_(plain)
{
    classOf_.fill(kNotAsked);
}

void HtmlBodyWriter::TakeClasses(const HtmlBodyWriter& survey)
{
    classOf_ = survey.classOf_;
    looks_ = survey.looks_;
}

// Styles that look like the page's plain text get no class; the others one
// per look, numbered in the order the looks first occur.
int HtmlBodyWriter::ClassOf(unsigned char style)
{
    std::int16_t& known = classOf_[style];
    if (known != kNotAsked)
        return known;
    const HtmlLook& look = styleLooks_[style];
    known = -1;
    if (look == plain_)
        return known;
    std::size_t index = 0;
    while (index < looks_.size() && !(looks_[index] == look))
        ++index;
    if (index == looks_.size())
        looks_.push_back(look);
    return known = static_cast<std::int16_t>(index);
}

void HtmlBodyWriter::Add(std::string_view styled, std::string* body)
{
    const auto* pairs = reinterpret_cast<const unsigned char*>(styled.data());
    const std::size_t count = styled.size() / 2;
    std::size_t at = 0;
    if (heldCount_ > 0) {
        // The bytes held from the last piece first, joined with as much of
        // this one as a character that starts among them may need.
        std::array<unsigned char, 2 * (kCharacterMost - 1 + kCharacterMost)> joined;
        const std::size_t taken = std::min(count, kCharacterMost);
        std::memcpy(joined.data(), held_.data(), 2 * heldCount_);
        std::memcpy(joined.data() + 2 * heldCount_, pairs, 2 * taken);
        const std::size_t joinedCount = heldCount_ + taken;
        if (taken == count) { // the whole piece is in the join
            Hold(joined.data(), Escape(joined.data(), joinedCount, 0, StopBefore(joinedCount, kCharacterMost), body),
                 joinedCount);
            return;
        }
        at = Escape(joined.data(), joinedCount, 0, heldCount_, body) - heldCount_;
        heldCount_ = 0;
    }
    Hold(pairs, Escape(pairs, count, at, StopBefore(count, kCharacterMost), body), count);
}

void HtmlBodyWriter::End(std::string* body)
{
    const std::array<unsigned char, 2 * (kCharacterMost - 1)> held = held_;
    const std::size_t count = heldCount_;
    heldCount_ = 0;
    Escape(held.data(), count, 0, count, body);
    if (open_ >= 0 && body != nullptr)
        body->append(kSpanClose, sizeof kSpanClose - 1);
    open_ = -1;
}

void HtmlBodyWriter::Hold(const unsigned char* pairs, std::size_t from, std::size_t count)
{
    heldCount_ = count - from;
    std::memcpy(held_.data(), pairs + 2 * from, 2 * heldCount_);
}

// The characters that start at indexes at.. before stop of the count bytes
// of text (with their styles) at pairs; returns the index after the last.
std::size_t HtmlBodyWriter::Escape(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop,
                                   std::string* body)
{
    const std::size_t end = body != nullptr ? EscapeCharacters<true>(pairs, count, at, stop, body)
                                            : EscapeCharacters<false>(pairs, count, at, stop, body);
    escaped_ += end - at;
    return end;
}

template <bool Writes>
std::size_t HtmlBodyWriter::EscapeCharacters(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop,
                                             std::string* body)
{
    // Room for a block of characters is made before it, so that the loop
    // writes through a pointer.
    constexpr std::size_t kBlock = 256;
    std::size_t used = Writes ? body->size() : 0;
    int open = open_;
    while (at < stop) {
        const std::size_t blockStop = stop - at > kBlock ? at + kBlock : stop;
        char* out = nullptr;
        if constexpr (Writes) {
            if (body->size() - used < kBlock * kCharacterRoom)
                body->resize(used + std::max<std::size_t>(kBlock * kCharacterRoom, 1 << 16));
            out = body->data() + used;
        }
        while (at < blockStop) {
            const unsigned char c = pairs[2 * at];
            const Kind kind = kKinds[c];
            // Blanks and line breaks look alike in every style: they stay in
            // the run around them, which keeps the page small.
            if (kind == kBlank) {
                if constexpr (Writes)
                    *out++ = static_cast<char>(c);
                ++at;
                continue;
            }
            if (kind == kLineFeed || kind == kReturn) {
                if constexpr (Writes)
                    Write(out, kLineBreak, 2);
                at += kind == kReturn && at + 1 < count && pairs[2 * at + 2] == '\n' ? 2 : 1;
                continue;
            }
            const unsigned char style = pairs[2 * at + 1];
            int wanted = classOf_[style];
            if (wanted == kNotAsked)
                wanted = ClassOf(style);
            if (wanted != open) {
                if constexpr (Writes) {
                    if (open >= 0)
                        Write(out, kSpanClose, sizeof kSpanClose - 1);
                    if (wanted >= 0) {
                        Write(out, kClassSpanOpen, sizeof kClassSpanOpen - 1);
                        const int number = wanted + 1;
                        if (number >= 100)
                            *out++ = static_cast<char>('0' + number / 100);
                        if (number >= 10)
                            *out++ = static_cast<char>('0' + number / 10 % 10);
                        *out++ = static_cast<char>('0' + number % 10);
                        Write(out, "\">", 2);
                    }
                }
                open = wanted;
            }
            if (kind == kCopied) {
                if constexpr (Writes)
                    *out++ = static_cast<char>(c);
                ++at;
            } else if (kind == kEntity) {
                if constexpr (Writes) {
                    const Entity& entity = kEntities[c];
                    std::memcpy(out, entity.text, sizeof entity.text);
                    out += entity.length;
                }
                ++at;
            } else {
                at += EscapeWide<Writes>(pairs, count, at, out, framesStandIns_);
            }
        }
        if constexpr (Writes)
            used = static_cast<std::size_t>(out - body->data());
    }
    if constexpr (Writes)
        body->resize(used);
    open_ = open;
    return at;
}

} // namespace Routines
