// SPDX-License-Identifier: MIT
#include "formats/PictureCoders.h"

#include "base/ProgramModule.h"

#include <mutex>

namespace orv {

namespace {

// Filled before main by the linked coders, or once from the module.
JpegCoder gJpeg;
PngCoder gPng;
std::once_flag gModuleOnce;

void LoadModule()
{
    std::call_once(gModuleOnce, [] {
        // Inside call_once, so the module is loaded at most once, and never when both coders were
        // linked first.
        if (gJpeg.read && gPng.read)
            return;
        JpegCoder jpeg;
        PngCoder png;
        // The module fills local tables, and only a coder still without a read function takes its
        // entry, so a linked coder wins.
        ProgramModuleFunction<PictureCodersEntry>(kPicturesModuleFile, kPictureCodersEntry)(&jpeg, &png);
        if (!gJpeg.read)
            gJpeg = jpeg;
        if (!gPng.read)
            gPng = png;
    });
}

} // namespace

bool LinkJpegCoder(const JpegCoder& coder)
{
    gJpeg = coder;
    return true;
}

bool LinkPngCoder(const PngCoder& coder)
{
    gPng = coder;
    return true;
}

const JpegCoder& TheJpegCoder()
{
    // A null read pointer means the coder is neither linked nor loaded yet.
    if (!gJpeg.read)
        LoadModule();
    return gJpeg;
}

const PngCoder& ThePngCoder()
{
    if (!gPng.read)
        LoadModule();
    return gPng;
}

} // namespace orv
