// SPDX-License-Identifier: MIT
// The floor for a whole process: the smallest program that grabs the root
// window with MIT-SHM and writes it as a 24-bit BMP, with no checks beyond
// what it needs to run. Usage: orv_xshm_bmp OUT.bmp
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 1;
    const int screen = DefaultScreen(d);
    const unsigned w = unsigned(DisplayWidth(d, screen)), h = unsigned(DisplayHeight(d, screen));
    XShmSegmentInfo info{};
    XImage* image =
        XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)), ZPixmap, nullptr, &info, w, h);
    // The segment holds the whole image: bytes_per_line times the height.
    info.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * h, IPC_CREAT | 0600);
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    XShmAttach(d, &info);
    // Marking the attached segment for removal lets the system free it once the last process
    // detaches, even if this one exits early.
    shmctl(info.shmid, IPC_RMID, nullptr);
    XShmGetImage(d, DefaultRootWindow(d), image, 0, 0, AllPlanes);

    // BMP rows are padded to a multiple of 4 bytes: width 1366 gives 4098 bytes, rounded up to
    // 4100.
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    const uint32_t size = uint32_t(54 + stride * h);
    // 54 bytes are the 14-byte file header and the 40-byte info header; fields not set below stay
    // zero.
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    header[26] = 1;
    header[28] = 24;
    put32(34, uint32_t(stride * h));
    FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    std::fwrite(header, 1, sizeof header, f);
    std::vector<uint8_t> row(stride, 0);
    // A positive height means a bottom-up BMP, so the last screen row is written first.
    for (unsigned y = h; y-- > 0;) {
        const uint8_t* s = reinterpret_cast<const uint8_t*>(image->data) + size_t(y) * size_t(image->bytes_per_line);
        for (unsigned x = 0; x < w; ++x) {
            // Each server pixel is read as 4 bytes and its first three are kept in order.
            row[3 * x] = s[4 * x];
            row[3 * x + 1] = s[4 * x + 1];
            row[3 * x + 2] = s[4 * x + 2];
        }
        std::fwrite(row.data(), 1, stride, f);
    }
    std::fclose(f);
    XShmDetach(d, &info);
    shmdt(info.shmaddr);
    XCloseDisplay(d);
    return 0;
}
