#include "core/html/HtmlBody.h"

#include "core/html/HtmlText.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Routines {
namespace {

// What a byte of text is to the escaping loop.
enum Kind : unsigned char {
    kCopied,   // printable ASCII that the page carries as it is
    kBlank,    // a space or a tab: carried as it is, in whatever span is open
    kEntity,   // a markup character or a control, written as an entity
    kLineFeed, // a line break
    kReturn,   // a line break, alone or with the LF after it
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

// What a byte of text is to the survey: kMayAsk where the byte's style
// would be asked for if no other character has it (not a blank or a line
// break), kMayStandIn where a character with a stand-in may start
// (U+0080..U+009F, U+061C, U+200E..U+2069).
constexpr std::uint8_t kMayAsk = 1;
constexpr std::uint8_t kMayStandIn = 2;
constexpr std::array<std::uint8_t, 256> kSurveyed = [] {
    std::array<std::uint8_t, 256> surveyed{};
    surveyed.fill(kMayAsk);
    for (const unsigned char blank : {' ', '\t', '\r', '\n'})
        surveyed[blank] = 0;
    for (const unsigned char lead : {0xC2, 0xD8, 0xE2})
        surveyed[lead] |= kMayStandIn;
    return surveyed;
}();

// The entity of each ASCII byte of kind kEntity, as core/html/HtmlText.h writes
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
// The most one step of the loop writes: a run of plain characters, then
// one character on its own.
constexpr std::size_t kStepRoom = 8 + kCharacterRoom;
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

#if defined(__SSE2__)
// Runs of characters that the page carries as they are, in the open span,
// found eight bytes at a time: ASCII but markup characters and controls,
// blanks, and two-byte characters but C1 controls (U+0080..U+009F) and
// U+061C, in the styles known to be of the open span's class.
class PlainRuns {
public:
    static constexpr std::size_t kWidth = 8;

    // The styles of the class of a newly opened span.
    void Restart(const std::array<std::uint16_t, HtmlBodyWriter::kRunStyles>& styles)
    {
        for (std::size_t i = 0; i < styles.size(); ++i)
            styles_[i] = _mm_set1_epi16(static_cast<short>(styles[i]));
    }

    // How many of the kWidth bytes of text (with their styles) at pairs
    // from the first are such a run, never ending inside a character;
    // when write, all of them are written at out.
    std::size_t Length(const unsigned char* pairs, char* out, bool write) const
    {
        const __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs));
        const __m128i text = _mm_and_si128(both, _mm_set1_epi16(0xFF));
        const __m128i style = _mm_srli_epi16(both, 8);
        const auto is = [&text](int c) { return _mm_cmpeq_epi16(text, _mm_set1_epi16(static_cast<short>(c))); };
        const auto within = [&text](int low, int high) {
            return _mm_and_si128(_mm_cmpgt_epi16(text, _mm_set1_epi16(static_cast<short>(low - 1))),
                                 _mm_cmplt_epi16(text, _mm_set1_epi16(static_cast<short>(high + 1))));
        };
        __m128i known = _mm_cmpeq_epi16(style, styles_[0]);
        for (std::size_t i = 1; i < std::size(styles_); ++i)
            known = _mm_or_si128(known, _mm_cmpeq_epi16(style, styles_[i]));
        const __m128i markup =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(is('<'), is('>')), _mm_or_si128(is('&'), is('"'))), is('\''));
        const __m128i blank = _mm_or_si128(is(' '), is('\t'));
        const __m128i ascii = _mm_or_si128(_mm_and_si128(_mm_andnot_si128(markup, within(0x21, 0x7E)), known), blank);
        // A lead byte before a continuation byte, lane by lane.
        const __m128i beforeContinuation = _mm_srli_si128(within(0x80, 0xBF), 2);
        const __m128i beforeHighContinuation = _mm_srli_si128(within(0xA0, 0xBF), 2);
        const __m128i lead = _mm_andnot_si128(is(0xD8), within(0xC3, 0xDF));
        const __m128i twoBytes =
            _mm_and_si128(_mm_or_si128(_mm_and_si128(lead, beforeContinuation), _mm_and_si128(is(0xC2), beforeHighContinuation)),
                          known);
        const __m128i plain = _mm_or_si128(_mm_or_si128(ascii, twoBytes), _mm_slli_si128(twoBytes, 2));
        if (write)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(text, text));
        const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(plain));
        return static_cast<std::size_t>(std::countr_one(lanes)) / 2;
    }

private:
    __m128i styles_[HtmlBodyWriter::kRunStyles];
};
#else
// Without SSE2 every character goes on its own.
class PlainRuns {
public:
    static constexpr std::size_t kWidth = 8;
    void Restart(const std::array<std::uint16_t, HtmlBodyWriter::kRunStyles>&) {}
    std::size_t Length(const unsigned char*, char*, bool) const { return 0; }
};
#endif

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
    notAsked_.fill(1);
    runStyles_.emplace_back().fill(kNoStyle);
}

void HtmlBodyWriter::TakeClasses(const HtmlBodyWriter& survey)
{
    classOf_ = survey.classOf_;
    notAsked_ = survey.notAsked_;
    looks_ = survey.looks_;
    runStyles_ = survey.runStyles_;
}

// Styles that look like the page's plain text get no class; the others one
// per look, numbered in the order the looks first occur.
int HtmlBodyWriter::ClassOf(unsigned char style)
{
    std::int16_t& known = classOf_[style];
    if (known != kNotAsked)
        return known;
    notAsked_[style] = 0;
    const HtmlLook& look = styleLooks_[style];
    if (look == plain_) {
        known = -1;
    } else {
        std::size_t index = 0;
        while (index < looks_.size() && !(looks_[index] == look))
            ++index;
        if (index == looks_.size()) {
            looks_.push_back(look);
            runStyles_.emplace_back().fill(kNoStyle);
        }
        known = static_cast<std::int16_t>(index);
    }
    // The first styles of each class are found in runs.
    std::array<std::uint16_t, kRunStyles>& runStyles = runStyles_[static_cast<std::size_t>(known + 1)];
    const auto free = std::find(runStyles.begin(), runStyles.end(), kNoStyle);
    if (free != runStyles.end())
        *free = style;
    return known;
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
        if (taken > 0)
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
    if (heldCount_ > 0)
        std::memcpy(held_.data(), pairs + 2 * from, 2 * heldCount_);
}

// The characters that start at indexes at.. before stop of the count bytes
// of text (with their styles) at pairs; returns the index after the last.
std::size_t HtmlBodyWriter::Escape(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop,
                                   std::string* body)
{
    const std::size_t end = body != nullptr ? EscapeCharacters<true>(pairs, count, at, stop, body) : Survey(pairs, count, at, stop);
    escaped_ += end - at;
    return end;
}

// Without a body only the classes and the stand-ins that occur matter, and
// those only where a style is met the first time or a stand-in may start:
// blocks of text without either are passed over whole.
std::size_t HtmlBodyWriter::Survey(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop)
{
    constexpr std::size_t kBlock = kSurveyBlock;
    while (at + kBlock < stop) {
        if (!PassesOver(pairs + 2 * at)) {
            at = EscapeCharacters<false>(pairs, count, at, at + kBlock, nullptr);
            continue;
        }
        // On from where a character starts: the last byte that is no
        // continuation byte among the block's last three, else the byte
        // after the block, which none of them can have begun.
        std::size_t next = at + kBlock;
        for (std::size_t back = 1; back < kCharacterMost; ++back)
            if ((pairs[2 * (at + kBlock - back)] & 0xC0) != 0x80) {
                next = at + kBlock - back;
                break;
            }
        at = next;
    }
    return EscapeCharacters<false>(pairs, count, at, stop, nullptr);
}

// Whether none of the kSurveyBlock bytes of text at pairs may start a
// stand-in, and all but blanks and line breaks have styles already asked
// for.
bool HtmlBodyWriter::PassesOver(const unsigned char* pairs) const
{
    unsigned stopping = 0;
    const auto add = [&](unsigned text, unsigned style) {
        const unsigned surveyed = kSurveyed[text];
        stopping |= (surveyed & notAsked_[style]) | (surveyed & kMayStandIn);
    };
    if constexpr (std::endian::native == std::endian::little) {
        // Four bytes of text with their styles read at once, which keeps
        // the compiler from vectorising the table look-ups badly.
        static_assert(kSurveyBlock % 4 == 0);
        for (std::size_t i = 0; i < kSurveyBlock; i += 4) {
            std::uint64_t four;
            std::memcpy(&four, pairs + 2 * i, sizeof four);
            for (int shift = 0; shift < 64; shift += 16)
                add((four >> shift) & 0xFF, (four >> (shift + 8)) & 0xFF);
        }
    } else {
        for (std::size_t i = 0; i < kSurveyBlock; ++i)
            add(pairs[2 * i], pairs[2 * i + 1]);
    }
    return stopping == 0;
}

template <bool Writes>
std::size_t HtmlBodyWriter::EscapeCharacters(const unsigned char* pairs, std::size_t count, std::size_t at, std::size_t stop,
                                             std::string* body)
{
    // The loop writes through a pointer, into room made ahead of it.
    constexpr std::size_t kGrowth = std::size_t{1} << 16;
    std::size_t used = Writes ? body->size() : 0;
    char* out = nullptr;
    const char* limit = nullptr;
    const auto makeRoom = [&] {
        if constexpr (Writes) {
            used = out == nullptr ? used : static_cast<std::size_t>(out - body->data());
            if (body->size() < used + kGrowth)
                body->resize(used + kGrowth);
            out = body->data() + used;
            limit = body->data() + body->size() - kStepRoom;
        }
    };
    makeRoom();
    int open = open_;
    PlainRuns runs;
    runs.Restart(runStyles_[open + 1]);
    while (at < stop) {
        if constexpr (Writes) {
            if (out > limit)
                makeRoom();
        }
        // Many characters at once where they are copied as they are.
        if (count - at >= PlainRuns::kWidth) {
            const std::size_t run = runs.Length(pairs + 2 * at, out, Writes);
            at += run;
            if constexpr (Writes)
                out += run;
            // A run cut short before its last byte may have stopped at the
            // lead byte of a character that the next eight bytes hold whole.
            if (run >= PlainRuns::kWidth - 1 || at >= stop)
                continue;
        }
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
        if (wanted == kNotAsked) {
            wanted = ClassOf(style);
            if (wanted == open)
                runs.Restart(runStyles_[open + 1]);
        }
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
            runs.Restart(runStyles_[open + 1]);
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
        body->resize(static_cast<std::size_t>(out - body->data()));
    open_ = open;
    return at;
}

} // namespace Routines
