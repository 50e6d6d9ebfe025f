// SPDX-License-Identifier: MIT
#include "cli/ClipboardServer.h"
#include "base/Messages.h"

#include "base/ByteSink.h"
#include "base/Error.h"
#include "base/ProgramModule.h"
#include "base/UniqueFd.h"
#include "cli/Cli.h"
#include "formats/Bmp.h"
#include "formats/Picture.h"
#include "formats/Png.h"
#include "x11/ClipboardOwner.h"
#include "x11/X11Session.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace orv {

namespace {

// In a forked child: only `a` and `b` (and standard input, output and error)
// stay open. A descriptor inherited from the shell ("5>&1 | cat") would keep
// the caller's reader waiting until the clipboard is taken.
void CloseAllBut(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    if (a > 3)
        close_range(3, unsigned(a) - 1, 0);
    if (b > a + 1)
        close_range(unsigned(a) + 1, unsigned(b) - 1, 0);
    close_range(unsigned(b) + 1, ~0U, 0);
}

void WriteAll(int fd, const uint8_t* p, size_t left)
{
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the owner is gone; waiting for it says so
        p += n;
        left -= size_t(n);
    }
}

} // namespace

int RunClipboardOwner(int dataFd, int readyFd)
{
    auto serve = ProgramModuleFunction<ClipboardOwnerEntry>(kX11ModuleFile, kClipboardOwnerEntry);
    char why[512] = "";
    if (serve(dataFd, readyFd, why, sizeof why) == 0)
        return kExitOk;
    std::fprintf(stderr, "orvandel capture: %s\n", why);
    return kExitFailed;
}

pid_t StartClipboardOwner(const char* option, int dataFd, int readyFd)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw Error(_("Cannot start the clipboard owner"));
    if (pid != 0)
        return pid;
    // A new program image, which loads only what serving needs. Only the two
    // descriptors pass on: one inherited from the shell ("5>&1 | cat") would
    // keep the caller's reader waiting until the clipboard is taken.
    fcntl(dataFd, F_SETFD, 0);
    fcntl(readyFd, F_SETFD, 0);
    const std::string in = std::to_string(dataFd), out = std::to_string(readyFd);
    CloseAllBut(dataFd, readyFd);
    execl("/proc/self/exe", "orvandel", "capture", option, in.c_str(), out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

void AwaitClipboardOwner(pid_t pid, int readyFd, const char* what)
{
    char ok = 0;
    const ssize_t n = read(readyFd, &ok, 1);
    close(readyFd);
    if (n != 1) {
        waitpid(pid, nullptr, 0);
        throw Error(Compose(_("Cannot put %1 on the clipboard: the clipboard owner did not start"), { what }));
    }
}

void ServeClipboard(const TBitmap& image)
{
    // The picture goes in shared memory, whole before the owner starts: a
    // pipe would make the two processes take turns for every 64 KB.
    UniqueFd data(memfd_create("orvandel-clipboard", MFD_CLOEXEC));
    if (data.get() < 0)
        throw Error(Compose(_("Cannot start the clipboard owner: %1"), { std::strerror(errno) }));
    {
        MemorySink bmp;
        WriteBmp(image, bmp);
        const uint8_t* p = bmp.bytes.data();
        for (size_t left = bmp.bytes.size(); left > 0;) {
            ssize_t n = write(data.get(), p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw Error(Compose(_("Cannot start the clipboard owner: %1"), { std::strerror(n < 0 ? errno : EIO) }));
            p += n;
            left -= size_t(n);
        }
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw Error(_("Cannot start the clipboard owner"));
    const pid_t pid = StartClipboardOwner("--clipboard-owner", data.get(), ready[1]);
    data.reset(-1);
    close(ready[1]);
    AwaitClipboardOwner(pid, ready[0], "the image");
}

EarlyClipboardOwner::EarlyClipboardOwner()
{
    // Loaded before the fork, so that a missing module is reported here.
    auto serve = ProgramModuleFunction<ClipboardPngEntry>(kX11ModuleFile, kClipboardPngEntry);
    int data[2], ready[2];
    if (pipe2(data, O_CLOEXEC) != 0)
        throw Error(_("Cannot start the clipboard owner"));
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(data[0]);
        close(data[1]);
        throw Error(_("Cannot start the clipboard owner"));
    }
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        CloseAllBut(data[0], ready[1]);
        char why[512] = "";
        const int status = serve(data[0], ready[1], why, sizeof why);
        if (status != 0 && why[0])
            std::fprintf(stderr, "orvandel capture: %s\n", why);
        // Not exit: the caller's buffers and exit handlers are the caller's.
        _exit(status);
    }
    close(data[0]);
    close(ready[1]);
    if (pid_ < 0) {
        close(data[1]);
        close(ready[0]);
        throw Error(_("Cannot start the clipboard owner"));
    }
    data_ = data[1];
    ready_ = ready[0];
}

EarlyClipboardOwner::~EarlyClipboardOwner()
{
    if (data_ < 0)
        return;
    // Not delivered: the owner reads the end of the data and leaves.
    close(data_);
    close(ready_);
    waitpid(pid_, nullptr, 0);
}

void EarlyClipboardOwner::Deliver(const TBitmap& image)
{
    MemorySink png;
    WriteOptions options;
    options.pngLevel = kClipboardPngLevel;
    FindPictureFormat("png")->write(image, png, options);
    WriteAll(data_, png.bytes.data(), png.bytes.size());
    close(std::exchange(data_, -1));
    AwaitClipboardOwner(pid_, std::exchange(ready_, -1), "the image");
}

void ServeClipboardForked(const TBitmap& image)
{
    // Loaded before the fork, so that a missing module is reported here.
    auto serve = ProgramModuleFunction<ClipboardImageEntry>(kX11ModuleFile, kClipboardImageEntry);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw Error(_("Cannot start the clipboard owner"));
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        throw Error(_("Cannot start the clipboard owner"));
    if (pid == 0) {
        close(ready[0]);
        // Only the pipe stays open: a descriptor inherited from the shell
        // ("5>&1 | cat") would keep the caller's reader waiting until the
        // clipboard is taken. Standard input, output and error go to
        // /dev/null once the clipboard is ours.
        if (ready[1] > 3)
            close_range(3, unsigned(ready[1]) - 1, 0);
        close_range(unsigned(ready[1]) + 1, ~0U, 0);
        char why[512] = "";
        const int status = serve(&image, ready[1], why, sizeof why);
        if (status != 0)
            std::fprintf(stderr, "orvandel capture: %s\n", why);
        // Not exit: the caller's buffers and exit handlers are the caller's.
        _exit(status);
    }
    close(ready[1]);
    AwaitClipboardOwner(pid, ready[0], "the image");
}

} // namespace orv
