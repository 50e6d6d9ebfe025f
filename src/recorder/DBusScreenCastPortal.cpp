// SPDX-License-Identifier: MIT
#include "recorder/DBusScreenCastPortal.h"

#include "base/Error.h"
#include "base/Messages.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace orv {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";

// Deleter that lets VariantPtr drop its reference on every return and throw path.
struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// Takes ownership of `error`: copies the message, then frees it; a null error gives "unknown
// error".
std::string TakeError(GError* error)
{
    std::string text = error ? error->message : "unknown error";
    g_clear_error(&error);
    return text;
}

// A Response carries (u a{sv}). `results` is owned by VariantPtr, and the "&s" lookups borrow
// pointers into it, so each string is copied into the response while `owned` is still alive.
PortalResponse ReadResponse(GVariant* parameters)
{
    PortalResponse response;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response.code, &results);
    VariantPtr owned(results);
    const char* text = nullptr;
    // The session handle is accepted both as a string and as an object path.
    if (g_variant_lookup(results, "session_handle", "&s", &text) ||
        g_variant_lookup(results, "session_handle", "&o", &text))
        response.sessionHandle = text;
    if (g_variant_lookup(results, "restore_token", "&s", &text))
        response.restoreToken = text;
    GVariantIter* streams = nullptr;
    if (g_variant_lookup(results, "streams", "a(ua{sv})", &streams)) {
        uint32_t node = 0;
        GVariant* props = nullptr;
        // g_variant_iter_loop releases `props` from the previous round itself; position and size
        // are stored only when the portal sent them.
        while (g_variant_iter_loop(streams, "(u@a{sv})", &node, &props)) {
            CastStream stream;
            stream.node = node;
            int32_t a = 0, b = 0;
            if (g_variant_lookup(props, "position", "(ii)", &a, &b))
                stream.position = TPoint{a, b};
            if (g_variant_lookup(props, "size", "(ii)", &a, &b))
                stream.size = TSize{a, b};
            response.streams.push_back(stream);
        }
        g_variant_iter_free(streams);
    }
    return response;
}

class DBusScreenCastPortal final : public IScreenCastPortal {
public:
    // `stop` may be null; Request then waits for the answer without a way out.
    explicit DBusScreenCastPortal(std::atomic<bool>* stop) : stop_(stop)
    {
        GError* error = nullptr;
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus_)
            throw Error(_("The screen recording needs the desktop's session bus: ") + TakeError(error));
        // Signals are delivered to the context that was current when subscribing.
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        // The request path uses the bus name without its leading ':' and with dots as underscores:
        // ":1.42" becomes "1_42".
        std::string sender = g_dbus_connection_get_unique_name(bus_) + 1;
        std::replace(sender.begin(), sender.end(), '.', '_');
        requestPrefix_ = std::string(kPortalPath) + "/request/" + sender + "/";
    }
    // Undoes the constructor in reverse order.
    ~DBusScreenCastPortal() override
    {
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
        g_object_unref(bus_);
    }

    // A property of any type other than uint32 reads as 0, which the caller sees as version 0 or
    // as no types or modes offered.
    uint32_t Version() override { return Property("version"); }
    uint32_t AvailableSourceTypes() override { return Property("AvailableSourceTypes"); }
    uint32_t AvailableCursorModes() override { return Property("AvailableCursorModes"); }

    PortalResponse CreateSession() override
    {
        // Request has already drawn its own handle token, so this session token is a different
        // one: "…_1" for the handle and "…_2" for the session.
        return Request("CreateSession", [&](GVariantBuilder* options) {
            g_variant_builder_add(options, "{sv}", "session_handle_token",
                                  g_variant_new_string(NextToken().c_str()));
            return g_variant_new("(a{sv})", options);
        });
    }

    PortalResponse SelectSources(const std::string& session, const CastSourceOptions& o) override
    {
        return Request("SelectSources", [&](GVariantBuilder* options) {
            g_variant_builder_add(options, "{sv}", "types", g_variant_new_uint32(o.types));
            // One source only, so Start is expected to give a single stream.
            g_variant_builder_add(options, "{sv}", "multiple", g_variant_new_boolean(false));
            if (o.cursorMode)
                g_variant_builder_add(options, "{sv}", "cursor_mode", g_variant_new_uint32(*o.cursorMode));
            if (o.persistMode)
                g_variant_builder_add(options, "{sv}", "persist_mode", g_variant_new_uint32(*o.persistMode));
            if (!o.restoreToken.empty())
                g_variant_builder_add(options, "{sv}", "restore_token",
                                      g_variant_new_string(o.restoreToken.c_str()));
            return g_variant_new("(oa{sv})", session.c_str(), options);
        });
    }

    PortalResponse Start(const std::string& session) override
    {
        // The empty string is the parent-window argument, meaning the dialog has no parent window.
        return Request("Start",
                       [&](GVariantBuilder* options) { return g_variant_new("(osa{sv})", session.c_str(), "", options); });
    }

    // Answered directly rather than through a Request: the reply's "h" is an index into the
    // returned descriptor list.
    int OpenPipeWireRemote(const std::string& session) override
    {
        GError* error = nullptr;
        GUnixFDList* fds = nullptr;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        VariantPtr reply(g_dbus_connection_call_with_unix_fd_list_sync(
            bus_, kPortalName, kPortalPath, kScreenCast, "OpenPipeWireRemote",
            g_variant_new("(oa{sv})", session.c_str(), &options), G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE,
            -1, nullptr, &fds, nullptr, &error));
        if (!reply)
            throw Error(_("The screen-cast portal gave no PipeWire connection: ") + TakeError(error));
        int32_t index = -1;
        g_variant_get(reply.get(), "(h)", &index);
        // g_unix_fd_list_get returns a duplicate that the caller owns, so dropping the list
        // afterwards leaves `fd` open.
        const int fd = fds ? g_unix_fd_list_get(fds, index, &error) : -1;
        if (fds)
            g_object_unref(fds);
        if (fd < 0)
            throw Error(_("The screen-cast portal gave no PipeWire connection: ") + TakeError(error));
        return fd;
    }

    // Errors are ignored and the wait is capped at 2 s; an empty handle means no session was made.
    void CloseSession(const std::string& session) override
    {
        if (session.empty())
            return;
        // A portal that went away took the session with it; closing must not start a new one.
        VariantPtr reply(g_dbus_connection_call_sync(bus_, kPortalName, session.c_str(),
                                                     "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                                                     G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr));
    }

private:
    // Read through org.freedesktop.DBus.Properties.Get, with a 10 s timeout; when this fails, the
    // desktop is taken to have no portal at all.
    uint32_t Property(const char* name)
    {
        GError* error = nullptr;
        VariantPtr reply(g_dbus_connection_call_sync(bus_, kPortalName, kPortalPath,
                                                     "org.freedesktop.DBus.Properties", "Get",
                                                     g_variant_new("(ss)", kScreenCast, name), G_VARIANT_TYPE("(v)"),
                                                     G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error));
        if (!reply)
            throw Error(_("The desktop offers no screen-cast portal (org.freedesktop.portal.ScreenCast): ") +
                        TakeError(error));
        GVariant* value = nullptr;
        g_variant_get(reply.get(), "(v)", &value);
        VariantPtr owned(value);
        return g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32) ? g_variant_get_uint32(value) : 0;
    }

    // The counter starts at 1 and grows with each call, so no two tokens of this object repeat.
    std::string NextToken() { return "orvandel" + std::to_string(getpid()) + "_" + std::to_string(++tokens_); }

    // Calls a method that answers through a Request object, and waits for its
    // Response. The handle is known before the call, so that no answer can
    // come before the subscription.
    template <class MakeArgs>
    PortalResponse Request(const char* method, MakeArgs makeArgs)
    {
        const std::string token = NextToken();
        const std::string path = requestPrefix_ + token;
        struct Wait {
            std::optional<PortalResponse> response;
        } wait;
        // The callback writes into `wait` on this stack frame, so every exit below unsubscribes
        // before leaving.
        const guint subscription = g_dbus_connection_signal_subscribe(
            bus_, kPortalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
               gpointer data) { static_cast<Wait*>(data)->response = ReadResponse(parameters); },
            &wait, nullptr);
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        GError* error = nullptr;
        // The reply's object path is not read, since `path` was built beforehand from the same
        // token.
        VariantPtr reply(g_dbus_connection_call_sync(bus_, kPortalName, kPortalPath, kScreenCast, method,
                                                     makeArgs(&options), G_VARIANT_TYPE("(o)"),
                                                     G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error));
        if (!reply) {
            g_dbus_connection_signal_unsubscribe(bus_, subscription);
            throw Error(Compose(_("The screen-cast portal refused %1: %2"), { method, TakeError(error) }));
        }
        // The user may take a while in the desktop's dialog.
        while (!wait.response) {
            // Checked once per wake, at least every 100 ms; closing the Request lets the desktop
            // withdraw its dialog, and it won't start a portal that has gone.
            if (stop_ && *stop_) {
                g_dbus_connection_call_sync(bus_, kPortalName, path.c_str(), "org.freedesktop.portal.Request",
                                            "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr,
                                            nullptr);
                g_dbus_connection_signal_unsubscribe(bus_, subscription);
                throw Error(_("Stopped before the desktop allowed the screen recording"));
            }
            // The timer wakes the blocking iteration within 100 ms even if no signal arrives, so a
            // stop is noticed. It is destroyed afterwards in case something else woke the loop
            // first.
            GSource* tick = g_timeout_source_new(100);
            g_source_set_callback(tick, [](gpointer) { return gboolean(G_SOURCE_REMOVE); }, nullptr, nullptr);
            g_source_attach(tick, context_);
            g_main_context_iteration(context_, TRUE);
            g_source_destroy(tick);
            g_source_unref(tick);
        }
        g_dbus_connection_signal_unsubscribe(bus_, subscription);
        return *wait.response;
    }

    std::atomic<bool>* stop_;
    GDBusConnection* bus_ = nullptr;
    GMainContext* context_ = nullptr;
    std::string requestPrefix_;
    int tokens_ = 0;
};

} // namespace

// The class lives in an anonymous namespace, so this is the only way to make one from outside this
// file.
std::unique_ptr<IScreenCastPortal> OpenDBusScreenCastPortal(std::atomic<bool>* stop)
{
    return std::make_unique<DBusScreenCastPortal>(stop);
}

} // namespace orv
