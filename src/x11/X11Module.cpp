// SPDX-License-Identifier: MIT
// The entry point of orvandel-x11.so, which the command line loads only for
// a capture: the X libraries cost every other verb a few milliseconds of start.
#include "x11/X11Session.h"

#include "base/ByteSink.h"
#include "formats/Bmp.h"
#include "x11/ClipboardOwner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

extern "C" __attribute__((visibility("default"))) orv::X11Session* orv_open_x11_session(char* why, size_t size)
{
    // Errors go back as text: the program has its own copy of the error type.
    try {
        return orv::OpenX11Session().release();
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return nullptr;
}

namespace {

// Serves until the clipboard is taken; `readyFd` hears one byte once it is ours.
int ServeOnClipboard(const orv::TBitmap& image, int readyFd, char* why, size_t size)
{
    try {
        // Out of the caller's session: the clipboard outlives the command.
        setsid();
        orv::ServeClipboardImage(image, [readyFd] {
            // Nothing may keep the caller's output open while we serve.
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close(null);
            char ok = 1;
            (void)!write(readyFd, &ok, 1);
            close(readyFd);
        });
        return 0;
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int orv_serve_clipboard(int dataFd, int readyFd, char* why,
                                                                          size_t size)
{
    orv::TBitmap image;
    try {
        const orv::MappedFile bytes(dataFd, "clipboard image");
        image = orv::ReadBmp(bytes.Bytes(), "clipboard image");
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
        return 1;
    }
    close(dataFd);
    return ServeOnClipboard(image, readyFd, why, size);
}

extern "C" __attribute__((visibility("default"))) int orv_serve_clipboard_image(const orv::TBitmap* image,
                                                                                int readyFd, char* why, size_t size)
{
    return ServeOnClipboard(*image, readyFd, why, size);
}
