// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <functional>
#include <vector>

namespace orv {

// Serves `image` on the CLIPBOARD selection of $DISPLAY until another program
// takes it, with plain Xlib (no toolkit to start). image/png is written at
// once on a second thread with the picture layer's writer, so it is ready
// about when the first program asks; image/bmp is made when first asked for.
// Data longer than one request goes in INCR steps. `ready` is called once the
// selection is ours. An Error when there is no display or the selection
// cannot be taken.
void ServeClipboardImage(const TBitmap& image, const std::function<void()>& ready);

// The same for a PNG still being made: the display is opened while `await`
// gives the PNG, and the selection is taken only after it, so that a capture
// that fails leaves the clipboard as it was (an empty PNG: false, nothing
// served). image/bmp is decoded from the PNG when first asked for.
bool ServeClipboardPng(const std::function<std::vector<uint8_t>()>& await, const std::function<void()>& ready);

// The module's entry point (orvandel-x11.so): reads a BMP from `dataFd`,
// serves it, and writes one byte to `readyFd` once the clipboard is ours.
// 0 when another program took the clipboard, else 1 with the reason in `why`.
using ClipboardOwnerEntry = int (*)(int dataFd, int readyFd, char* why, size_t size);
inline constexpr const char* kClipboardOwnerEntry = "orv_serve_clipboard";
// The same for an image at hand (a forked copy of the command line).
using ClipboardImageEntry = int (*)(const TBitmap* image, int readyFd, char* why, size_t size);
inline constexpr const char* kClipboardImageEntry = "orv_serve_clipboard_image";
// The same for a PNG that comes on `dataFd` up to its end, read once the
// display is open; 1 with an empty `why` when none came.
using ClipboardPngEntry = int (*)(int dataFd, int readyFd, char* why, size_t size);
inline constexpr const char* kClipboardPngEntry = "orv_serve_clipboard_png";

} // namespace orv
