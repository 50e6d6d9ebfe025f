// SPDX-License-Identifier: MIT
// The entry point of orvandel-x11.so, which the command line loads only for
// a capture: the X libraries cost every other verb a few milliseconds of start.
#include "x11/X11Session.h"

#include "base/ByteSink.h"
#include "formats/Bmp.h"
#include "x11/ClipboardOwner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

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

// Called once the clipboard is ours: `readyFd` hears one byte, and nothing
// may keep the caller's output open while we serve.
std::function<void()> TellReady(int readyFd)
{
    return [readyFd] {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        close(null);
        char ok = 1;
        (void)!write(readyFd, &ok, 1);
        close(readyFd);
    };
}

// Serves until the clipboard is taken.
int ServeOnClipboard(const orv::TBitmap& image, int readyFd, char* why, size_t size)
{
    try {
        // Out of the caller's session: the clipboard outlives the command.
        setsid();
        orv::ServeClipboardImage(image, TellReady(readyFd));
        return 0;
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return 1;
}

// Everything up to the end of `fd`.
std::vector<uint8_t> ReadToEnd(int fd)
{
    std::vector<uint8_t> bytes;
    size_t used = 0;
    for (;;) {
        if (bytes.size() - used < 65536)
            bytes.resize(std::max<size_t>(bytes.size() * 2, 1 << 20));
        const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += size_t(n);
    }
    bytes.resize(used);
    return bytes;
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

extern "C" __attribute__((visibility("default"))) int orv_serve_clipboard_png(int dataFd, int readyFd, char* why,
                                                                              size_t size)
{
    try {
        setsid();
        const bool served = orv::ServeClipboardPng(
            [dataFd] {
                std::vector<uint8_t> png = ReadToEnd(dataFd);
                close(dataFd);
                return png;
            },
            TellReady(readyFd));
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return 1;
}
