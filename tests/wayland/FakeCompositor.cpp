// SPDX-License-Identifier: MIT
// A Wayland display that offers an output and shared memory but no
// screen-copy protocol, as GNOME and KDE do:
//   orv_fake_compositor SOCKET-NAME    (in $XDG_RUNTIME_DIR; runs until killed)
#include <wayland-server.h>

#include <cstdio>

namespace {

void BindOutput(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* output = wl_resource_create(client, &wl_output_interface, int(version), id);
    if (!output) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(output, nullptr, nullptr, nullptr);
    wl_output_send_geometry(output, 0, 0, 300, 200, WL_OUTPUT_SUBPIXEL_UNKNOWN, "fake", "fake",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, 1280, 720, 60000);
    if (version >= 2)
        wl_output_send_done(output);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv_fake_compositor SOCKET-NAME\n");
        return 2;
    }
    wl_display* display = wl_display_create();
    if (!display || wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "orv_fake_compositor: cannot open the socket %s\n", argv[1]);
        return 1;
    }
    wl_display_init_shm(display);
    wl_global_create(display, &wl_output_interface, 3, nullptr, BindOutput);
    wl_display_run(display);
    wl_display_destroy(display);
}
