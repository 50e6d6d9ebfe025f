// SPDX-License-Identifier: MIT
#include "record/ScreenCast.h"

#include "base/Error.h"
#include "base/Messages.h"

#include <algorithm>

namespace orv {

namespace {

// The same left,top,width,height form that --region takes, so messages show a rectangle as the
// user would type it.
std::string RectText(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Width()) + "," +
           std::to_string(r.Height());
}

// The portal's answer, or an Error that says who refused.
PortalResponse Granted(PortalResponse response, const char* step)
{
    // Code 0 is the grant; code 1 is the user's cancel. Code 2 and any unknown code name the step
    // that failed.
    if (response.code == 0)
        return response;
    if (response.code == 1)
        throw Error(_("The screen recording was cancelled in the desktop's dialog"));
    throw Error(Compose(_("The desktop refused the screen recording (%1)"), {step}));
}

} // namespace

// The abilities are checked before any session exists, so a wish the portal can't serve fails with
// nothing to close.
ScreenCastGrant OpenScreenCast(IScreenCastPortal& portal, const ScreenCastWish& wish)
{
    const uint32_t version = portal.Version();
    const uint32_t types = portal.AvailableSourceTypes();
    const uint32_t wanted = wish.window ? kCastWindow : kCastMonitor;
    if (!(types & wanted))
        throw Error(wish.window ? _("The desktop's screen-cast portal cannot record a single window; record the "
                                    "desktop, a monitor or a region instead")
                                : _("The desktop's screen-cast portal cannot record a monitor"));

    CastSourceOptions options;
    options.types = wanted;
    // Cursor modes came with version 2; without them the desktop decides.
    if (version >= 2) {
        const uint32_t modes = portal.AvailableCursorModes();
        const uint32_t mode = wish.cursor ? kCursorEmbedded : kCursorHidden;
        // An unoffered mode is left unset, so it is not sent and the desktop picks; cursorEmbedded
        // then reports false.
        if (modes & mode)
            options.cursorMode = mode;
    }
    // Restore tokens came with version 4.
    if (version >= 4) {
        options.persistMode = kPersistUntilRevoked;
        options.restoreToken = wish.restoreToken;
    }

    ScreenCastGrant grant;
    // A refusal here throws before there is a session, so the close in the handler below is not
    // needed for it.
    grant.session = Granted(portal.CreateSession(), "creating the session").sessionHandle;
    if (grant.session.empty())
        throw Error(_("The desktop's screen-cast portal gave no session"));
    // From here on a session exists, and every exception closes it before passing on.
    try {
        PortalResponse selected;
        try {
            // Only a thrown Error is retried, and only once, without the token. A response with a
            // nonzero code is not retried: Granted below turns it into an Error.
            selected = portal.SelectSources(grant.session, options);
        } catch (const Error&) {
            // A damaged or foreign token is refused outright; the user is asked again instead.
            if (options.restoreToken.empty())
                throw;
            options.restoreToken.clear();
            selected = portal.SelectSources(grant.session, options);
        }
        Granted(selected, "choosing what to record");
        PortalResponse started = Granted(portal.Start(grant.session), "starting");
        if (started.streams.empty())
            throw Error(_("The desktop's screen-cast portal started no stream"));
        // Only the first stream is used, since SelectSources asks for a single source.
        grant.stream = started.streams.front();
        grant.restoreToken = started.restoreToken;
        grant.cursorEmbedded = options.cursorMode == kCursorEmbedded;
        // Opened last, so a failure in any step before it leaves no descriptor to close.
        grant.pipewireFd = portal.OpenPipeWireRemote(grant.session);
    } catch (...) {
        portal.CloseSession(grant.session);
        throw;
    }
    return grant;
}

ScreenCastWish WishFor(const RecordRequest& request, const std::string& restoreToken)
{
    ScreenCastWish wish;
    // Only ActiveWindow asks for a window; Desktop, Monitor, Region and Area all ask the portal
    // for a monitor.
    wish.window = request.source == RecordSource::ActiveWindow;
    wish.cursor = request.cursor;
    wish.restoreToken = restoreToken;
    return wish;
}

// The asked rectangle is clipped to the stream. With a stream of 0,0 to 1920,1080 and asked edges
// -100,200 to 500,400, the result is 0,200 to 500,400.
TRect CastRecordRect(const RecordRequest& request, const TRect& streamRect)
{
    if (request.source != RecordSource::Region && request.source != RecordSource::Area)
        return streamRect;
    const TRect& asked = request.rect;
    const TRect r{std::max(asked.Left, streamRect.Left), std::max(asked.Top, streamRect.Top),
                  std::min(asked.Right, streamRect.Right), std::min(asked.Bottom, streamRect.Bottom)};
    if (r.Width() <= 0 || r.Height() <= 0)
        throw Error(Compose(_("The rectangle %1 lies wholly outside the recorded monitor (%2)"),
                            {RectText(asked), RectText(streamRect)}));
    return r;
}

} // namespace orv
