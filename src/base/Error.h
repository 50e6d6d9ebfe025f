// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// The one error type: lower layers raise it with a message for the user,
// the GUI's application-wide handler or the command line's main shows it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace orv
