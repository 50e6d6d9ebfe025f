// SPDX-License-Identifier: MIT
#include "formats/Picture.h"

#include "formats/FormatTable.h"
#include "base/Error.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace orv {

namespace {

std::vector<PictureFormat>& Table()
{
    static std::vector<PictureFormat> table = BuiltinPictureFormats();
    return table;
}

} // namespace

std::string ExtensionOf(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

const std::vector<PictureFormat>& PictureFormats() { return Table(); }

void RegisterPictureFormat(PictureFormat format)
{
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const PictureFormat& f) { return f.extension == format.extension; });
    if (it != table.end())
        *it = std::move(format);
    else
        table.push_back(std::move(format));
}

const PictureFormat* FindPictureFormat(const std::string& extension)
{
    for (const PictureFormat& f : Table())
        if (f.extension == extension)
            return &f;
    return nullptr;
}

TBitmap LoadPicture(const std::string& path)
{
    const PictureFormat* format = FindPictureFormat(ExtensionOf(path));
    if (!format || !format->read)
        throw Error("Unknown picture file extension (." + ExtensionOf(path) + ") in \"" + path + "\"");
    MappedFile file(path);
    return format->read(file.Bytes(), path);
}

void SavePicture(const TBitmap& bitmap, const std::string& path, const WriteOptions& options)
{
    const PictureFormat* format = FindPictureFormat(ExtensionOf(path));
    if (!format || !format->write)
        throw Error("Cannot write pictures with the extension ." + ExtensionOf(path) + " (\"" + path + "\")");
    if (bitmap.Empty())
        throw Error("Cannot save an empty picture to \"" + path + "\"");
    AtomicFileSink sink(path);
    format->write(bitmap, sink, options);
    sink.Commit();
}

} // namespace orv
