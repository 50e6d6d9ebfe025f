// SPDX-License-Identifier: MIT
// The entry point of orvandel-record.so: the grab loop and the sound, which
// only a recording loads; it loads the encoders (orvandel-encode.so) itself.
#include "base/Error.h"
#include "base/Messages.h"
#include "record/RecordPlan.h"
#include "recorder/Recorder.h"
#include "x11/X11Session.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace orv {

namespace {

std::string RectText(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width()) + "," +
           std::to_string(r.Height());
}

TRect RecordedRect(IScreen& screen, const RecordRequest& request)
{
    const TRect desk = screen.WindowRect(screen.DesktopWindow());
    TRect asked = desk;
    switch (request.source) {
    case RecordSource::Desktop:
        break;
    case RecordSource::Monitor: {
        const std::vector<MonitorInfo> monitors = screen.Monitors();
        if (request.monitor < 0 || size_t(request.monitor) >= monitors.size())
            throw Error(Compose(_("There is no monitor %1: this display has %2"),
                { std::to_string(request.monitor), std::to_string(monitors.size()) }));
        asked = monitors[size_t(request.monitor)].rect;
        break;
    }
    case RecordSource::ActiveWindow:
        // Its rectangle at the start; the recording does not follow it.
        asked = screen.WindowRect(screen.ForegroundWindow());
        break;
    case RecordSource::Region:
    case RecordSource::Area:
        asked = request.rect;
        break;
    }
    const TRect r{std::max(asked.Left, desk.Left), std::max(asked.Top, desk.Top), std::min(asked.Right, desk.Right),
                  std::min(asked.Bottom, desk.Bottom)};
    if (r.Width() <= 0 || r.Height() <= 0)
        throw Error(
            Compose(_("The rectangle %1 lies wholly outside the screen (%2)"), { RectText(asked), RectText(desk) }));
    return r;
}

} // namespace

} // namespace orv

extern "C" __attribute__((visibility("default"))) int orv_record(orv::RecordRequest* request,
                                                                  orv::RecordResult* result, char* why, size_t size)
{
    // Errors go back as text: the program has its own copy of the error type.
    try {
        std::unique_ptr<orv::X11Session> session = orv::OpenX11Session();
        request->rect = orv::RecordedRect(session->Screen(), *request);
        *result = orv::RecordScreen(session->Screen(), *request);
        return 0;
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return 1;
}
