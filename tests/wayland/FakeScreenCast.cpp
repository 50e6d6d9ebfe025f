// SPDX-License-Identifier: MIT
// A stand-in for the desktop's ScreenCast portal on the session bus, with a
// PipeWire video source of its own: a 320 x 240 picture in #2040c0 with a
// frame counter in its top left corner that counts every 50 ms. It answers
// the portal's requests as its documentation describes, hands out a restore token
// per start and prints each request's options on stdout, so that a test can
// check what the recorder asked for. With ORV_FAKE_CAST_REFUSE set, the user
// cancels every start.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The same size goes into the offered format, the buffer sizes, the drawing loop and the size sent
// back by Start.
constexpr int kWidth = 320, kHeight = 240;

// The code relies on the order here: interfaces[0] is the portal, interfaces[1] the Session
// object.
const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.portal.ScreenCast">
    <method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="SelectSources"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/></method>
    <method name="Start"><arg type="o" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/></method>
    <method name="OpenPipeWireRemote"><arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="h" direction="out"/></method>
    <property name="version" type="u" access="read"/>
    <property name="AvailableSourceTypes" type="u" access="read"/>
    <property name="AvailableCursorModes" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
</node>)";

// The one state shared by the D-Bus handlers on the main loop and the PipeWire callbacks on the
// thread loop; the main thread touches the stream only with the loop locked.
struct Fake {
    GDBusConnection* bus = nullptr;
    GDBusNodeInfo* info = nullptr;
    pw_thread_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    spa_hook listener{};
    spa_source* timer = nullptr;
    // persist_mode from the last SelectSources, read by the following Start.
    uint32_t persist = 0;
    // Counts every Start, refused or not, to number the restore tokens: fake-token-1, fake-token-2
    // and so on.
    int starts = 0;
    int frame = 0;
} fake;

std::string Sender(GDBusMethodInvocation* call)
{
    // A unique bus name such as ":1.42" loses its leading colon and becomes "1_42", the form used
    // in request and session paths.
    std::string s = g_dbus_method_invocation_get_sender(call) + 1;
    for (char& c : s)
        if (c == '.')
            c = '_';
    return s;
}

std::string Token(GVariant* options, const char* name)
{
    const char* t = nullptr;
    // A missing option gives an empty string, so the path then ends in "/".
    return g_variant_lookup(options, name, "&s", &t) ? t : "";
}

// Answers with the request's handle, then its Response.
void Respond(GDBusMethodInvocation* call, GVariant* options, GVariant* results, uint32_t code = 0)
{
    const std::string path = "/org/freedesktop/portal/desktop/request/" + Sender(call) + "/" +
                             Token(options, "handle_token");
    // The handle is returned first and the Response signal sent afterwards, to that caller only,
    // on the same path.
    g_dbus_method_invocation_return_value(call, g_variant_new("(o)", path.c_str()));
    g_dbus_connection_emit_signal(fake.bus, g_dbus_method_invocation_get_sender(call), path.c_str(),
                                  "org.freedesktop.portal.Request", "Response", g_variant_new("(u@a{sv})", code, results),
                                  nullptr);
}

// An empty a{sv} dictionary; it is consumed by the g_variant_new call in Respond.
GVariant* Empty()
{
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
    return g_variant_builder_end(&b);
}

// Only Close is declared on sessions; the printed path lets a test see which session was closed.
void OnSessionCall(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*, GVariant*,
                   GDBusMethodInvocation* call, gpointer)
{
    std::printf("Close %s\n", path);
    std::fflush(stdout);
    g_dbus_method_invocation_return_value(call, nullptr);
}

const GDBusInterfaceVTable kSessionVTable = {OnSessionCall, nullptr, nullptr, {}};

void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* call, gpointer)
{
    const std::string name = method;
    if (name == "CreateSession") {
        GVariant* options = nullptr;
        // "@" hands back a reference of our own, released once the reply is sent.
        g_variant_get(parameters, "(@a{sv})", &options);
        const std::string session = "/org/freedesktop/portal/desktop/session/" + Sender(call) + "/" +
                                    Token(options, "session_handle_token");
        // Makes Close on this session path reach OnSessionCall; the registration is never undone,
        // so it lives as long as the process.
        g_dbus_connection_register_object(fake.bus, session.c_str(), fake.info->interfaces[1], &kSessionVTable,
                                          nullptr, nullptr, nullptr);
        GVariantBuilder b;
        g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&b, "{sv}", "session_handle", g_variant_new_string(session.c_str()));
        std::printf("CreateSession\n");
        Respond(call, options, g_variant_builder_end(&b));
        g_variant_unref(options);
    } else if (name == "SelectSources") {
        GVariant* options = nullptr;
        const char* session = nullptr;
        g_variant_get(parameters, "(&o@a{sv})", &session, &options);
        uint32_t types = 0, cursor = 0;
        // Reset first, so a request without persist_mode does not inherit an earlier value.
        fake.persist = 0;
        g_variant_lookup(options, "types", "u", &types);
        g_variant_lookup(options, "cursor_mode", "u", &cursor);
        g_variant_lookup(options, "persist_mode", "u", &fake.persist);
        std::printf("SelectSources types=%u cursor_mode=%u persist_mode=%u restore_token=%s\n", types, cursor,
                    fake.persist, Token(options, "restore_token").c_str());
        Respond(call, options, Empty());
        g_variant_unref(options);
    } else if (name == "Start") {
        GVariant* options = nullptr;
        const char *session = nullptr, *parent = nullptr;
        g_variant_get(parameters, "(&o&s@a{sv})", &session, &parent, &options);
        // The stream belongs to the thread loop, so its node id is read under the loop's lock.
        pw_thread_loop_lock(fake.loop);
        const uint32_t node = pw_stream_get_node_id(fake.stream);
        pw_thread_loop_unlock(fake.loop);
        GVariantBuilder props;
        g_variant_builder_init(&props, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&props, "{sv}", "position", g_variant_new("(ii)", 0, 0));
        g_variant_builder_add(&props, "{sv}", "size", g_variant_new("(ii)", kWidth, kHeight));
        GVariantBuilder streams;
        g_variant_builder_init(&streams, G_VARIANT_TYPE("a(ua{sv})"));
        g_variant_builder_add(&streams, "(ua{sv})", node, &props);
        GVariantBuilder b;
        g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&b, "{sv}", "streams", g_variant_builder_end(&streams));
        const std::string token = "fake-token-" + std::to_string(++fake.starts);
        // A restore token is only handed out when persist_mode is 2.
        if (fake.persist == 2)
            g_variant_builder_add(&b, "{sv}", "restore_token", g_variant_new_string(token.c_str()));
        std::printf("Start node=%u\n", node);
        // The user's "Cancel" in the desktop's dialog.
        if (std::getenv("ORV_FAKE_CAST_REFUSE")) {
            // The unfinished builder must be cleared since it is not ended; response code 1 stands
            // for the user cancelling.
            g_variant_builder_clear(&b);
            Respond(call, options, Empty(), 1);
        } else {
            Respond(call, options, g_variant_builder_end(&b));
        }
        g_variant_unref(options);
    } else if (name == "OpenPipeWireRemote") {
        // Connects to the PipeWire socket in the runtime folder and hands the connected descriptor
        // to the caller, who then talks to PipeWire directly.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/pipewire-0", std::getenv("XDG_RUNTIME_DIR"));
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.portal.Error.Failed", "no pipewire");
            return;
        }
        GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);
        std::printf("OpenPipeWireRemote\n");
        // The "h" value 0 is the descriptor's index in the attached list.
        g_dbus_method_invocation_return_value_with_unix_fd_list(call, g_variant_new("(h)", 0), fds);
        g_object_unref(fds);
    }
    // Flushed after every request, so a test reading stdout through a pipe sees each line at once.
    std::fflush(stdout);
}

GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                     gpointer)
{
    const std::string n = name;
    // version answers 4, AvailableSourceTypes 1, and any other property 3.
    return g_variant_new_uint32(n == "version" ? 4 : n == "AvailableSourceTypes" ? 1 : 3);
}

const GDBusInterfaceVTable kVTable = {OnCall, OnProperty, nullptr, {}};

// Runs on the thread loop; when no buffer is free the frame is skipped.
void OnProcess(void*)
{
    pw_buffer* b = pw_stream_dequeue_buffer(fake.stream);
    if (!b)
        return;
    spa_data& d = b->buffer->datas[0];
    // An unmapped buffer is queued back without drawing and without advancing the counter.
    if (d.data) {
        auto* p = static_cast<uint8_t*>(d.data);
        const int stride = kWidth * 4;
        // The frame's number in white and blue blocks, 8 pixels a bit.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* px = p + y * stride + x * 4;
                // Bit k of the counter lights columns 8k to 8k + 7 in the top 40 rows, for 16
                // bits; frame 5, binary 101, lights columns 0 to 7 and 16 to 23.
                const bool white = y < 40 && x < 128 && ((fake.frame >> (x / 8)) & 1);
                // Bytes in B, G, R, X order: 192, 64, 32 on the blue ground.
                px[0] = white ? 255 : 192; // B G R X
                px[1] = white ? 255 : 64;
                px[2] = white ? 255 : 32;
                px[3] = 255;
            }
        d.chunk->offset = 0;
        d.chunk->stride = stride;
        // 1280 bytes a row times 240 rows, 307200 bytes.
        d.chunk->size = uint32_t(stride * kHeight);
        ++fake.frame;
    }
    pw_stream_queue_buffer(fake.stream, b);
}

// Once a format is agreed, asks for 2 to 8 buffers (4 preferred), each one block of 307200 bytes
// with rows of 1280, in memfd or plain memory.
void OnParamChanged(void*, uint32_t id, const spa_pod* param)
{
    if (!param || id != SPA_PARAM_Format)
        return;
    uint8_t buffer[256];
    spa_pod_builder b{};
    spa_pod_builder_init(&b, buffer, sizeof buffer);
    spa_pod_frame object{}, choice{};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_buffers, 0);
    // A range choice lists the preferred value first, then the minimum and maximum.
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    spa_pod_builder_int(&b, 4);
    spa_pod_builder_int(&b, 2);
    spa_pod_builder_int(&b, 8);
    spa_pod_builder_pop(&b, &choice);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_blocks, 0);
    spa_pod_builder_int(&b, 1);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_size, 0);
    spa_pod_builder_int(&b, kWidth * kHeight * 4);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_stride, 0);
    spa_pod_builder_int(&b, kWidth * 4);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_dataType, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Flags, 0);
    spa_pod_builder_int(&b, (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr));
    spa_pod_builder_pop(&b, &choice);
    const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object))};
    pw_stream_update_params(fake.stream, params, 1);
}

// The stream is the driver, so this timer decides when OnProcess runs.
void OnTimer(void*, uint64_t)
{
    pw_stream_trigger_process(fake.stream);
}

void StartSource()
{
    pw_init(nullptr, nullptr);
    fake.loop = pw_thread_loop_new("fake-cast", nullptr);
    pw_context* context = pw_context_new(pw_thread_loop_get_loop(fake.loop), nullptr, 0);
    // The loop thread runs from here on, so all later PipeWire calls are made with its lock held.
    pw_thread_loop_start(fake.loop);
    pw_thread_loop_lock(fake.loop);
    pw_core* core = pw_context_connect(context, nullptr, 0);
    if (!core) {
        std::fprintf(stderr, "fake screen cast: no PipeWire\n");
        std::exit(1);
    }
    fake.stream = pw_stream_new(core, "fake screen cast",
                                pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_ROLE, "Screen",
                                                  nullptr));
    // Static because the listener keeps pointing at these events after this function returns.
    static pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.process = OnProcess;
    events.param_changed = OnParamChanged;
    pw_stream_add_listener(fake.stream, &fake.listener, &events, nullptr);
    uint8_t buffer[512];
    spa_pod_builder b{};
    spa_pod_builder_init(&b, buffer, sizeof buffer);
    spa_pod_frame object{};
    // The one format offered: raw BGRx at 320 x 240 and 20 frames a second, matching the 50 ms
    // timer.
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaType, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_TYPE_video);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaSubtype, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_SUBTYPE_raw);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_format, 0);
    spa_pod_builder_id(&b, SPA_VIDEO_FORMAT_BGRx);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_size, 0);
    spa_pod_builder_rectangle(&b, kWidth, kHeight);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_framerate, 0);
    spa_pod_builder_fraction(&b, 20, 1);
    const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object))};
    // DRIVER lets the timer pace the frames; MAP_BUFFERS gives OnProcess mapped memory in d.data.
    pw_stream_connect(fake.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                      pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    // A new picture every 50 ms, as a compositor sends when something changes.
    fake.timer = pw_loop_add_timer(pw_thread_loop_get_loop(fake.loop), OnTimer, nullptr);
    // The first picture after 50 ms, then one every 50 ms.
    timespec first{0, 50'000'000}, every{0, 50'000'000};
    pw_loop_update_timer(pw_thread_loop_get_loop(fake.loop), fake.timer, &first, &every, false);
    pw_thread_loop_unlock(fake.loop);
}

} // namespace

int main()
{
    // The source is started before the bus name is taken, so a Start can already read its node id.
    StartSource();
    GError* error = nullptr;
    fake.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    fake.info = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    if (!fake.bus || !fake.info) {
        std::fprintf(stderr, "fake screen cast: %s\n", error ? error->message : "no bus");
        return 1;
    }
    // The portal object at the path clients call; session objects are added under it by
    // CreateSession.
    g_dbus_connection_register_object(fake.bus, "/org/freedesktop/portal/desktop", fake.info->interfaces[0], &kVTable,
                                      nullptr, nullptr, nullptr);
    // No callbacks, so losing or failing to get the name goes unnoticed.
    g_bus_own_name_on_connection(fake.bus, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
                                 nullptr, nullptr, nullptr);
    // Runs until killed; every D-Bus request is handled on this loop.
    g_main_loop_run(g_main_loop_new(nullptr, false));
}
