// SPDX-License-Identifier: MIT
#include "output/WindowLayout.h"
#include "base/Messages.h"

#include <algorithm>

namespace orv {

// A client 500 wide and an image 300 wide give 100; equal sizes give 0 as well.
int CentredOffset(int client, int image) { return client > image ? (client - image) / 2 : 0; }

std::vector<TPoint> WindowTiles(TSize tile, TSize window)
{
    std::vector<TPoint> tiles;
    // A tile without width or height returns no tiles, since stepping by it would never advance.
    if (tile.cx <= 0 || tile.cy <= 0)
        return tiles;
    for (int y = 0; y < window.cy; y += tile.cy)
        for (int x = 0; x < window.cx; x += tile.cx)
            tiles.push_back({x, y});
    return tiles;
}

std::vector<TRect> ScrollBoxTiles(TSize tile, TSize client, int scrollX, int scrollY)
{
    std::vector<TRect> tiles;
    const int W = tile.cx, H = tile.cy;
    if (W <= 0 || H <= 0)
        return tiles;
    // The remainders shift the grid with the content: tile width 64 and scrollX 100 give 36, so
    // the first column starts at x = -36.
    const int hx = scrollX % W, vy = scrollY % H;
    // The loops run one tile past client / tile because the shift can expose part of an extra row
    // and column; tiles wholly outside drop out at the w and h check.
    for (int j = 0; j <= client.cy / H + 1; ++j)
        for (int i = 0; i <= client.cx / W + 1; ++i) {
            int x = i * W - hx, y = j * H - vy;
            // Only the right and bottom edges are cut; a tile starting at a negative x or y keeps
            // its full width and height.
            int w = std::min(W, client.cx - x), h = std::min(H, client.cy - y);
            if (w > 0 && h > 0)
                tiles.push_back({x, y, x + w, y + h});
        }
    return tiles;
}

std::string PixelFormatName(int n)
{
    switch (n) {
    case 1:
        return _("Monochrome");
    case 4:
        return _("16 colors");
    case 8:
        return _("256 colors");
    case 16:
        return _("HighColor 16-bit");
    case 24:
        return _("TrueColor 24-bit");
    case 32:
        return _("TrueColor 32-bit");
    default:
        // Any other depth is named by its number, such as "Unknown 2-bit".
        return Compose(_("Unknown %1-bit"), { std::to_string(n) });
    }
}

std::string PreviewSizeText(int width, int height)
{
    return Compose(_("%1x%2 pixels"), { std::to_string(width), std::to_string(height) });
}

} // namespace orv
