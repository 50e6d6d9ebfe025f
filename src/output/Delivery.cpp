// SPDX-License-Identifier: MIT
#include "output/Delivery.h"
#include "base/Messages.h"

#include "formats/Bmp.h"
#include "formats/Jpeg.h"
#include "formats/Pcx.h"
#include "formats/Png.h"
#include "formats/Tiff.h"
#include "output/Naming.h"
#include "output/PrintLayout.h"
#include "base/ByteSink.h"
#include "base/Error.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace orv {

namespace {

// Saves to a name that NextFreeFileName claimed; a failed save gives the name back.
void SaveToClaimedName(CaptureDocument& doc, const std::string& name, ImageFileFormat format,
                       const CaptureSettings& s)
{
    // Only a zero-length file at the claimed name is removed, so a file that already has content
    // stays. The exception always goes on to the caller.
    try {
        SaveImageAs(doc, name, format, s);
    } catch (...) {
        struct stat st {};
        if (stat(name.c_str(), &st) == 0 && st.st_size == 0)
            unlink(name.c_str());
        throw;
    }
}

std::optional<FileDialogResult> ShowSaveDialog(CaptureDocument& doc, CaptureSettings& s, IFileDialogs& dialogs,
                                               const std::string& defaultFolder, bool catalog)
{
    // Catalog saves and ordinary saves remember separate folders.
    std::string& remembered = catalog ? s.CatalogDialogFolder : s.SaveDialogFolder;
    FileDialogRequest request;
    request.title = "Save Capture";
    request.filter = doc.SaveDialog.filter;
    request.filterIndex = doc.SaveDialog.filterIndex;
    request.defaultExt = "bmp";
    request.initialDir = DialogFolder(remembered, catalog ? s.CatalogFolder : s.OutputFolder, defaultFolder);
    request.fileName = s.FixedName;
    std::optional<FileDialogResult> result = dialogs.SaveFile(request);
    // A cancelled dialog changes nothing. An accepted one keeps the chosen filter and the file's
    // folder for next time.
    if (result) {
        doc.SaveDialog.filterIndex = result->filterIndex;
        RememberFolder(remembered, result->fileName);
    }
    return result;
}

} // namespace

// Returns nothing when stat fails. Otherwise it records device, inode, size and modification time
// in nanoseconds (seconds * 1e9 + nanoseconds), together with the image's size and format.
std::optional<SavedFile> DescribeSavedFile(const std::string& path, ImageFileFormat format, const TBitmap& image)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return SavedFile{path,
                     format,
                     uint64_t(st.st_dev),
                     uint64_t(st.st_ino),
                     uint64_t(st.st_size),
                     int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     image.Width(),
                     image.Height(),
                     image.Format()};
}

std::string DialogFolder(const std::string& remembered, const std::string& configured, const std::string& fallback)
{
    std::error_code ec;
    // A remembered folder wins only while it still is a directory; a stat error counts as not. For
    // example, a deleted remembered folder falls back to the configured one, or to `fallback` when
    // none is configured.
    if (!remembered.empty() && std::filesystem::is_directory(remembered, ec))
        return remembered;
    return configured.empty() ? fallback : configured;
}

void RememberFolder(std::string& slot, const std::string& file)
{
    const std::string folder = std::filesystem::path(file).parent_path().string();
    // A bare name such as "shot.png" has no parent folder and leaves the slot unchanged.
    if (!folder.empty())
        slot = folder;
}

std::string AskSaveName(CaptureDocument& doc, CaptureSettings& s, IFileDialogs& dialogs,
                        const std::string& defaultFolder, bool catalog)
{
    std::optional<FileDialogResult> result = ShowSaveDialog(doc, s, dialogs, defaultFolder, catalog);
    // An empty string means the dialog was cancelled.
    return result ? result->fileName : std::string();
}

void SaveImageAs(CaptureDocument& doc, const std::string& fileName, ImageFileFormat format, const CaptureSettings& s)
{
    const std::string name = HasExtension(fileName) ? fileName : fileName + ExtensionFor(format);
    // An empty image is refused before any file is opened, using the name with its extension
    // added.
    if (doc.Image.Empty())
        throw Error(Compose(_("Cannot save \"%1\": the image is empty"), { name }));
    // Quality is clamped to 1..100 and the PNG level is capped at 9.
    const JpegOptions jpeg{std::clamp<int>(s.JPEGQuality, 1, 100), s.JPEGGrayscale, s.JPEGProgressive};
    AtomicFileSink sink(name);
    switch (format) {
    case ImageFileFormat::JPG:
        WriteJpeg(doc.Image, sink, jpeg);
        break;
    case ImageFileFormat::TIF:
        WriteTiffStream(sink, doc.Image);
        break;
    case ImageFileFormat::PNG:
        WritePng(doc.Image, sink, std::min<int>(s.PNGLevel, 9));
        break;
    case ImageFileFormat::PCX:
        WritePcx(doc.Image, sink);
        break;
    // BMP and any format without its own case are written as 24-bit BMP. Other pixel formats are
    // converted on a copy, so the document's image keeps its format.
    default:
        if (doc.Image.Format() == PixelFormat::pf24bit) {
            WriteBmp(doc.Image, sink);
        } else {
            TBitmap bmp = doc.Image;
            bmp.SetPixelFormat(PixelFormat::pf24bit);
            WriteBmp(bmp, sink);
        }
        break;
    }
    // The document's title, saved state and path change only after the commit returns, so a failed
    // write leaves them as they were.
    sink.Commit();
    if (format == ImageFileFormat::JPG && s.JPEGGrayscale) {
        // Show what was stored.
        doc.Image = ReadJpeg(ReadWholeFile(name), name);
    }
    // BMP and PNG hold 24-bit pixels as they are; a grayscale JPEG is what the
    // window now shows. Other saves cannot give the pixels back.
    const bool exact = format == ImageFileFormat::JPG
                           ? s.JPEGGrayscale
                           : (format == ImageFileFormat::BMP || format == ImageFileFormat::PNG) &&
                                 doc.Image.Format() == PixelFormat::pf24bit;
    // When the saved pixels may differ from the document's, any earlier `Saved` description is
    // cleared.
    doc.Saved = exact ? DescribeSavedFile(name, format, doc.Image) : std::nullopt;
    doc.Title = name;
    doc.Modified = false;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(name, ec);
    // If the absolute path cannot be formed, the name is kept as given.
    doc.SavedPath = ec ? name : full.lexically_normal().string();
}

bool PrintImage(const TBitmap& image, bool showDialog, IPrinter& printer)
{
    // Refused before the dialog: an empty image has no proportions to keep.
    PrintLayout(image.Width(), image.Height(), 1, 1);
    // A cancelled print dialog returns false without printing. The layout is computed for whatever
    // page size the printer hands to the callback.
    if (showDialog && !printer.ExecuteDialog())
        return false;
    printer.PrintPage("Orvandel", image,
                      [&](TSize page) { return PrintLayout(image.Width(), image.Height(), page.cx, page.cy); });
    return true;
}

DeliveryOutcome DeliverPicture(CaptureDocument& doc, int wParam, CaptureSettings& s, DeliveryServices& services)
{
    // A save sets SavedPath only once the file is complete; printing, the
    // clipboard, a cancelled dialog or a failure leave the last file as it was.
    DeliveryOutcome outcome;
    // `wParam` is compared with the `OutputKind` values. Any other value returns the outcome as
    // default-constructed.
    switch (wParam) {
    case int(OutputKind::File):
        // The naming modes are tried in order: a fixed name wins over automatic names, and the
        // save dialog is used only when both are off.
        if (s.FixedImageName) {
            // An empty output folder is replaced by the default folder, and that choice is stored
            // in the settings.
            if (s.OutputFolder.empty())
                s.OutputFolder = services.defaultFolder;
            s.OutputFolder = WithSlash(s.OutputFolder);
            SaveImageAs(doc, s.OutputFolder + s.FixedName, s.FileFormat, s);
        } else if (s.AutoImageName) {
            std::string name = NextFreeFileName(s.Prefix, s.OutputFolder, s.FileFormat, services.defaultFolder);
            SaveToClaimedName(doc, name, s.FileFormat, s);
        } else {
            doc.SaveDialog.filter = FileOutputFilter();
            std::optional<FileDialogResult> result = ShowSaveDialog(doc, s, services.dialogs, services.defaultFolder, false);
            if (!result)
                break;
            std::optional<ImageFileFormat> f = FormatFromFilterIndex(result->filterIndex);
            // A filter index that maps to no format leaves the choice to the file name's
            // extension.
            SaveImageAs(doc, result->fileName, f ? *f : FormatFromExtension(result->fileName), s);
        }
        outcome = {true, OutputKind::File, doc.SavedPath};
        break;
    case int(OutputKind::Printer):
        if (PrintImage(doc.Image, s.ShowPrintDialog, services.printer)) {
            doc.Title = kPrintedTitle;
            doc.Modified = false;
            outcome = {true, OutputKind::Printer, {}};
        }
        break;
    case int(OutputKind::Clipboard):
        services.clipboard.SetImage(doc.Image);
        doc.Title = kClipboardTitle;
        doc.Modified = false;
        outcome = {true, OutputKind::Clipboard, {}};
        break;
    case int(OutputKind::Catalog):
        if (s.AskCatalogName) {
            std::string name = AskSaveName(doc, s, services.dialogs, services.defaultFolder, true);
            // A cancelled catalog name marks the document as modified again.
            if (name.empty()) {
                doc.Modified = true;
                break;
            }
            SaveImageAs(doc, name, s.FileFormat, s);
        } else {
            std::string name =
                NextFreeFileName(kCatalogPrefix, s.CatalogFolder, s.FileFormat, services.defaultFolder);
            SaveToClaimedName(doc, name, s.FileFormat, s);
        }
        outcome = {true, OutputKind::Catalog, doc.SavedPath};
        break;
    default:
        break;
    }
    return outcome;
}

DeliveryOutcome DeliverSnap(CaptureDocument& doc, SnapDelivery kind, CaptureSettings& s, DeliveryServices& services)
{
    // Clipboard snaps go straight through; every other kind is a file save.
    if (kind == SnapDelivery::Clipboard)
        return DeliverPicture(doc, int(OutputKind::Clipboard), s, services);
    // The key chose how the file is named; the settings' choice comes back afterwards.
    const bool fixed = s.FixedImageName, automatic = s.AutoImageName;
    // The naming flags are overridden for this one save: a fixed name never applies, and the
    // dialog is shown unless the kind is `AutoName`.
    s.FixedImageName = false;
    s.AutoImageName = kind == SnapDelivery::AutoName;
    try {
        DeliveryOutcome outcome = DeliverPicture(doc, int(OutputKind::File), s, services);
        s.FixedImageName = fixed;
        s.AutoImageName = automatic;
        // A cancelled dialog leaves no file.
        if (doc.SavedPath.empty())
            outcome.delivered = false;
        return outcome;
    } catch (...) {
        s.FixedImageName = fixed;
        s.AutoImageName = automatic;
        throw;
    }
}

bool CaptureCloseQuery(CaptureDocument& doc, CaptureSettings& s, IMessageBoxes& messages, IFileDialogs& dialogs,
                       const std::string& defaultFolder)
{
    // Returns true when the window may close. An unmodified document closes without asking.
    if (!doc.Modified)
        return true;
    std::string text
        = Compose(_("Capture \"%1\" has not been saved.\r\rWould you like to save it now?"), { doc.Title });
    switch (messages.Show(_("Save Capture"), text, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgResult::No:
        return true;
    case MsgResult::Yes: {
        std::string name = AskSaveName(doc, s, dialogs, defaultFolder, false);
        // Cancelling the name dialog keeps the window open. A failed save throws out of this
        // function instead of returning.
        if (name.empty())
            return false;
        SaveImageAs(doc, name, s.FileFormat, s);
        return true;
    }
    // Cancel, or any other answer, keeps the window open.
    default:
        return false;
    }
}

} // namespace orv
