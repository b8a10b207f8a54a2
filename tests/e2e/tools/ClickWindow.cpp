// A plain X11 window for the whole-program tests: a given title, colour, place and size,
// and a line "press X Y" on standard output for each mouse button pressed inside it.
//   click-window TITLE RRGGBB X Y WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s TITLE RRGGBB X Y WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const auto colour = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16));
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    const auto width = static_cast<std::uint16_t>(std::atoi(argv[5]));
    const auto height = static_cast<std::uint16_t>(std::atoi(argv[6]));

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {colour, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_icccm_set_wm_name(c, window, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()),
                          title.data());
    const char* netName = "_NET_WM_NAME";
    const char* utf8 = "UTF8_STRING";
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    };
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(netName), atom(utf8), 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    // No decorations, so that the window's pixels start where it was placed.
    const std::uint32_t motifHints[5] = {2, 0, 0, 0, 0};
    const xcb_atom_t motif = atom("_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, motifHints);
    // Placed where asked, not where the window manager would put it.
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_position(&hints, 1, x, y);
    xcb_icccm_size_hints_set_size(&hints, 1, width, height);
    xcb_icccm_set_wm_normal_hints(c, window, &hints);
    xcb_map_window(c, window);
    xcb_flush(c);

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7F) == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
            char line[64];
            const int n =
                std::snprintf(line, sizeof line, "press %d %d\n", press->event_x, press->event_y);
            // Unbuffered: the test reads the line while the window is still open.
            if (write(1, line, static_cast<std::size_t>(n)) != n) {
                return 1;
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
