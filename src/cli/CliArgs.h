// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <string>
#include <vector>

namespace orv {

// Exit statuses of the command line.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;   // the operation failed (unreadable file, write error...)
constexpr int kExitUsage = 2;    // bad arguments

// Bad arguments: reported with the verb's usage and exit status 2.
class UsageError : public Error {
public:
    using Error::Error;
};

// Small helpers for the verbs.
int ParseIntArg(const std::string& text, const std::string& what, int min, int max);
// Splits "a,b,c,d" into exactly `count` integers.
std::vector<int> ParseIntList(const std::string& text, const std::string& what, size_t count);

} // namespace orv
