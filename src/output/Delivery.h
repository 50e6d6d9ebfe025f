// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"
#include "image/Bitmap.h"
#include "services/Printer.h"
#include "services/Notifications.h"
#include "services/Services.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

// Window titles after a delivery.
inline constexpr const char* kPrintedTitle = "Image Sent to Printer";
inline constexpr const char* kClipboardTitle = "Saved to Clipboard";

// What a capture window's save dialog keeps between uses: a filter replaced
// by a file delivery stays replaced, and the filter last chosen stays chosen.
struct SaveDialogState {
    std::string filter = "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*";
    int filterIndex = 1;
};

// A file that holds exactly the pixels of the image it was written from,
// and how to tell that it is still that file.
struct SavedFile {
    std::string path;
    ImageFileFormat format = ImageFileFormat::BMP;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtimeNs = 0;
    int width = 0, height = 0;
    PixelFormat pixelFormat = PixelFormat::pf24bit;
    // Of the pixels when they were dropped: what is read back must match.
    uint32_t pixelsCrc = 0;
};

// One capture window's image and delivery state, without the widget.
struct CaptureDocument {
    TBitmap Image;
    // The last file written from the image, when it gives the pixels back
    // exactly; cleared when the image changes.
    std::optional<SavedFile> Saved;
    // The pixels were freed and are read back from Saved when needed.
    bool PixelsDropped = false;
    // The image before the last editing operation; none until the first one.
    std::unique_ptr<TBitmap> UndoBitmap;
    // True while the image has changes that no delivery has taken yet.
    bool Modified = true;
    std::string Title;
    SaveDialogState SaveDialog;
    // The absolute path of the file last written from this window; empty until one is.
    std::string SavedPath;
};

// Where one delivery went; `delivered` is false when nothing was delivered
// (a dialog cancelled, an output number outside 0 to 3).
struct DeliveryOutcome {
    bool delivered = false;
    OutputKind kind = OutputKind::File;
    std::string path; // the file written, for File and Catalog
};

// The services a delivery calls, chosen once in main().
struct DeliveryServices {
    IFileDialogs& dialogs;
    IPrinter& printer;
    IClipboard& clipboard;
    // Where names go when the settings name no folder (see ProgramFolder).
    std::string defaultFolder;
    // Opens a saved file's folder ("Show in Folder"); none where nothing opens one.
    IDesktopLauncher* launcher = nullptr;
};

// Where a file dialog starts: the folder it used last while that exists,
// else the configured folder, else `fallback` (Pictures); never the
// process's current folder.
std::string DialogFolder(const std::string& remembered, const std::string& configured, const std::string& fallback);
// Keeps the folder of a file chosen in a dialog for its next use.
void RememberFolder(std::string& slot, const std::string& file);

// Shows the window's save dialog with FixedName, starting where the last one
// (or the catalog's last one) was left, else in OutputFolder (CatalogFolder),
// else in `defaultFolder`; returns the chosen name, or empty when cancelled.
std::string AskSaveName(CaptureDocument& doc, CaptureSettings& s, IFileDialogs& dialogs,
                        const std::string& defaultFolder, bool catalog);

// The file just written from `image`, for reading the same pixels back.
std::optional<SavedFile> DescribeSavedFile(const std::string& path, ImageFileFormat format, const TBitmap& image);

// Writes the image as `format` (appending the format's extension when the name
// has none), retitles the document with the name and clears Modified. The
// file is replaced only once completely written; on failure an Error names
// the file and the reason, and the title, Modified and any earlier file stay.
void SaveImageAs(CaptureDocument& doc, const std::string& name, ImageFileFormat format, const CaptureSettings& s);

// One page on the printer; false when the user cancelled the print dialog.
bool PrintImage(const TBitmap& image, bool showDialog, IPrinter& printer);

// Delivers the image to output kind `wParam` (File 0, Printer 1, Clipboard 2,
// Catalog 3); other numbers do nothing. File output with a fixed name may
// complete OutputFolder in the settings.
DeliveryOutcome DeliverPicture(CaptureDocument& doc, int wParam, CaptureSettings& s, DeliveryServices& services);

// The snap overlay's deliveries: the clipboard, a file with the automatic
// name in the output folder, or a file named in the save dialog, whatever
// the output settings say about names.
enum class SnapDelivery { Clipboard, AutoName, AskName };
DeliveryOutcome DeliverSnap(CaptureDocument& doc, SnapDelivery kind, CaptureSettings& s, DeliveryServices& services);

// Asks about an undelivered image before the window closes and saves it when
// the user wants; true when the close may go ahead. A failed save raises.
bool CaptureCloseQuery(CaptureDocument& doc, CaptureSettings& s, IMessageBoxes& messages,
                       IFileDialogs& dialogs, const std::string& defaultFolder);

} // namespace orv
