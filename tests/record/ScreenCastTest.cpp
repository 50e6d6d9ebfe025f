// SPDX-License-Identifier: MIT
#include "base/Error.h"
#include "record/ScreenCast.h"
#include "support/ScreenCastFake.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::FakeScreenCastPortal;

// Session handle the fake portal hands out; the calls below name it.
const std::string kSession = "/org/freedesktop/portal/desktop/session/1_7/s1";

TEST(ScreenCast, AsksOnceAndKeepsTheChoiceBehindTheNewToken)
{
    FakeScreenCastPortal portal;
    // The wish fields are window, cursor and the restore token.
    const ScreenCastGrant grant = OpenScreenCast(portal, {false, true, "token-1"});
    // One pass through the portal, with each call after the first naming the session.
    EXPECT_EQ(portal.calls, (std::vector<std::string>{"CreateSession", "SelectSources " + kSession,
                                                      "Start " + kSession, "OpenPipeWireRemote " + kSession}));
    EXPECT_EQ(portal.selected.types, kCastMonitor);
    EXPECT_EQ(portal.selected.cursorMode, kCursorEmbedded);
    EXPECT_EQ(portal.selected.persistMode, kPersistUntilRevoked);
    EXPECT_EQ(portal.selected.restoreToken, "token-1");
    EXPECT_EQ(grant.session, kSession);
    // The PipeWire descriptor and stream node are whatever the portal answered.
    EXPECT_EQ(grant.pipewireFd, 9);
    EXPECT_EQ(grant.stream.node, 42u);
    // The grant carries the token the portal returned, replacing the one sent.
    EXPECT_EQ(grant.restoreToken, "token-2");
    EXPECT_TRUE(grant.cursorEmbedded);

    // A portal that keeps nothing gives no token: the spent one must go.
    portal.startAnswer.restoreToken.clear();
    EXPECT_EQ(OpenScreenCast(portal, {false, true, "token-2"}).restoreToken, "");
}

TEST(ScreenCast, ADamagedTokenIsDroppedAndTheUserAskedAgain)
{
    FakeScreenCastPortal portal;
    // The damaged token is not passed to the portal, but persistence is still asked for, so a
    // fresh token comes back.
    const ScreenCastGrant grant = OpenScreenCast(portal, {false, false, "damaged"});
    EXPECT_EQ(portal.selected.restoreToken, "");
    EXPECT_EQ(portal.selected.persistMode, kPersistUntilRevoked);
    EXPECT_EQ(grant.restoreToken, "token-2");
}

TEST(ScreenCast, SendsOnlyWhatThePortalVersionKnows)
{
    struct Case {
        const char* name;
        uint32_t version, cursorModes;
        bool window, cursor;
        uint32_t types;
        std::optional<uint32_t> cursorMode, persistMode;
    } cases[] = {
        {"version 1: no cursor modes, no tokens", 1, kCursorHidden | kCursorEmbedded, false, true, kCastMonitor, {}, {}},
        {"version 3: cursor, no tokens", 3, kCursorHidden | kCursorEmbedded, false, true, kCastMonitor,
         kCursorEmbedded, {}},
        {"pointer not wanted", 4, kCursorHidden | kCursorEmbedded, false, false, kCastMonitor, kCursorHidden,
         kPersistUntilRevoked},
        {"embedding not offered", 4, kCursorHidden, false, true, kCastMonitor, {}, kPersistUntilRevoked},
        {"a window", 4, kCursorHidden | kCursorEmbedded, true, false, kCastWindow, kCursorHidden,
         kPersistUntilRevoked},
    };
    // Version 1 gets no cursor mode and versions below 4 no persist mode; an embedded cursor is
    // asked for only when wanted and offered, and hidden when not wanted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreenCastPortal portal;
        portal.version = c.version;
        portal.cursorModes = c.cursorModes;
        OpenScreenCast(portal, {c.window, c.cursor, "t"});
        EXPECT_EQ(portal.selected.types, c.types);
        EXPECT_EQ(portal.selected.cursorMode, c.cursorMode);
        EXPECT_EQ(portal.selected.persistMode, c.persistMode);
        // The restore token is sent only together with a persist mode.
        EXPECT_EQ(portal.selected.restoreToken, c.persistMode ? "t" : "");
    }
}

TEST(ScreenCast, RefusalsAreErrorsAndCloseTheSession)
{
    struct Case {
        const char* name;
        void (*script)(FakeScreenCastPortal&);
        const char* message;
        bool sessionMade;
    } cases[] = {
        {"cancelled in the dialog", [](FakeScreenCastPortal& p) { p.startAnswer.code = 1; }, "cancelled", true},
        {"refused choosing", [](FakeScreenCastPortal& p) { p.selectAnswer.code = 2; }, "refused", true},
        {"no stream", [](FakeScreenCastPortal& p) { p.startAnswer.streams.clear(); }, "no stream", true},
        {"no PipeWire remote", [](FakeScreenCastPortal& p) { p.remoteFails = true; }, "no remote", true},
        {"session refused", [](FakeScreenCastPortal& p) { p.createAnswer.code = 2; }, "refused", false},
        {"no window casting", [](FakeScreenCastPortal& p) { p.sourceTypes = kCastMonitor; }, "single window", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreenCastPortal portal;
        c.script(portal);
        try {
            // Only the "no window casting" case asks for a window, so only it reaches the check of
            // source types.
            OpenScreenCast(portal, {std::string(c.name) == "no window casting", false, ""});
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The last call must be Close with the session only when CreateSession succeeded and a
        // session exists to close.
        const bool closed = !portal.calls.empty() && portal.calls.back() == "Close " + kSession;
        EXPECT_EQ(closed, c.sessionMade);
    }
}

TEST(ScreenCast, RecordsTheStreamOrTheRegionOnIt)
{
    const TRect stream{1280, 0, 2560, 720}; // the second monitor
    RecordRequest request;
    request.source = RecordSource::Desktop;
    EXPECT_EQ(CastRecordRect(request, stream), stream);
    request.source = RecordSource::Region;
    request.rect = {1200, 100, 1400, 300};
    // The region is cut to the stream: its left edge 1200 becomes 1280.
    EXPECT_EQ(CastRecordRect(request, stream), (TRect{1280, 100, 1400, 300}));
    request.rect = {0, 0, 100, 100};
    // A region entirely outside the stream throws.
    EXPECT_THROW(CastRecordRect(request, stream), Error);

    request.source = RecordSource::ActiveWindow;
    request.cursor = true;
    // An active-window request turns into a window wish, keeping the cursor setting and the token
    // given.
    const ScreenCastWish wish = WishFor(request, "t");
    EXPECT_TRUE(wish.window);
    EXPECT_TRUE(wish.cursor);
    EXPECT_EQ(wish.restoreToken, "t");
}

} // namespace
} // namespace orv
