// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"

#include <optional>
#include <string>

namespace orv {

// The save dialog's filter for file output; indices 1 to 5. The TIFF entry
// is named as Targa and has no pattern, as users of earlier versions know it.
inline constexpr const char* kFileOutputFilter =
    "All (*.bmp,*.jpg,*.tif,*.png)|*.jpg;*.bmp;*.tif;*.png|Bitmaps (*.bmp)|*.bmp|JPEG Images (*.jpg)|*.jpeg|"
    "PNG Images (*.png)|*.png|Targa Image (*.tif)";
inline constexpr const char* kCatalogPrefix = "IMAGE-";

// ".BMP", ".JPG", ".TIF" or ".PNG".
std::string ExtensionFor(ImageFileFormat format);
// Decimal n with "0" in front up to `width` characters; longer numbers stay whole.
std::string ZeroPad(int n, int width);
// By the upper-cased extension: .BMP, .JPG/.JPEG, .TIF and .PNG; anything
// else, ".TIFF" and no extension included, is BMP.
ImageFileFormat FormatFromExtension(const std::string& name);
// BMP for filter 2, JPG for 3, PNG for 4; empty (the extension decides) for
// 1, 5 and others.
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
