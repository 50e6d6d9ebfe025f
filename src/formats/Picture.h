// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/ByteSink.h"
#include "image/RowSource.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv {

// What a writer may be asked for beyond the pixels.
struct WriteOptions {
    int jpegQuality = 90;        // 1 to 100
    bool jpegGrayscale = false;  // single-channel output
    bool jpegProgressive = false;
    int pngLevel = 3;            // zlib level, 0 to 9 (kDefaultPngLevel)
};

// One registered image format, known by its file extension as the platform's
// picture class knew them. A format may only read or only write.
struct PictureFormat {
    std::string extension;   // lower case, without the dot
    std::string description; // as shown in file dialogs
    std::function<TBitmap(std::span<const uint8_t> data, const std::string& name)> read;
    std::function<void(const TBitmap& bitmap, ByteSink& sink, const WriteOptions& options)> write;
    // The same from rows of 24 or 32 bits, for pictures that never exist whole.
    std::function<void(RowSource& rows, ByteSink& sink, const WriteOptions& options)> writeRows;
    // The pixel formats whose rows writeRows writes byte for byte as `write`
    // writes a bitmap of that format (`write` converts the others first).
    std::vector<PixelFormat> exactRows = {};
    // The rows of a file as `read` would give them, read from the data in
    // place; null where this file needs the whole decode. Refuses a broken
    // file as `read` does, before any row is asked for.
    std::function<std::unique_ptr<RowSource>(std::span<const uint8_t> data, const std::string& name)> readRows = {};
};

// Lower-case extension of a path without the dot; empty when there is none.
std::string ExtensionOf(const std::string& path);

// The formats known to the picture layer, the built-in ones first.
const std::vector<PictureFormat>& PictureFormats();
// Adds a format (or replaces the one with the same extension).
void RegisterPictureFormat(PictureFormat format);
const PictureFormat* FindPictureFormat(const std::string& extension);

// The path that means standard input or output on the command line.
inline bool IsStandardStream(const std::string& path) { return path == "-"; }

// The extension of the built-in format whose signature starts the data
// ("bmp", "jpg", "png", "pcx"); empty when none does.
std::string SniffPictureFormat(std::span<const uint8_t> data);

// Loads any registered format by the path's extension; "-" reads standard
// input and tells the format from the data.
TBitmap LoadPicture(const std::string& path);
// Writes by the path's extension (or by `format`, an extension, when given),
// atomically: on failure no partial file is left and an existing file stays as
// it was. "-" writes to standard output, as PNG unless `format` says otherwise.
void SavePicture(const TBitmap& bitmap, const std::string& path, const WriteOptions& options = {},
                 const std::string& format = {});
// The same from rows, for the formats that write rows (every built-in one).
void SavePicture(RowSource& rows, const std::string& path, const WriteOptions& options = {},
                 const std::string& format = {});
// LoadPicture then SavePicture, with the same bytes out and the same
// refusals; where both formats allow it the rows go from the mapped input
// file to the writer one at a time, and the picture is never held whole.
void ConvertPicture(const std::string& in, const std::string& out, const WriteOptions& options = {},
                    const std::string& format = {});
// The writable format SavePicture would use for that path, or null.
const PictureFormat* TargetPictureFormat(const std::string& path, const std::string& format = {});

} // namespace orv
