// SPDX-License-Identifier: MIT
#pragma once

#include "base/Error.h"
#include "record/ScreenCast.h"

#include <string>
#include <vector>

namespace orv::test {

// A ScreenCast portal that answers from a script and logs the calls.
class FakeScreenCastPortal : public IScreenCastPortal {
public:
    uint32_t version = 4;
    uint32_t sourceTypes = kCastMonitor | kCastWindow;
    uint32_t cursorModes = kCursorHidden | kCursorEmbedded;
    // The second field is the session path the caller receives. The calls below log whatever
    // session string they are given back.
    PortalResponse createAnswer{0, "/org/freedesktop/portal/desktop/session/1_7/s1", {}, {}};
    PortalResponse selectAnswer{0, {}, {}, {}};
    // One stream: node 42 at the origin, 1280 x 720, with a restore token.
    PortalResponse startAnswer{0, {}, {CastStream{42, TPoint{0, 0}, TSize{1280, 720}}}, "token-2"};
    bool remoteFails = false;

    std::vector<std::string> calls;
    CastSourceOptions selected;

    uint32_t Version() override { return version; }
    uint32_t AvailableSourceTypes() override { return sourceTypes; }
    uint32_t AvailableCursorModes() override { return cursorModes; }
    PortalResponse CreateSession() override
    {
        calls.push_back("CreateSession");
        return createAnswer;
    }
    PortalResponse SelectSources(const std::string& session, const CastSourceOptions& options) override
    {
        // The call is logged before the token check, so a refused selection still appears in
        // calls.
        calls.push_back("SelectSources " + session);
        // xdg-desktop-portal refuses a token that is no UUID.
        if (options.restoreToken == "damaged")
            throw Error("Restore token is not a valid UUID string");
        // The options are stored only when accepted, so after the "damaged" throw, selected keeps
        // the previous options.
        selected = options;
        return selectAnswer;
    }
    PortalResponse Start(const std::string& session) override
    {
        calls.push_back("Start " + session);
        return startAnswer;
    }
    int OpenPipeWireRemote(const std::string& session) override
    {
        calls.push_back("OpenPipeWireRemote " + session);
        if (remoteFails)
            throw Error("no remote");
        // This fixed number is returned as the remote's descriptor; nothing is opened.
        return 9;
    }
    void CloseSession(const std::string& session) override { calls.push_back("Close " + session); }
};

} // namespace orv::test
