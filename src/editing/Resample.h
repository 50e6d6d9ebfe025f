// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/RowSource.h"

#include <memory>

namespace orv {

// The resampling filters in the Resize dialog's order; the index is stored
// with the dialog's settings, so never renumber.
enum class ResampleFilter : int { Box = 0, Triangle, Hermite, Bell, Spline, Lanczos3, Mitchell };
constexpr int kResampleFilterCount = 7;

// Index of the Resample radio group to filter; anything out of range is Box.
ResampleFilter FilterFromIndex(int index);
const char* FilterName(ResampleFilter filter); // "Box", ..., "Lanczos 3", "Mitchell"

using Kernel = float (*)(float);
float BoxKernel(float x);
float TriangleKernel(float x);
float HermiteKernel(float x);
float BellKernel(float x);
float SplineKernel(float x);
float Lanczos3Kernel(float x);
float MitchellKernel(float x);
Kernel KernelOf(ResampleFilter filter);
float DefaultSupport(ResampleFilter filter);

// Resizes `source` into `destination`, which becomes 32 bits per pixel and
// newWidth x newHeight. Radius 0 takes the filter's default support. An empty
// source leaves the destination alone.
// The most pixels a resized image may have (1 GB at 32 bits a pixel).
constexpr uint64_t kMaxResizePixels = uint64_t(1) << 28;
// Throws an Error naming the size when its image cannot be held: beyond
// kMaxResizePixels, or more than the memory available.
void CheckResizeFits(int newWidth, int newHeight, int sourceWidth, int sourceHeight);

void ResampleBitmap(int newWidth, int newHeight, ResampleFilter filter, TBitmap& destination, const TBitmap& source,
                    float radius);

// The same resize as rows of 32 bits, worked out a band at a time in the
// order a writer asks for them: the result is never held whole. The same
// checks and the same pixels as ResampleBitmap; the size must be positive.
std::unique_ptr<RowSource> ResampleRows(int newWidth, int newHeight, ResampleFilter filter, const TBitmap& source,
                                        float radius);

// The two-pass integer-weight filter from a 24- or 32-bit source into a
// 32-bit destination (both sized by the caller).
void FilteredStretch(Kernel kernel, const TBitmap& source, TBitmap& destination, float radius);

} // namespace orv
