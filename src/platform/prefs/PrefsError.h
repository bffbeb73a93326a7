#pragma once

#include <stdexcept>
#include <string>

namespace platform::prefs {

/// The store cannot be opened or read; the message names the file and the reason. The file is
/// left as it was.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::prefs
