// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"

#include <optional>
#include <string>

namespace orv {

// One entry of the save dialog's filter for file output. The dialog shows
// the patterns after the name; a new format is one more row.
struct FileOutputFilterEntry {
    const char* name;
    const char* patterns; // separated by ";"
    ImageFileFormat format;
};
inline constexpr FileOutputFilterEntry kFileOutputFilterEntries[] = {
    {"Bitmaps", "*.bmp", ImageFileFormat::BMP},
    {"JPEG Images", "*.jpg;*.jpeg", ImageFileFormat::JPG},
    {"TIFF Images", "*.tif;*.tiff", ImageFileFormat::TIF},
    {"PNG Images", "*.png", ImageFileFormat::PNG},
    {"PCX Images", "*.pcx", ImageFileFormat::PCX},
};
// "All images" with every pattern (index 1, the extension decides), then the
// entries above from index 2, as "name|patterns|name|patterns...".
std::string FileOutputFilter();
// Open Image's filter: "All pictures" with every format the picture layer
// reads (index 1), then one entry per format, extensions of one format together.
std::string OpenPictureFilter();
inline constexpr const char* kCatalogPrefix = "IMAGE-";

// ".BMP", ".JPG", ".TIF" or ".PNG".
std::string ExtensionFor(ImageFileFormat format);
// Decimal n with "0" in front up to `width` characters; longer numbers stay whole.
std::string ZeroPad(int n, int width);
// By the upper-cased extension: .BMP, .JPG/.JPEG, .TIF and .PNG; anything
// else, ".TIFF" and no extension included, is BMP.
ImageFileFormat FormatFromExtension(const std::string& name);
// The format of filter entry `index` (2 and up); empty (the extension
// decides) for "All images" and indices outside the list.
std::optional<ImageFileFormat> FormatFromFilterIndex(int index);
// True when the last path element has a "." in it.
bool HasExtension(const std::string& name);
// Appends "/" unless the folder already ends in one.
std::string WithSlash(std::string folder);

// The first free folder + prefix + ZeroPad(i, 4) + extension for i = 1, 2...,
// in `defaultFolder` when `folder` is empty. The name is claimed by creating
// an empty file exclusively, so two deliveries never pick the same one; the
// caller removes it again when its save fails.
std::string NextFreeFileName(const std::string& prefix, const std::string& folder, ImageFileFormat format,
                             const std::string& defaultFolder);

// Where captures go when the settings name no folder: the user's Pictures
// folder (created when missing), else the home folder. Always ends in "/".
std::string DefaultCaptureFolder();

} // namespace orv
