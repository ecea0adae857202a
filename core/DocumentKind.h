#pragma once

namespace Routines {

// The state of the main window's three kind radio buttons.
enum class DocumentKind { C, Cpp, Header };

} // namespace Routines
