// SPDX-License-Identifier: MIT
#include "output/ResidentImages.h"
#include "base/Messages.h"

#include "base/ByteSink.h"
#include "base/Error.h"
#include "formats/Bmp.h"
#include "formats/Jpeg.h"
#include "formats/Png.h"

#include <libdeflate.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>

namespace orv {

namespace {

bool SameFile(const SavedFile& saved, const struct stat& st)
{
    // The file counts as the same only when device, inode, size and modification time in
    // nanoseconds all equal the recorded values; replacing the file changes the inode and editing
    // it in place changes the size or time.
    return uint64_t(st.st_dev) == saved.device && uint64_t(st.st_ino) == saved.inode &&
           uint64_t(st.st_size) == saved.size && int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec ==
                                                     saved.mtimeNs;
}

bool FileUnchanged(const SavedFile& saved)
{
    struct stat st {};
    return stat(saved.path.c_str(), &st) == 0 && SameFile(saved, st);
}

uint32_t PixelsCrc(const TBitmap& image)
{
    uint32_t crc = 0;
    // Only the bytes that hold pixels are checksummed, any row padding beyond them left out: a
    // 10-pixel row is 30 bytes at 24 bits and (10 + 7) / 8 = 2 bytes at 1 bit.
    const size_t used = (size_t(image.Width()) * size_t(image.BitsPerPixel()) + 7) / 8;
    for (int y = 0; y < image.Height(); ++y)
        crc = libdeflate_crc32(crc, image.Scanline(y), used);
    return crc;
}

size_t ResidentBytes(const CaptureDocument& doc) { return doc.Image.ImageSize(); }

} // namespace

bool CanDropPixels(const CaptureDocument& doc)
{
    // The flag checks come before the stat call; Saved must be present because DropPixels
    // dereferences it.
    return !doc.Modified && !doc.PixelsDropped && doc.Saved && !doc.Image.Empty() && FileUnchanged(*doc.Saved);
}

void DropPixels(CaptureDocument& doc)
{
    // The checksum is taken from the pixels just before they are freed, so RestorePixels can prove
    // the file gives back exactly these.
    doc.Saved->pixelsCrc = PixelsCrc(doc.Image);
    doc.Image = TBitmap();
    doc.PixelsDropped = true;
}

void RestorePixels(CaptureDocument& doc)
{
    if (!doc.PixelsDropped)
        return;
    // State is cleared before reading, so a failed read leaves a document that is neither marked
    // dropped nor has a Saved record, and later calls return at once.
    const SavedFile saved = *doc.Saved;
    doc.PixelsDropped = false;
    doc.Saved.reset();
    TBitmap image;
    try {
        if (!FileUnchanged(saved))
            throw Error("");
        std::vector<uint8_t> data = ReadWholeFile(saved.path);
        switch (saved.format) {
        case ImageFileFormat::JPG: image = ReadJpeg(data, saved.path); break;
        case ImageFileFormat::PNG: image = ReadPng(data, saved.path); break;
        default: image = ReadBmp(data, saved.path); break;
        }
    } catch (const Error&) {
        image = TBitmap();
    }
    // A file that decodes is still accepted only when its size, pixel format and checksum all
    // match what was recorded at drop time.
    if (image.Width() != saved.width || image.Height() != saved.height || image.Format() != saved.pixelFormat ||
        image.Empty() || PixelsCrc(image) != saved.pixelsCrc) {
        doc.Image = TBitmap();
        throw Error(Compose(
            _("The capture \"%1\" cannot be shown again: its file \"%2\" was changed or removed after it was saved"),
            { doc.Title, saved.path }));
    }
    doc.Image = std::move(image);
    doc.Saved = saved;
}

void ResidentImages::Use(CaptureDocument& doc)
{
    // Moving the document to the front keeps order_ most recently used first, so the reverse walk
    // below reaches the least recently used documents first.
    auto it = std::find(order_.begin(), order_.end(), &doc);
    if (it != order_.end())
        order_.splice(order_.begin(), order_, it);
    else
        order_.push_front(&doc);
    // Restoring before totalling counts this document's bytes; the drop loop skips it, so it keeps
    // its pixels even when it alone exceeds the budget.
    RestorePixels(doc);
    size_t total = 0;
    for (const CaptureDocument* d : order_)
        total += ResidentBytes(*d);
    bool dropped = false;
    // With a 64 MiB budget and documents of 30, 30 and 20 MiB, the 20 MiB one in use, the total 80
    // drops the oldest droppable 30, leaving 50, and the walk stops.
    for (auto r = order_.rbegin(); total > budget_ && r != order_.rend(); ++r) {
        CaptureDocument& d = **r;
        if (&d == &doc || !CanDropPixels(d))
            continue;
        total -= ResidentBytes(d);
        DropPixels(d);
        dropped = true;
    }
    // Frames are unmapped when freed, but what was read through malloc (files
    // read back) can stay in its heap; give that back too.
    if (dropped)
        malloc_trim(0);
}

// Must run before the document is destroyed, since Use dereferences every pointer still in order_.
void ResidentImages::Forget(const CaptureDocument& doc) { order_.remove(const_cast<CaptureDocument*>(&doc)); }

} // namespace orv
