#pragma once
// The encodings a document can be stored in, and the names they go by.

#include <optional>
#include <string>
#include <string_view>

namespace Routines {

enum class TextEncoding { Cp866, Cp1251, Utf8 };

// How the current document is written back: its encoding, and for UTF-8
// documents whether the file begins with a byte-order mark and whether its
// lines end with LF alone (a file from Linux keeps its form). Code-page
// documents always end their lines with CR LF.
struct DocumentEncoding {
    TextEncoding encoding = TextEncoding::Cp866;
    bool byteOrderMark = false;
    bool lfBreaks = false;

    bool operator==(const DocumentEncoding&) const = default;
};

// "CP866", "CP1251", "UTF-8": the name a pupil reads.
const char* EncodingName(TextEncoding encoding);

// The captions of the settings' encoding buttons, which gcc.ini stores:
// "CP866", "CP1251", "UTF8". Parsing ignores letter case; anything else
// gives nothing.
const char* EncodingSettingName(TextEncoding encoding);
std::optional<TextEncoding> ParseEncodingSetting(std::string_view text);

} // namespace Routines
