// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// Hands the text to a fresh process of ours, "orvandel capture
// --clipboard-text-owner DATA READY", that owns the clipboard until another
// program takes it, so the text outlives the command. Returns once that
// process owns the clipboard.
void ServeClipboardText(const std::string& text);

// That process: reads the text from one descriptor, takes the clipboard,
// says so on the other and serves until the clipboard is taken.
int RunClipboardTextOwner(int dataFd, int readyFd);

} // namespace orv
