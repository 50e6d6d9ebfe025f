// SPDX-License-Identifier: MIT
#pragma once

namespace orv {

// The formats that Qt's image readers add to the picture layer.
struct QtFormat {
    const char* extension;
    const char* description;
    const char* qtFormat;
    const char* kind;
};

constexpr QtFormat kQtFormats[] = {
    {"gif", "GIF Image", "gif", "GIF"},
    {"ico", "Icon", "ico", "icon"},
    {"cur", "Cursor", "cur", "cursor"},
    {"ppm", "Portable Pixmap", "ppm", "PPM"},
    {"pgm", "Portable Graymap", "pgm", "PGM"},
    {"pbm", "Portable Bitmap", "pbm", "PBM"},
    {"xpm", "X Pixmap", "xpm", "XPM"},
    {"xbm", "X Bitmap", "xbm", "XBM"},
};


} // namespace orv
