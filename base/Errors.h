#pragma once
// Failures are exceptions carrying a Russian message that names the file or
// folder and says what went wrong; the windows show the message as it is.

#include <stdexcept>
#include <string>

namespace Routines {

class ZevraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file or folder could not be read, written or entered.
class IoError : public ZevraError {
public:
    using ZevraError::ZevraError;
};

} // namespace Routines
