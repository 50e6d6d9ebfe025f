// SPDX-License-Identifier: MIT
#include "x11/X11Screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace orv {

// Holds Xlib's record of one shared memory segment. segment_ is the one copy grabs read through;
// boundSegment_ is the one a bound bitmap's pages are mapped onto.
struct X11Screen::Segment {
    XShmSegmentInfo info{};
};

namespace {

// The visual is kept untyped and cast back here.
Visual* VisualOf(void* v) { return static_cast<Visual*>(v); }

// The visual classes whose pixel values index a colormap rather than hold colour bits.
bool IsPaletteClass(int c) { return c == PseudoColor || c == StaticColor || c == GrayScale || c == StaticGray; }

// Blackens the rows and columns of a target that a clipped grab does not reach.
void BlackenOutside(TBitmap& target, int dx, int dy, int w, int h)
{
    // With w and h of 0, every row falls outside and the whole target, stride padding included, is
    // cleared, as CopyRect does when nothing is on the screen.
    const size_t bpp = size_t(target.BitsPerPixel());
    for (int y = 0; y < target.Height(); ++y) {
        uint8_t* row = target.Scanline(y);
        if (y < dy || y >= dy + h) {
            std::memset(row, 0, target.Stride());
            continue;
        }
        if (bpp >= 8) {
            // At 8 bits or more, whole bytes are cleared. In a 24-bit target with dx 2 and w 5,
            // that is the first 6 bytes, then everything from byte 21 to the end of the stride.
            std::memset(row, 0, size_t(dx) * bpp / 8);
            size_t end = size_t(dx + w) * bpp / 8;
            std::memset(row + end, 0, target.Stride() - end);
        } else {
            // Pixels smaller than a byte share bytes with the grabbed ones, so they are cleared
            // one at a time.
            for (int x = 0; x < target.Width(); ++x)
                if (x < dx || x >= dx + w)
                    target.SetRawPixel(x, y, 0);
        }
    }
}

} // namespace

X11Screen::X11Screen(X11Display& display)
    : display_(display), segment_(std::make_unique<Segment>()), boundSegment_(std::make_unique<Segment>())
{
    Display* d = display_.Get();
    visual_ = DefaultVisual(d, display_.Screen());
    depth_ = DefaultDepth(d, display_.Screen());
    int major = 0, minor = 0;
    Bool pixmaps = False;
    // Records whether the server has MIT-SHM at all; CopyRect clears useShm_ later when no segment
    // can be attached.
    useShm_ = XShmQueryVersion(d, &major, &minor, &pixmaps);
    int event = 0, error = 0;
    // Cursor needs XFixes 1 or later to read the pointer's image. major and minor are reused for
    // each query.
    haveXFixes_ = XFixesQueryExtension(d, &event, &error) && XFixesQueryVersion(d, &major, &minor) && major >= 1;
    // Monitors came with RandR 1.5.
    haveRandR_ = XRRQueryExtension(d, &event, &error) && XRRQueryVersion(d, &major, &minor) &&
                 (major > 1 || (major == 1 && minor >= 5));
}

X11Screen::~X11Screen()
{
    ReleaseSegment();
    ReleaseBound();
}

void X11Screen::DisableSharedMemory()
{
    ReleaseSegment();
    ReleaseBound();
    // Later grabs go through XGetImage only.
    useShm_ = false;
}

TSize X11Screen::ScreenSize()
{
    return {DisplayWidth(display_.Get(), display_.Screen()), DisplayHeight(display_.Get(), display_.Screen())};
}

ServerPixelLayout X11Screen::LayoutOf(int bitsPerPixel, bool msbFirst)
{
    // A grab's layout uses the image's own bits per pixel and byte order with the visual's masks.
    // On a palette visual it has no masks and the current colormap instead, which costs a round
    // trip.
    ServerPixelLayout l;
    l.bitsPerPixel = bitsPerPixel;
    l.msbFirst = msbFirst;
    if (IsPaletteClass(VisualOf(visual_)->c_class)) {
        l.redMask = l.greenMask = l.blueMask = 0;
        l.colormap = SystemPalette();
    } else {
        l.redMask = uint32_t(VisualOf(visual_)->red_mask);
        l.greenMask = uint32_t(VisualOf(visual_)->green_mask);
        l.blueMask = uint32_t(VisualOf(visual_)->blue_mask);
    }
    return l;
}

PixelFormat X11Screen::DisplayFormat()
{
    ServerPixelLayout l;
    int count = 0;
    // Bits per pixel for the default depth come from the pixmap formats, or are the depth itself
    // when none matches. A depth of 24 listed with 32 bits per pixel and the standard masks gives
    // pf32bit.
    XPixmapFormatValues* formats = XListPixmapFormats(display_.Get(), &count);
    l.bitsPerPixel = depth_;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth_)
            l.bitsPerPixel = formats[i].bits_per_pixel;
    XFree(formats);
    l.msbFirst = ImageByteOrder(display_.Get()) == MSBFirst;
    // No colormap is fetched, because NativeFormat needs only whether the layout is indexed.
    if (IsPaletteClass(VisualOf(visual_)->c_class)) {
        l.redMask = l.greenMask = l.blueMask = 0;
    } else {
        l.redMask = uint32_t(VisualOf(visual_)->red_mask);
        l.greenMask = uint32_t(VisualOf(visual_)->green_mask);
        l.blueMask = uint32_t(VisualOf(visual_)->blue_mask);
    }
    return NativeFormat(l);
}

bool X11Screen::IsPaletteDevice() { return IsPaletteClass(VisualOf(visual_)->c_class) && depth_ <= 8; }

std::vector<RGBQuad> X11Screen::SystemPalette()
{
    if (!IsPaletteClass(VisualOf(visual_)->c_class))
        return {};
    // Asks for at most 256 entries, pixel values 0 upward.
    int n = std::min(VisualOf(visual_)->map_entries, 256);
    std::vector<XColor> colors(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        colors[size_t(i)].pixel = static_cast<unsigned long>(i);
    XErrorTrap trap(display_);
    XQueryColors(display_.Get(), DefaultColormap(display_.Get(), display_.Screen()), colors.data(), n);
    std::vector<RGBQuad> palette;
    // An X error leaves the palette empty.
    if (trap.Sync())
        return palette;
    // XColor channels are 16-bit; their top byte is kept, in RGBQuad's blue, green, red order.
    for (const XColor& c : colors)
        palette.push_back({uint8_t(c.blue >> 8), uint8_t(c.green >> 8), uint8_t(c.red >> 8), 0});
    return palette;
}

std::optional<CursorImage> X11Screen::Cursor()
{
    if (!haveXFixes_)
        return std::nullopt;
    XErrorTrap trap(display_);
    XFixesCursorImage* image = XFixesGetCursorImage(display_.Get());
    if (!image || trap.Sync()) {
        if (image)
            XFree(image);
        return std::nullopt;
    }
    CursorImage c;
    c.width = image->width;
    c.height = image->height;
    // The image's top-left on the screen is the pointer position less the hotspot.
    c.origin = {image->x - image->xhot, image->y - image->yhot};
    // Xlib hands the 32-bit pixels out in longs.
    c.argb.resize(size_t(c.width) * size_t(c.height));
    for (size_t i = 0; i < c.argb.size(); ++i)
        c.argb[i] = uint32_t(image->pixels[i]);
    XFree(image);
    return c;
}

std::vector<MonitorInfo> X11Screen::Monitors()
{
    std::vector<MonitorInfo> list;
    if (haveRandR_) {
        XErrorTrap trap(display_);
        int n = 0;
        // True asks for active monitors only.
        XRRMonitorInfo* monitors = XRRGetMonitors(display_.Get(), display_.Root(), True, &n);
        if (monitors && trap.Sync() == 0)
            for (int i = 0; i < n; ++i) {
                const XRRMonitorInfo& m = monitors[i];
                char* name = m.name ? XGetAtomName(display_.Get(), m.name) : nullptr;
                // Rectangles are kept as left, top, right, bottom, with right and bottom one past
                // the last pixel. An unnamed monitor gets an empty name.
                list.push_back({name ? name : "", {m.x, m.y, m.x + m.width, m.y + m.height}});
                if (name)
                    XFree(name);
            }
        if (monitors)
            XRRFreeMonitors(monitors);
    }
    // Missing RandR 1.5, an error, or no monitors at all falls back to the base class's list.
    if (list.empty())
        return IScreen::Monitors();
    return list;
}

WindowHandle X11Screen::DesktopWindow() { return display_.Root(); }

bool X11Screen::HasProperty(unsigned long w, unsigned long property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XErrorTrap trap(display_);
    // A read of zero length fetches only the type, which is None when the window lacks the
    // property; a window that is gone reads as lacking it.
    int status = XGetWindowProperty(display_.Get(), w, property, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                    &after, &data);
    if (data)
        XFree(data);
    return trap.Sync() == 0 && status == Success && type != None;
}

// The managed window that holds w: the nearest with WM_STATE, or the child
// of the root that contains it when no window manager marks its clients.
unsigned long X11Screen::TopLevelOf(unsigned long w)
{
    Display* d = display_.Get();
    Atom wmState = XInternAtom(d, "WM_STATE", False);
    XErrorTrap trap(display_);
    for (Window cur = w;;) {
        if (HasProperty(cur, wmState))
            return cur;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        // A failed query, as for a window destroyed meanwhile, gives back w itself.
        if (!XQueryTree(d, cur, &root, &parent, &children, &n) || trap.Sync())
            return w;
        if (children)
            XFree(children);
        // A parent of 0 happens only for the root, so the root comes back as itself. Otherwise the
        // climb stops at the root's child.
        if (parent == root || parent == 0)
            return cur;
        cur = parent;
    }
}

WindowHandle X11Screen::ForegroundWindow()
{
    Display* d = display_.Get();
    Window root = display_.Root();
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window active = 0;
    {
        XErrorTrap trap(display_);
        Atom net = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        // _NET_ACTIVE_WINDOW is one 32-bit window, which Xlib returns in an unsigned long. A
        // window manager without it, or a value of 0, falls through to the input focus.
        if (XGetWindowProperty(d, root, net, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
                Success &&
            data && items == 1 && format == 32)
            active = Window(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        trap.Sync();
    }
    if (active)
        return active;
    // No window manager that says which window is active: the focus decides.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // With PointerRoot the focus follows the pointer, so the root's child under the pointer is
    // taken.
    if (focus == PointerRoot) {
        Window rootRet = 0, child = 0;
        int rx, ry, wx, wy;
        unsigned int mask;
        XQueryPointer(d, root, &rootRet, &child, &rx, &ry, &wx, &wy, &mask);
        focus = child;
    }
    if (focus == None || focus == root)
        return root;
    // A focused inner window is taken up to its managed window.
    return TopLevelOf(focus);
}

WindowHandle X11Screen::WindowFromPoint(TPoint p)
{
    Display* d = display_.Get();
    Window root = display_.Root();
    Window cur = root;
    XErrorTrap trap(display_);
    for (;;) {
        int x = 0, y = 0;
        Window child = 0;
        // Each step asks for the child of cur that holds the point, given in root coordinates. The
        // deepest window that has one is returned, or the last one reached before an error.
        if (!XTranslateCoordinates(d, root, cur, p.X, p.Y, &x, &y, &child) || trap.Sync() || child == None)
            return cur;
        cur = child;
    }
}

TPoint X11Screen::CursorPos()
{
    Window rootRet = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display_.Get(), display_.Root(), &rootRet, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

uint32_t X11Screen::PointerButtons(TPoint& at)
{
    Window rootRet = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display_.Get(), display_.Root(), &rootRet, &child, &rx, &ry, &wx, &wy, &mask);
    at = {rx, ry};
    // Button 1 is bit 1, button 2 is bit 2 and button 3 is bit 4, so buttons 1 and 3 held give 5.
    return (mask & Button1Mask ? 1u : 0u) | (mask & Button2Mask ? 2u : 0u) | (mask & Button3Mask ? 4u : 0u);
}

TRect X11Screen::WindowRect(WindowHandle handle)
{
    Display* d = display_.Get();
    Window root = display_.Root();
    Window w = Window(handle);
    if (w == root) {
        TSize s = ScreenSize();
        return {0, 0, s.cx, s.cy};
    }
    XErrorTrap trap(display_);
    // A managed window's rectangle is its frame's: the window manager's window
    // that holds it, or its own grown by the frame extents the manager reports.
    Window outer = w;
    // TopLevelOf gives w back when w carries WM_STATE, is a child of the root, or cannot be
    // queried.
    bool managed = w == TopLevelOf(w);
    if (managed) {
        // Climbing to the root's child finds the frame a reparenting window manager put around w.
        for (Window cur = w;;) {
            Window rootRet = 0, parent = 0, *children = nullptr;
            unsigned int n = 0;
            // Any error, as for a window that is gone, gives the empty rectangle, here and below.
            if (!XQueryTree(d, cur, &rootRet, &parent, &children, &n) || trap.Sync())
                return {};
            if (children)
                XFree(children);
            if (parent == root || parent == 0) {
                outer = cur;
                break;
            }
            cur = parent;
        }
    }
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, outer, &a) || trap.Sync())
        return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, outer, root, 0, 0, &x, &y, &child);
    if (trap.Sync())
        return {};
    // The translated origin lies inside the border, so the border is added on every side. Origin
    // (100, 50), size 200 x 100 and border 1 give (99, 49, 301, 151).
    TRect r{x - a.border_width, y - a.border_width, x + a.width + a.border_width, y + a.height + a.border_width};
    // Only a managed window that is itself the root's child, left unframed, takes the frame
    // extents the manager reports.
    if (managed && outer == w) {
        Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
                Success &&
            data && items == 4 && format == 32) {
            auto e = reinterpret_cast<unsigned long*>(data); // left, right, top, bottom
            r.Left -= int(e[0]);
            r.Right += int(e[1]);
            r.Top -= int(e[2]);
            r.Bottom += int(e[3]);
        }
        if (data)
            XFree(data);
        trap.Sync();
    }
    return r;
}

bool X11Screen::EnsureSegment(size_t bytes)
{
    // A segment only grows; one large enough is reused as it stands.
    if (segmentSize_ >= bytes)
        return true;
    ReleaseSegment();
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* addr = shmat(id, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    segment_->info.shmid = id;
    segment_->info.shmaddr = static_cast<char*>(addr);
    segment_->info.readOnly = False;
    XErrorTrap trap(display_);
    XShmAttach(display_.Get(), &segment_->info);
    // The sync waits for the server's attach, so the attach is done before the id is removed
    // below.
    bool attached = trap.Sync() == 0;
    // Marked for removal now, so no segment outlives the program.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        // An unattached segment goes with our own detach, because it is already marked for
        // removal.
        shmdt(addr);
        segment_->info = {};
        return false;
    }
    segmentSize_ = bytes;
    return true;
}

void X11Screen::ReleaseSegment()
{
    // A size of 0 means no segment is held.
    if (!segmentSize_)
        return;
    {
        XErrorTrap trap(display_);
        XShmDetach(display_.Get(), &segment_->info);
    }
    // The trap's end syncs, so the server has detached before our mapping goes. With the segment
    // already marked for removal, it is freed then.
    shmdt(segment_->info.shmaddr);
    segment_->info = {};
    segmentSize_ = 0;
}

bool X11Screen::GrabShm(int x, int y, int w, int h, TBitmap& target, int dx, int dy)
{
    // The image is made without data, only to learn bytes_per_line for the segment size.
    XImage* image = XShmCreateImage(display_.Get(), VisualOf(visual_), unsigned(depth_), ZPixmap, nullptr, &segment_->info,
                                    unsigned(w), unsigned(h));
    if (!image)
        return false;
    size_t bytes = size_t(image->bytes_per_line) * size_t(h);
    bool ok = EnsureSegment(bytes);
    if (ok) {
        // The image reads into the segment, and obdata tells Xlib which segment that is.
        image->data = segment_->info.shmaddr;
        image->obdata = reinterpret_cast<char*>(&segment_->info);
        XErrorTrap trap(display_);
        ok = XShmGetImage(display_.Get(), display_.Root(), image, x, y, AllPlanes) && trap.Sync() == 0;
        if (ok)
            ConvertServerPixels(reinterpret_cast<uint8_t*>(image->data), size_t(image->bytes_per_line), w, h,
                                LayoutOf(image->bits_per_pixel, image->byte_order == MSBFirst), target, dx, dy);
    }
    // The pixels belong to the segment, not to the image.
    image->data = nullptr;
    XDestroyImage(image);
    return ok;
}

bool X11Screen::BoundTo(const TBitmap& target) const
{
    // A bitmap of another size cannot be the one bound.
    if (!bound_ || boundSize_ != target.ImageSize())
        return false;
    // The bitmap shows our segment exactly when a change made through our
    // own view appears in it, twice over to rule out chance. The byte is put
    // back: a freed bitmap's pages may serve another bitmap by now.
    const uint8_t kept = bound_[0];
    bool shows = true;
    for (uint8_t mark : {uint8_t(0x5A), uint8_t(0xA5)}) {
        bound_[0] = mark;
        shows = shows && target.Bits()[0] == mark;
    }
    bound_[0] = kept;
    return shows;
}

void X11Screen::ReleaseBound()
{
    if (!bound_)
        return;
    {
        XErrorTrap trap(display_);
        XShmDetach(display_.Get(), &boundSegment_->info);
    }
    // The bitmap's view goes with the bitmap's own unmapping.
    shmdt(bound_);
    bound_ = nullptr;
    boundSize_ = 0;
    boundSegment_->info = {};
}

bool X11Screen::Bind(TBitmap& target)
{
    ReleaseBound();
    const size_t bytes = target.ImageSize();
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    // Maps our own view of the segment at an address of the system's choosing. BoundTo writes
    // through this view, and it is the image data GrabIntoTarget hands the server.
    void* own = shmat(id, nullptr, 0);
    bool ok = own != reinterpret_cast<void*>(-1);
    // Replaces the bitmap's pages by the segment; its contents are about to
    // be overwritten by the grab.
    ok = ok && shmat(id, target.Bits(), SHM_REMAP) == target.Bits();
    // The segment's pages, made with one call rather than a fault each.
    if (ok)
        madvise(target.Bits(), bytes, MADV_POPULATE_WRITE);
    if (ok) {
        boundSegment_->info.shmid = id;
        boundSegment_->info.shmaddr = static_cast<char*>(own);
        boundSegment_->info.readOnly = False;
        XErrorTrap trap(display_);
        XShmAttach(display_.Get(), &boundSegment_->info);
        ok = trap.Sync() == 0;
    }
    // Removal is marked on success and failure alike; the segment lives on while the views and the
    // server's attachment remain.
    shmctl(id, IPC_RMID, nullptr);
    if (!ok) {
        if (own != reinterpret_cast<void*>(-1))
            shmdt(own);
        boundSegment_->info = {};
        return false;
    }
    // bound_ and boundSize_ mark the binding that BoundTo tests.
    bound_ = static_cast<uint8_t*>(own);
    boundSize_ = bytes;
    return true;
}

// The fast path for a whole grab in the display's own format: no copy at all.
// Only for bitmaps whose pixels fill whole pages of their own mapping (the
// bitmap maps frames of 1 MiB and more by themselves).
bool X11Screen::GrabIntoTarget(int x, int y, TBitmap& target)
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = target.ImageSize();
    TSize s = ScreenSize();
    // The bitmap must be 32-bit in the display's own LSB-first format, wholly on the screen,
    // page-aligned, and a whole number of pages of at least 1 MiB. 1920 x 1080 x 4 = 8294400
    // bytes, 2025 pages of 4096, qualifies; 1366 x 768 x 4 = 4196352, 1024.5 pages, goes to
    // GrabShm instead.
    if (!useShm_ || target.Format() != PixelFormat::pf32bit || DisplayFormat() != PixelFormat::pf32bit ||
        ImageByteOrder(display_.Get()) != LSBFirst || x < 0 || y < 0 || x + target.Width() > s.cx ||
        y + target.Height() > s.cy || reinterpret_cast<uintptr_t>(target.Bits()) % page != 0 || bytes % page != 0 ||
        bytes < (size_t(1) << 20))
        return false;
    // A bitmap still bound is reused; a new or moved one is bound afresh.
    if (!BoundTo(target) && !Bind(target))
        return false;
    XImage* image = XShmCreateImage(display_.Get(), VisualOf(visual_), unsigned(depth_), ZPixmap, nullptr,
                                    &boundSegment_->info, unsigned(target.Width()), unsigned(target.Height()));
    if (!image)
        return false;
    // The server writes rows at its own stride straight into the bitmap, so both strides must
    // agree.
    bool ok = size_t(image->bytes_per_line) == target.Stride();
    if (ok) {
        image->data = boundSegment_->info.shmaddr;
        XErrorTrap trap(display_);
        ok = XShmGetImage(display_.Get(), display_.Root(), image, x, y, AllPlanes) && trap.Sync() == 0;
    }
    // The pixels are already the bitmap's, in its format, so the image must not free them.
    image->data = nullptr;
    XDestroyImage(image);
    return ok;
}

bool X11Screen::GrabPlain(int x, int y, int w, int h, TBitmap& target, int dx, int dy)
{
    XErrorTrap trap(display_);
    // XGetImage copies the pixels through the connection into memory Xlib allocates and
    // XDestroyImage frees.
    XImage* image = XGetImage(display_.Get(), display_.Root(), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    bool ok = image && trap.Sync() == 0;
    if (ok)
        ConvertServerPixels(reinterpret_cast<uint8_t*>(image->data), size_t(image->bytes_per_line), w, h,
                            LayoutOf(image->bits_per_pixel, image->byte_order == MSBFirst), target, dx, dy);
    if (image)
        XDestroyImage(image);
    return ok;
}

void X11Screen::PrepareGrab(TBitmap& target)
{
    // One grab binds the bitmap to a segment and has the server fault in its
    // side of it too.
    if (target.Empty() || !GrabIntoTarget(0, 0, target))
        return;
    // The first read of each page through our mapping costs a trap, even
    // after the pages were made: on these virtual machines 30 ms a frame,
    // paid here rather than by the first capture.
    if (madvise(target.Bits(), target.ImageSize(), MADV_POPULATE_READ) == 0)
        return;
    // Without MADV_POPULATE_READ, one byte of each page is read instead; volatile keeps the reads
    // from being dropped.
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const volatile uint8_t* bits = target.Bits();
    uint8_t sum = 0;
    for (size_t i = 0; i < target.ImageSize(); i += page)
        sum = uint8_t(sum + bits[i]);
    (void)sum;
}

void X11Screen::CopyRect(int x, int y, TBitmap& target)
{
    if (target.Empty())
        return;
    // The root refuses requests that reach past its edges: grab the part on
    // the screen and make the rest black.
    TSize s = ScreenSize();
    // The part of the target that lies on the screen, in screen coordinates.
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + target.Width(), s.cx), bottom = std::min(y + target.Height(), s.cy);
    if (right <= left || bottom <= top) {
        BlackenOutside(target, 0, 0, 0, 0);
        return;
    }
    // dx and dy place that part in the target. An x of -100 with a 400-wide target and a 1920-wide
    // screen gives left 0, right 300, w 300 and dx 100, and columns 0 to 99 are blackened
    // afterwards.
    int w = right - left, h = bottom - top, dx = left - x, dy = top - y;
    // Tried with the unclipped rectangle, since it refuses any rectangle that leaves the screen.
    if (GrabIntoTarget(x, y, target))
        return;
    bool ok = false;
    if (useShm_) {
        ok = GrabShm(left, top, w, h, target, dx, dy);
        // A failure with no segment held means none could be made or attached. A failure with one
        // keeps shared memory for later grabs.
        if (!ok && !segmentSize_)
            useShm_ = false; // the server cannot share memory with us (a remote display)
    }
    if (!ok)
        ok = GrabPlain(left, top, w, h, target, dx, dy);
    // Black is needed only when the grab was clipped.
    if (ok && (w != target.Width() || h != target.Height()))
        BlackenOutside(target, dx, dy, w, h);
}

} // namespace orv
