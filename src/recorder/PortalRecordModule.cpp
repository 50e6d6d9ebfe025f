// SPDX-License-Identifier: MIT
// The entry point of orvandel-cast.so, the recorder in a Wayland session: the desktop's ScreenCast portal
// starts a PipeWire stream, which feeds the same grab loop and encoder as X11.
#include "base/Error.h"
#include "record/ScreenCast.h"
#include "recorder/DBusScreenCastPortal.h"
#include "recorder/PipeWireScreen.h"
#include "recorder/Recorder.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// The portal session lasts as long as the recording; closing it ends the cast.
struct CastSession {
    orv::IScreenCastPortal& portal;
    std::string handle;
    ~CastSession() { portal.CloseSession(handle); }
};

} // namespace

// `token` comes in with the last recording's restore token and goes out with
// the one to keep (empty: forget it).
extern "C" __attribute__((visibility("default"))) int orv_record_portal(orv::RecordRequest* request,
                                                                         orv::RecordResult* result, char* token,
                                                                         size_t tokenSize, char* why, size_t size)
{
    try {
        std::unique_ptr<orv::IScreenCastPortal> portal = orv::OpenDBusScreenCastPortal(request->stop);
        orv::ScreenCastGrant grant = orv::OpenScreenCast(*portal, orv::WishFor(*request, token));
        CastSession session{*portal, grant.session};
        // The old token is spent either way.
        std::snprintf(token, tokenSize, "%s", grant.restoreToken.c_str());
        if (request->source == orv::RecordSource::Monitor && request->monitor != 0 && request->report)
            request->report("the desktop chooses the monitor it shares; --monitor counts only on X11");
        orv::PipeWireScreen screen(grant.pipewireFd, grant.stream.node, grant.stream.position.value_or(orv::TPoint{}),
                                   request->stop);
        request->rect = orv::CastRecordRect(*request, screen.WindowRect(screen.DesktopWindow()));
        // The compositor draws the pointer in, where the portal lets it.
        if (request->cursor && !grant.cursorEmbedded && request->report)
            request->report("the desktop does not draw the pointer into screen casts; it is not recorded");
        request->cursor = false;
        *result = orv::RecordScreen(screen, *request);
        const std::string ended = screen.EndedBecause();
        if (!ended.empty() && result->message.empty() && request->report)
            request->report(ended.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return 1;
}
