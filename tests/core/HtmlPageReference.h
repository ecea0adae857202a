#pragma once
// The HTML page of styled text written the plain way, one character at a
// time through AppendHtmlCharacter: what core/HtmlPage must give for every
// input, however it gets there.

#include "core/html/HtmlPage.h"

#include <string>
#include <string_view>
#include <vector>

namespace HtmlPageReference {

// The page of the styled text in the given pieces, each read as
// Routines::HtmlPageBuilder::Add reads it (a piece's odd last byte has no
// style and is dropped).
std::string Page(const Routines::HtmlPageSettings& settings, const std::vector<std::string_view>& pieces,
                 const Routines::HtmlStyleLooks& looks);

} // namespace HtmlPageReference
