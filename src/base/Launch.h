// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace orv {

// Files handed to other programs of the desktop go as bytes: a file name
// need not be UTF-8, and a name read as text would name another file.

// "file://" and the absolute path, every byte other than the URI's
// unreserved characters and "/" percent-encoded (a space, "%" and bytes
// that are no UTF-8 too).
std::string FileUri(const std::string& absolutePath);

// Runs argv[0], found on PATH, with these arguments byte for byte, in a
// process of its own that this one never waits for. False when it could
// not be started.
bool StartDetached(const std::vector<std::string>& argv);

// Runs argv[0], found on PATH, with these arguments byte for byte, as a child
// of this process that the caller reaps (waitpid). Its process id, or -1 when
// it could not be started.
int StartChild(const std::vector<std::string>& argv);

} // namespace orv
