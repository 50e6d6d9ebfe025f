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

std::string SniffPictureFormat(std::span<const uint8_t> d)
{
    if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return "png";
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return "jpg";
    if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M')
        return "bmp";
    // Manufacturer 10, a known version, run-length encoding 1.
    if (d.size() >= 128 && d[0] == 0x0A && d[1] <= 5 && d[2] == 1)
        return "pcx";
    return {};
}

TBitmap LoadPicture(const std::string& path)
{
    if (IsStandardStream(path)) {
        std::vector<uint8_t> data = ReadStandardInput();
        const PictureFormat* format = FindPictureFormat(SniffPictureFormat(data));
        if (data.empty())
            throw Error("Standard input is empty");
        if (!format || !format->read)
            throw Error("Standard input holds no picture the command line reads (BMP, JPEG, PCX or PNG)");
        return format->read(data, "standard input");
    }
    const PictureFormat* format = FindPictureFormat(ExtensionOf(path));
    if (!format || !format->read)
        throw Error("Unknown picture file extension (." + ExtensionOf(path) + ") in \"" + path + "\"");
    MappedFile file(path);
    return format->read(file.Bytes(), path);
}

void ConvertPicture(const std::string& in, const std::string& out, const WriteOptions& options,
                    const std::string& formatName)
{
    const PictureFormat* source = FindPictureFormat(ExtensionOf(in));
    if (IsStandardStream(in) || !source || !source->read || !source->readRows) {
        SavePicture(LoadPicture(in), out, options, formatName);
        return;
    }
    MappedFile file(in);
    std::unique_ptr<RowSource> rows = source->readRows(file.Bytes(), in);
    const PictureFormat* target = TargetPictureFormat(out, formatName);
    if (rows && target && target->writeRows &&
        std::find(target->exactRows.begin(), target->exactRows.end(), rows->Format()) != target->exactRows.end()) {
        SavePicture(*rows, out, options, formatName);
        return;
    }
    rows.reset();
    SavePicture(source->read(file.Bytes(), in), out, options, formatName);
}

const PictureFormat* TargetPictureFormat(const std::string& path, const std::string& format)
{
    // A stream without an extension ("-", "/dev/stdout", a FIFO) gets PNG.
    std::string extension = !format.empty() ? format : ExtensionOf(path);
    if (format.empty() && (IsStandardOutput(path) || (extension.empty() && IsFifoOrDevice(path))))
        extension = "png";
    const PictureFormat* f = FindPictureFormat(extension);
    return f && f->write ? f : nullptr;
}

namespace {

const PictureFormat& WritableFormat(const std::string& path, const std::string& formatName, bool empty)
{
    const PictureFormat* format = TargetPictureFormat(path, formatName);
    if (!format) {
        const std::string extension = formatName.empty() ? ExtensionOf(path) : formatName;
        throw Error("Cannot write pictures with the extension ." + extension + " (\"" + path + "\")");
    }
    if (empty)
        throw Error("Cannot save an empty picture to \"" + path + "\"");
    return *format;
}

template <typename Write> void WriteTo(const std::string& path, Write write)
{
    if (IsStandardOutput(path)) {
        StandardOutputSink out;
        write(out);
        out.Commit();
        return;
    }
    AtomicFileSink sink(path);
    write(sink);
    sink.Commit();
}

} // namespace

void SavePicture(const TBitmap& bitmap, const std::string& path, const WriteOptions& options,
                 const std::string& formatName)
{
    const PictureFormat& format = WritableFormat(path, formatName, bitmap.Empty());
    WriteTo(path, [&](ByteSink& sink) { format.write(bitmap, sink, options); });
}

void SavePicture(RowSource& rows, const std::string& path, const WriteOptions& options, const std::string& formatName)
{
    const PictureFormat& format = WritableFormat(path, formatName, rows.Empty());
    if (!format.writeRows)
        throw Error("Cannot write pictures with the extension ." + format.extension + " row by row");
    WriteTo(path, [&](ByteSink& sink) { format.writeRows(rows, sink, options); });
}

} // namespace orv
