// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

// Modal message boxes. Texts keep the program's own line breaks ("\r\r");
// the real service shows each "\r" as a new line.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    virtual MsgResult Show(const std::string& caption, const std::string& text, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
};

// The standard system sound.
class ISound {
public:
    virtual ~ISound() = default;
    virtual void Beep() = 0;
};

// The system clipboard. The image replaces the clipboard's contents and is
// offered as image/png and image/bmp (a packed DIB behind a file header).
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void SetImage(const TBitmap& image) = 0;
    // Plain text (a file's path), replacing the contents too.
    virtual void SetText(const std::string& text) = 0;
    virtual bool HasImage() const = 0;
    // The clipboard's image at 24 bits; an Error when there is none.
    virtual TBitmap GetImage() const = 0;
};

// The standard open, save and folder dialogs. Filters use the Windows form
// "Description|*.ext|Description|*.ext"; indices count from 1.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string defaultExt; // without the dot
    std::string initialDir;
    std::string fileName;
};
struct FileDialogResult {
    std::string fileName;
    int filterIndex = 1;
};
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    virtual std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) = 0;
    // Several existing files at once, in the dialog's order; empty when
    // cancelled. Without an override it asks for one file.
    virtual std::vector<std::string> OpenFiles(const FileDialogRequest& request)
    {
        std::optional<FileDialogResult> one = OpenFile(request);
        return one ? std::vector<std::string>{one->fileName} : std::vector<std::string>{};
    }
    virtual std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SelectFolder(const std::string& title, const std::string& initialDir) = 0;
};

// Local date and time with milliseconds, as GetLocalTime gives it.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like GetTickCount.
    virtual uint32_t TickCount() = 0;
    virtual LocalTime Now() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

} // namespace orv
