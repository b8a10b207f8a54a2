// A stand-in XSETTINGS manager: owns _XSETTINGS_S0 with "Xft/DPI" set to the dots per inch
// given (times 1024, as desktops write it) until it is ended. Prints "ready" once it owns it.

#include "support/XSettingsData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace {

// Waits for the server's answer. The 0 asks it to create the atom if the name is new; a failed
// request yields XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DPI\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Roots can only be reached by stepping, so this walks to the screen that the display name
    // selected.
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&it);
    }
    const xcb_window_t window = xcb_generate_id(c);
    // Never mapped: the window exists to own the selection and carry the property.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // For 96 dots per inch the stored integer is 98304.
    const std::string data =
        brennix::xsettingstest::Builder().Integer("Xft/DPI", std::atoi(argv[1]) * 1024).Data();
    const xcb_atom_t settings = Atom(c, "_XSETTINGS_SETTINGS");
    // Written before the selection is taken, so a client that finds the owner also finds the
    // settings.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, settings, settings, 8,
                        static_cast<std::uint32_t>(data.size()), data.data());
    const std::string selection = "_XSETTINGS_S" + std::to_string(screenNumber);
    xcb_set_selection_owner(c, window, Atom(c, selection.c_str()), XCB_CURRENT_TIME);
    // Requests are buffered; waiting for this reply makes sure the server has handled all those
    // above before "ready" is printed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::puts("ready");
    // Output to a pipe is not flushed per line, so a waiting reader would otherwise see nothing.
    std::fflush(stdout);
    // Ownership lasts only as long as the connection, so the program stays here until that breaks
    // or the process is ended.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
