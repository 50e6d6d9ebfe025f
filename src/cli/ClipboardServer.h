// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <sys/types.h>

namespace orv {

// Hands the image to a fresh process of ours, "orvandel capture
// --clipboard-owner DATA READY", that owns the clipboard until another
// program takes it (a clipboard manager counts), so the image outlives the
// command. Returns once that process owns the clipboard.
void ServeClipboard(const TBitmap& image);

// That process: reads a BMP from one descriptor, takes the clipboard through
// orvandel-x11.so (Xlib, no toolkit), says so on the other and serves until
// the clipboard is taken.
int RunClipboardOwner(int dataFd, int readyFd);

// Starts "orvandel capture OPTION DATA READY" with only those two descriptors
// (and standard input, output and error) passed on; returns its pid.
pid_t StartClipboardOwner(const char* option, int dataFd, int readyFd);
// Waits for the owner's byte on `readyFd` (closing it); throws, naming
// `what`, when the owner ended without taking the clipboard.
void AwaitClipboardOwner(pid_t pid, int readyFd, const char* what);

// The same from a forked copy of this process, which has the image already:
// for the command line, which has no threads nor toolkit that a fork could
// leave half-held. A process that has loaded Qt uses ServeClipboard.
void ServeClipboardForked(const TBitmap& image);

// The same, forked before the screen is read: the owner opens its own
// connection to the display while this process captures, and takes the
// clipboard once Deliver hands it the PNG. Going without a delivery (a
// capture that failed) leaves the clipboard as it was.
class EarlyClipboardOwner {
public:
    EarlyClipboardOwner();
    ~EarlyClipboardOwner();
    EarlyClipboardOwner(const EarlyClipboardOwner&) = delete;
    EarlyClipboardOwner& operator=(const EarlyClipboardOwner&) = delete;

    // Writes the PNG, hands it over and returns once the clipboard is ours.
    void Deliver(const TBitmap& image);

private:
    pid_t pid_ = -1;
    int data_ = -1, ready_ = -1;
};

} // namespace orv
