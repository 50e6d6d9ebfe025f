// SPDX-License-Identifier: MIT
#include "slideshow/Slideshow.h"

#include "formats/Picture.h"

#include <filesystem>

namespace orv {

std::string SlideshowTempFileName(const std::string& output)
{
    std::filesystem::path p(output);
    // The prefix goes before the file name in the same folder, so an empty output gives just
    // "~AWTemp".
    return (p.parent_path() / ("~AWTemp" + p.filename().string())).string();
}

void AddPictureFrame(TAviWriter_2& writer, const std::string& path)
{
    TBitmap picture = LoadPicture(path);
    // The picture is converted only when its format differs from the writer's.
    if (picture.Format() != writer.GetPixelFormat())
        picture.SetPixelFormat(writer.GetPixelFormat());
    writer.AddFrame(picture);
}

} // namespace orv
