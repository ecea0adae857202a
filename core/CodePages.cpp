#include "core/CodePages.h"

namespace Routines {

// Placeholder conversions until the code-page tables land.
std::string DecodeCp866(std::string_view bytes) { return std::string(bytes); }
std::string EncodeCp866(std::string_view utf8) { return std::string(utf8); }
std::string DecodeCp1251(std::string_view bytes) { return std::string(bytes); }

} // namespace Routines
