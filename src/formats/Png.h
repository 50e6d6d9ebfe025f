// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/ByteSink.h"
#include "image/RowSource.h"

#include <span>
#include <string>

namespace orv {

// Deflate levels from 0 (stored) to 9 (smallest). With the Paeth filter,
// level 3 packs a desktop smaller than common screenshot tools do, in well
// under their time; higher levels gain a few percent at twice the time.
constexpr int kDefaultPngLevel = 3;
// For the clipboard: the PNG is only passed to another program, never kept,
// so it is made as fast as it can be.
constexpr int kClipboardPngLevel = 1;

// Every PNG comes back as 24 bits, as pictures from the other readers of
// foreign formats do; transparent parts are laid on white.
TBitmap ReadPng(std::span<const uint8_t> data, const std::string& name);
// 1, 4 and 8 bits as palette PNGs, 16 bits widened, 24 and 32 bits as RGB (the
// fourth byte of a 32-bit pixel is not alpha).
void WritePng(const TBitmap& bitmap, ByteSink& sink, int level = kDefaultPngLevel);
// The same from rows asked top-down.
void WritePng(RowSource& rows, ByteSink& sink, int level = kDefaultPngLevel);

// The eight bytes every PNG file starts with.
bool LooksLikePng(std::span<const uint8_t> data);

} // namespace orv
