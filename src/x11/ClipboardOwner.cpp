// SPDX-License-Identifier: MIT
#include "x11/ClipboardOwner.h"
#include "base/Messages.h"

#include "base/ByteSink.h"
#include "base/Error.h"
#include "formats/Bmp.h"
#include "formats/Picture.h"
#include "formats/Png.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

namespace orv {

namespace {

// A requestor's window may go before its transfer ends: such errors are not
// ours to die of.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// One INCR transfer in progress: the rest of `bytes` goes to the requestor's
// property each time the requestor deletes it.
struct Transfer {
    Window requestor;
    Atom property, type;
    const std::vector<uint8_t>* bytes;
    size_t sent;
};

class SelectionServer {
public:
    // Serves `image`, whose PNG is written at once on a second thread; or,
    // without one, the PNG given later.
    explicit SelectionServer(const TBitmap* image) : image_(image)
    {
        if (!image)
            return;
        png_ = std::async(std::launch::async, [this] {
            MemorySink sink;
            WriteOptions options;
            options.pngLevel = kClipboardPngLevel;
            FindPictureFormat("png")->write(*image_, sink, options);
            return std::move(sink.bytes);
        });
    }
    ~SelectionServer()
    {
        if (png_.valid())
            png_.wait();
        if (display_)
            XCloseDisplay(display_);
    }

    // The connection, the names and a window with the server's time; the
    // selection is not taken yet.
    void Open()
    {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            throw Error(_("Cannot put the image on the clipboard: no X display"));
        XSetErrorHandler(IgnoreErrors);
        Display* d = display_;
        window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(d, window_, PropertyChangeMask);
        // One round trip for all the names, rather than one each.
        char* names[] = {const_cast<char*>("CLIPBOARD"), const_cast<char*>("TARGETS"),
                         const_cast<char*>("TIMESTAMP"), const_cast<char*>("image/png"),
                         const_cast<char*>("image/bmp"), const_cast<char*>("INCR")};
        Atom atoms[6];
        XInternAtoms(d, names, 6, False, atoms);
        clipboard_ = atoms[0];
        targets_ = atoms[1];
        timestamp_ = atoms[2];
        pngAtom_ = atoms[3];
        bmpAtom_ = atoms[4];
        incr_ = atoms[5];
        // The server's time, from a property change of our own: selections
        // want a real timestamp, not CurrentTime.
        XChangeProperty(d, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>("orvandel"), 8);
        XEvent e;
        XWindowEvent(d, window_, PropertyChangeMask, &e);
        time_ = e.xproperty.time;
        const long maxRequest = std::max(XExtendedMaxRequestSize(d), XMaxRequestSize(d));
        chunk_ = size_t(std::clamp(maxRequest * 4 - 1024, 4096L, 4L << 20));
    }

    void GivePng(std::vector<uint8_t> png) { pngBytes_ = std::move(png); }

    // Takes the selection, calls `ready`, and answers until another program
    // takes it.
    void Serve(const std::function<void()>& ready)
    {
        Display* d = display_;
        XSetSelectionOwner(d, clipboard_, window_, time_);
        if (XGetSelectionOwner(d, clipboard_) != window_)
            throw Error(_("Cannot put the image on the clipboard: another program keeps it"));
        ready();
        XEvent e;
        for (;;) {
            XNextEvent(d, &e);
            if (e.type == SelectionClear && e.xselectionclear.selection == clipboard_)
                return;
            if (e.type == SelectionRequest)
                Answer(e.xselectionrequest);
            else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete)
                Continue(e.xproperty.window, e.xproperty.atom);
        }
    }

private:
    const std::vector<uint8_t>& Png()
    {
        if (png_.valid())
            pngBytes_ = png_.get();
        return pngBytes_;
    }

    const std::vector<uint8_t>& Bmp()
    {
        if (bmpBytes_.empty()) {
            MemorySink sink;
            if (image_)
                WriteBmp(*image_, sink);
            else
                WriteBmp(FindPictureFormat("png")->read(Png(), "clipboard image"), sink);
            bmpBytes_ = std::move(sink.bytes);
        }
        return bmpBytes_;
    }

    void Answer(const XSelectionRequestEvent& r)
    {
        Display* d = display_;
        // Clients older than ICCCM 2 name no property.
        Atom property = r.property == None ? r.target : r.property;
        if (r.selection != clipboard_ || (r.time != CurrentTime && r.time < time_)) {
            property = None;
        } else if (r.target == targets_) {
            const Atom list[] = {targets_, timestamp_, pngAtom_, bmpAtom_};
            XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 4);
        } else if (r.target == timestamp_) {
            const long t = long(time_);
            XChangeProperty(d, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&t), 1);
        } else if (r.target == pngAtom_ || r.target == bmpAtom_) {
            const std::vector<uint8_t>& bytes = r.target == pngAtom_ ? Png() : Bmp();
            if (bytes.size() <= chunk_) {
                XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace, bytes.data(),
                                int(bytes.size()));
            } else {
                // Too long for one request: the size first, then the bytes a
                // chunk at a time as the requestor deletes each.
                XSelectInput(d, r.requestor, PropertyChangeMask);
                const long size = long(bytes.size());
                XChangeProperty(d, r.requestor, property, incr_, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                transfers_.push_back({r.requestor, property, r.target, &bytes, 0});
            }
        } else {
            property = None; // MULTIPLE and the rest are refused
        }
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.display = d;
        notify.xselection.requestor = r.requestor;
        notify.xselection.selection = r.selection;
        notify.xselection.target = r.target;
        notify.xselection.property = property;
        notify.xselection.time = r.time;
        XSendEvent(d, r.requestor, False, NoEventMask, &notify);
        XFlush(d);
    }

    void Continue(Window window, Atom property)
    {
        auto t = std::find_if(transfers_.begin(), transfers_.end(),
                              [&](const Transfer& x) { return x.requestor == window && x.property == property; });
        if (t == transfers_.end())
            return;
        // The last step is an empty property: the end of the data.
        const size_t n = std::min(chunk_, t->bytes->size() - t->sent);
        XChangeProperty(display_, window, property, t->type, 8, PropModeReplace, t->bytes->data() + t->sent, int(n));
        t->sent += n;
        if (n == 0) {
            XSelectInput(display_, window, NoEventMask);
            transfers_.erase(t);
        }
        XFlush(display_);
    }

    const TBitmap* image_;
    std::future<std::vector<uint8_t>> png_;
    std::vector<uint8_t> pngBytes_, bmpBytes_;
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = 0, targets_ = 0, timestamp_ = 0, pngAtom_ = 0, bmpAtom_ = 0, incr_ = 0;
    Time time_ = CurrentTime;
    size_t chunk_ = 0;
    std::vector<Transfer> transfers_;
};

} // namespace

void ServeClipboardImage(const TBitmap& image, const std::function<void()>& ready)
{
    SelectionServer server(&image);
    server.Open();
    server.Serve(ready);
}

bool ServeClipboardPng(const std::function<std::vector<uint8_t>()>& await, const std::function<void()>& ready)
{
    SelectionServer server(nullptr);
    server.Open();
    std::vector<uint8_t> png = await();
    if (png.empty())
        return false;
    server.GivePng(std::move(png));
    server.Serve(ready);
    return true;
}

} // namespace orv
