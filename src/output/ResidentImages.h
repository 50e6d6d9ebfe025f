// SPDX-License-Identifier: MIT
#pragma once

#include "output/Delivery.h"

#include <cstddef>
#include <list>

namespace orv {

// True when the document's pixels may go: delivered and unchanged since, and
// its file still the one written, holding exactly these pixels.
bool CanDropPixels(const CaptureDocument& doc);
// Frees the pixels; RestorePixels reads them back from the saved file.
void DropPixels(CaptureDocument& doc);
// Reads dropped pixels back. When the file was changed or removed meanwhile
// the image is lost: the document is left empty and an Error says why.
void RestorePixels(CaptureDocument& doc);

// Keeps the pixels of the capture windows in use within a budget: a long
// timed run opens a window per capture, and each would otherwise hold its
// frame for the rest of the program. Documents that cannot be read back
// (never saved, changed since) always keep their pixels.
class ResidentImages {
public:
    // About ten 1080p captures.
    static constexpr size_t kDefaultBudget = size_t(64) << 20;

    explicit ResidentImages(size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}
    ResidentImages(const ResidentImages&) = delete;
    ResidentImages& operator=(const ResidentImages&) = delete;

    // The document's pixels are needed now: restores them when dropped, then
    // drops those of the least recently used documents beyond the budget.
    void Use(CaptureDocument& doc);
    // The document is going away.
    void Forget(const CaptureDocument& doc);

private:
    size_t budget_;
    std::list<CaptureDocument*> order_; // most recently used first
};

} // namespace orv
