// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

constexpr const char* kCaptureUsage =
    "[--desktop | --active-window | --region X,Y,W,H] [--delay MS] (-o FILE | --clipboard)";

// One grab asked for on the command line.
struct CaptureRequest {
    enum class Source { Desktop, ActiveWindow, Region };
    Source source = Source::Desktop;
    TRect region;
    int delay = 0; // milliseconds
    std::string output;
    bool toClipboard = false;
};

// UsageError for bad arguments.
CaptureRequest ParseCaptureArgs(const std::vector<std::string>& args);
// Waits the delay and grabs at 24 bits per pixel.
TBitmap GrabRequested(const CaptureRequest& request);

// True when the capture verb can run without the toolkit: a grab to a file.
bool IsLeanCapture(const std::vector<std::string>& args);
// Runs such a capture with the command line's messages and exit statuses;
// the program's entry calls it before any toolkit library is loaded.
int RunLeanCapture(const std::vector<std::string>& args);

} // namespace orv
