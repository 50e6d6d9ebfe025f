// SPDX-License-Identifier: MIT
#pragma once

#include "image/Canvas.h"

#include <string>
#include <vector>

namespace orv {

// Left (or top) edge that centres an image in a client area; 0 when the
// image does not fit and the area scrolls instead.
int CentredOffset(int client, int image);

// Capture window background: one tile at each multiple of the tile size
// while it starts inside the window's full size.
std::vector<TPoint> WindowTiles(TSize tile, TSize window);

// Scroll box background: the tiles follow the content, so the pattern starts
// above and left of the corner by the scroll offsets modulo the tile size.
// Each rectangle is where the tile's part (0, 0, width, height) goes, cut at
// the client edge.
std::vector<TRect> ScrollBoxTiles(TSize tile, TSize client, int scrollX, int scrollY);

// Colour-depth names by bits per pixel times colour planes.
std::string PixelFormatName(int bitsTimesPlanes);
// "1024x768 pixels".
std::string PreviewSizeText(int width, int height);

} // namespace orv
