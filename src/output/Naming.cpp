// SPDX-License-Identifier: MIT
#include "output/Naming.h"
#include "base/Messages.h"

#include "base/UserFolders.h"
#include "formats/Picture.h"

#include "base/Error.h"


#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace orv {

// The extensions are passed through _() like other shown text; any format without its own case,
// BMP among them, gets ".BMP".
std::string ExtensionFor(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::JPG:
        return _(".JPG");
    case ImageFileFormat::TIF:
        return _(".TIF");
    case ImageFileFormat::PNG:
        return _(".PNG");
    case ImageFileFormat::PCX:
        return _(".PCX");
    default:
        return _(".BMP");
    }
}

std::string ZeroPad(int n, int width)
{
    std::string text = std::to_string(n);
    // Pads only when the number is shorter than the width: ZeroPad(7, 4) gives "0007", while
    // ZeroPad(12345, 4) stays "12345".
    if (int(text.size()) < width)
        text.insert(0, size_t(width) - text.size(), '0');
    return text;
}

namespace {

// From the last "." of the last path element, dot included; empty without one.
std::string ExtensionWithDot(const std::string& name)
{
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" has no extension; a name ending
    // in "." returns "." and so counts as having one.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return name.substr(dot);
}

} // namespace

bool HasExtension(const std::string& name) { return !ExtensionWithDot(name).empty(); }

ImageFileFormat FormatFromExtension(const std::string& name)
{
    std::string ext = ExtensionWithDot(name);
    // Upper-casing lets ".jpg" and ".Jpg" match ".JPG"; the unsigned char parameter keeps toupper
    // defined for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (ext == ".JPG" || ext == ".JPEG")
        return ImageFileFormat::JPG;
    if (ext == ".TIF")
        return ImageFileFormat::TIF;
    if (ext == ".PNG")
        return ImageFileFormat::PNG;
    if (ext == ".PCX")
        return ImageFileFormat::PCX;
    return ImageFileFormat::BMP;
}

std::string FileOutputFilter()
{
    std::string all, entries;
    for (const FileOutputFilterEntry& e : kFileOutputFilterEntries) {
        // The combined list joins every row's patterns with ";", and each row adds
        // "|name|patterns", so with the first two rows the text placed after "All images|" is
        // "*.bmp;*.jpg;*.jpeg|Bitmaps|*.bmp|JPEG Images|*.jpg;*.jpeg".
        all += (all.empty() ? "" : ";") + std::string(e.patterns);
        entries += "|" + std::string(e.name) + "|" + e.patterns;
    }
    return Compose(_("All images|%1%2"), { all, entries });
}

std::string OpenPictureFilter()
{
    std::vector<std::pair<std::string, std::string>> entries; // description, patterns
    std::string all;
    for (const PictureFormat& f : PictureFormats()) {
        // Formats the picture layer cannot read appear neither in "All pictures" nor as an entry
        // of their own.
        if (!f.read)
            continue;
        const std::string pattern = "*." + f.extension;
        all += (all.empty() ? "" : ";") + pattern;
        // Formats sharing a description become one entry, kept in the order its description first
        // appears, with their patterns joined by ";".
        auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == f.description; });
        if (same == entries.end())
            entries.emplace_back(f.description, pattern);
        else
            same->second += ";" + pattern;
    }
    std::string filter = "All pictures|" + all;
    for (const auto& [description, patterns] : entries)
        filter += "|" + description + "|" + patterns;
    return filter;
}

std::optional<ImageFileFormat> FormatFromFilterIndex(int index)
{
    // Dialog indices start at 1 and index 1 is "All images", so index 2 maps to the first row
    // (BMP) and index 6 to the fifth (PCX); 1, 7 and anything else outside that range give
    // nullopt.
    const int entry = index - 2;
    if (entry < 0 || entry >= int(std::size(kFileOutputFilterEntries)))
        return std::nullopt;
    return kFileOutputFilterEntries[entry].format;
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string NextFreeFileName(const std::string& prefix, const std::string& folder, ImageFileFormat format,
                             const std::string& defaultFolder)
{
    // An empty folder falls back to defaultFolder, and WithSlash makes the prefix start a new path
    // element instead of extending the folder's name.
    const std::string dir = WithSlash(folder.empty() ? defaultFolder : folder);
    const std::string ext = ExtensionFor(format);
    // With prefix "IMAGE-" and BMP the first try is dir + "IMAGE-0001.BMP", then "IMAGE-0002.BMP";
    // past 9999 the number simply gets longer.
    for (int i = 1; i > 0; ++i) {
        std::string name = dir + prefix + ZeroPad(i, 4) + ext;
        // O_CREAT with O_EXCL creates the file or fails in one step, so of two callers racing for
        // one name only one gets a descriptor and the other sees EEXIST and tries the next number;
        // the empty file stays as the claim.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        // Only EEXIST means the name is taken; any other error (missing folder, no permission)
        // would repeat for every number, so it raises at once with the name and the system's
        // reason.
        if (errno != EEXIST)
            throw Error(Compose(_("Cannot create file \"%1\": %2"), { name, std::strerror(errno) }));
    }
    throw Error(Compose(_("No free file name is left in \"%1\""), { dir }));
}

std::string DefaultCaptureFolder()
{
    namespace fs = std::filesystem;
    // Not the program's own folder: installed, it is read-only or, worse,
    // writable by root alone, and users look for pictures in Pictures.
    std::error_code ec;
    std::string pictures = PicturesFolder();
    if (!pictures.empty()) {
        // The error_code overload does not throw; a failure to create shows up in the access check
        // that follows.
        fs::create_directories(pictures, ec);
        // Pictures is used only when it exists and the process may write there; otherwise captures
        // go to the home folder.
        if (access(pictures.c_str(), W_OK) == 0)
            return WithSlash(pictures);
    }
    return WithSlash(HomeFolder());
}

} // namespace orv
