#pragma once
// The editor's text as the HTML page writer reads it: styled pairs (byte,
// style, byte, style...) from the C/C++ styler, in pieces.

#include "core/html/CppStyler.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Routines {

// The styled text (byte, style, byte, style...) of a text for a reader that
// asks for it more than once, as the page writer does: handed piece by
// piece, each piece at most 2 * pieceBytes long, never as a whole styled
// copy. The first reading styles the text and keeps a compact record of its
// runs (one or two bytes a run); later readings replay the record instead of
// styling again, so the text must not change in between.
class StyledCppText {
public:
    explicit StyledCppText(std::size_t pieceBytes = std::size_t(1) << 18);
    void Read(std::string_view text, const std::function<void(std::string_view)>& add);

private:
    std::size_t pieceBytes_;
    bool recorded_ = false;
    std::string record_;
};

} // namespace Routines
