// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/ByteSink.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orv {

// What a writer may be asked for beyond the pixels.
struct WriteOptions {
    int jpegQuality = 90;        // 1 to 100
    bool jpegGrayscale = false;  // single-channel output
    bool jpegProgressive = false;
};

// One registered image format, known by its file extension as the platform's
// picture class knew them. A format may only read or only write.
struct PictureFormat {
    std::string extension;   // lower case, without the dot
    std::string description; // as shown in file dialogs
    std::function<TBitmap(std::span<const uint8_t> data, const std::string& name)> read;
    std::function<void(const TBitmap& bitmap, ByteSink& sink, const WriteOptions& options)> write;
};

// Lower-case extension of a path without the dot; empty when there is none.
std::string ExtensionOf(const std::string& path);

// The formats known to the picture layer, the built-in ones first.
const std::vector<PictureFormat>& PictureFormats();
// Adds a format (or replaces the one with the same extension).
void RegisterPictureFormat(PictureFormat format);
const PictureFormat* FindPictureFormat(const std::string& extension);

// Loads any registered format by the path's extension.
TBitmap LoadPicture(const std::string& path);
// Writes by the path's extension, atomically: on failure no partial file is
// left and an existing file stays as it was.
void SavePicture(const TBitmap& bitmap, const std::string& path, const WriteOptions& options = {});

} // namespace orv
