// SPDX-License-Identifier: MIT
#pragma once

#include "image/Canvas.h"
#include "record/RecordPlan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The ScreenCast portal's source types and cursor modes, as the bit masks
// its AvailableSourceTypes and AvailableCursorModes properties give them.
inline constexpr uint32_t kCastMonitor = 1, kCastWindow = 2;
inline constexpr uint32_t kCursorHidden = 1, kCursorEmbedded = 2;
// persist_mode: keep the user's choice until the user revokes it.
inline constexpr uint32_t kPersistUntilRevoked = 2;

// One stream the portal started: a PipeWire node, and where it lies on the
// desktop when the portal says so.
struct CastStream {
    uint32_t node = 0;
    std::optional<TPoint> position;
    std::optional<TSize> size;
};

// The Response signal of a portal request.
struct PortalResponse {
    uint32_t code = 2;               // 0 granted, 1 cancelled by the user, 2 ended otherwise
    std::string sessionHandle;       // CreateSession
    std::vector<CastStream> streams; // Start
    std::string restoreToken;        // Start, when the portal keeps the choice
};

// What SelectSources is given; unset options are not sent, since older
// portals refuse what they do not know.
struct CastSourceOptions {
    uint32_t types = kCastMonitor;
    std::optional<uint32_t> cursorMode;
    std::optional<uint32_t> persistMode;
    std::string restoreToken; // sent when not empty
};

// org.freedesktop.portal.ScreenCast on the session bus: each call returns
// when the request's Response has come (the user may be asked meanwhile).
class IScreenCastPortal {
public:
    virtual ~IScreenCastPortal() = default;
    virtual uint32_t Version() = 0;
    virtual uint32_t AvailableSourceTypes() = 0;
    virtual uint32_t AvailableCursorModes() = 0;
    virtual PortalResponse CreateSession() = 0;
    virtual PortalResponse SelectSources(const std::string& session, const CastSourceOptions& options) = 0;
    virtual PortalResponse Start(const std::string& session) = 0;
    // A descriptor of the session's PipeWire remote, owned by the caller.
    virtual int OpenPipeWireRemote(const std::string& session) = 0;
    virtual void CloseSession(const std::string& session) = 0;
};

// What a recording asks of the portal.
struct ScreenCastWish {
    bool window = false; // a window instead of a monitor
    bool cursor = false; // the pointer drawn into the pictures
    std::string restoreToken; // from the last recording: the user's choice without asking
};

// A started screen cast.
struct ScreenCastGrant {
    std::string session;
    int pipewireFd = -1; // owned by the caller
    CastStream stream;
    // The token to keep for the next recording; empty when the portal gave
    // none (a token is good for one start only).
    std::string restoreToken;
    bool cursorEmbedded = false;
};

// Creates a session, selects the sources (asking the portal to remember the
// choice, and offering the last token), starts it and opens its PipeWire
// remote. A refusal or a missing ability is an Error for the user; the
// session is closed again on every failure.
ScreenCastGrant OpenScreenCast(IScreenCastPortal& portal, const ScreenCastWish& wish);

// What the recording's input asks of the portal.
ScreenCastWish WishFor(const RecordRequest& request, const std::string& restoreToken);

// The rectangle recorded from a stream that covers `streamRect` of the
// desktop: all of it, or the part of the region that lies on it.
TRect CastRecordRect(const RecordRequest& request, const TRect& streamRect);

} // namespace orv
