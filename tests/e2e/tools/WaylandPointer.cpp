// A pointer and a keyboard for the whole-program tests on a Wayland compositor, through the
// virtual-pointer and virtual-keyboard protocols: moves, clicks and drags at places of the
// (first) output, and keys typed to whatever has the keyboard focus.
//   wayland-pointer click X Y [left|right]   a click there
//   wayland-pointer double X Y               a double click there
//   wayland-pointer drag X0 Y0 X1 Y1         the left button held from one place to the other
//   wayland-pointer move X Y                 the pointer there
//   wayland-pointer key KEYSYM               that key pressed and let go (a US layout)
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

// Linux input event codes, which the pointer protocol carries as they are.
constexpr std::uint32_t kLeft = 0x110;
constexpr std::uint32_t kRight = 0x111;

// What the registry callbacks find. A null pointer means that the compositor did not offer that
// object, and a width of 0 that no current mode has arrived. The callbacks keep a pointer to this,
// so it has to stay in place while events are dispatched; main destroys the objects.
struct Globals {
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    int width = 0;
    int height = 0;
};

// An output may announce several modes; only the current one gives the size that pointer positions
// are measured against.
void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
          std::int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<Globals*>(data)->width = width;
        static_cast<Globals*>(data)->height = height;
    }
}
// Empty, but needed: libwayland aborts when an event arrives whose handler is null.
void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t) {}
void Nothing(void*, wl_output*) {}
void Scale(void*, wl_output*, std::int32_t) {}

// These four handlers cover the events of version 2, the version the output is bound with. Binding
// a higher version would need handlers for the events it adds.
wl_output_listener OutputListener() {
    wl_output_listener listener{};
    listener.geometry = Geometry;
    listener.mode = Mode;
    listener.done = Nothing;
    listener.scale = Scale;
    return listener;
}
// libwayland keeps the address of a listener and does not copy it, so this has to live as long as
// the output.
const wl_output_listener kOutput = OutputListener();

// Called once for each object the compositor announces. The first seat and the first output are
// kept and later ones passed over, so places always refer to one output.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
        globals.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && globals.output == nullptr) {
        globals.output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        // Added right after the bind, before any event of the output can be dispatched, so its
        // first mode is not lost.
        wl_output_add_listener(globals.output, &kOutput, data);
    }
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{.global = Global, .global_remove = GlobalRemoved};

// Milliseconds of a steady clock, cut to the 32 bits of the protocol. They wrap after about 49
// days, which is harmless as only differences count.
std::uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Borrows all it holds: whoever creates the virtual pointer also destroys it.
struct Pointer {
    wl_display* display;
    zwlr_virtual_pointer_v1* pointer;
    Globals& globals;

    // Each step reaches the compositor, and its clients have a moment to answer, before the
    // next one.
    void Settle(int ms) {
        // The roundtrip returns once the compositor has handled the requests sent so far. It says
        // nothing about other clients, which is what the sleep is for.
        wl_display_roundtrip(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void MoveTo(int x, int y) {
        // The place is sent as a share of the output's size: 960 of 1920 is the middle. Width and
        // height must therefore be known and above 0, which main checks first.
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer, NowMs(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(globals.width), static_cast<std::uint32_t>(globals.height));
        // A frame closes a group of pointer events; without it the compositor may hold the motion
        // back.
        zwlr_virtual_pointer_v1_frame(pointer);
        Settle(30);
    }
    // Carries no place of its own: the button acts where the last MoveTo left the pointer.
    void Button(std::uint32_t button, bool pressed) {
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), button,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                               : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
        Settle(30);
    }
};

// Types one key on a virtual keyboard with a US layout; false when the compositor has none or
// the layout has no such key.
bool TypeKey(wl_display* display, Globals& globals, const char* keysymName) {
    if (globals.keyboards == nullptr || globals.seat == nullptr) {
        return false;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{nullptr, nullptr, "us", nullptr, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    const xkb_keysym_t wanted = xkb_keysym_from_name(keysymName, XKB_KEYSYM_NO_FLAGS);
    xkb_keycode_t code = 0;
    // Looks for the first keycode that gives the symbol in the first layout without Shift, so "a"
    // is found but "A" is not. A code of 0 stands for not found and also ends the search once it
    // changes.
    for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap);
         k <= xkb_keymap_max_keycode(keymap) && code == 0; ++k) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, k, 0, 0, &syms);
        for (int i = 0; i < count; ++i) {
            if (syms[i] == wanted) {
                code = k;
            }
        }
    }
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    // The terminating null is counted, as clients read the mapped keymap as a C string.
    const std::size_t size = std::strlen(text) + 1;
    // The keymap travels as a file descriptor, so it is put into a file in memory that has no
    // path.
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    if (!written || code == 0) {
        return false;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat);
    // The keymap has to come before the first key, which the protocol treats as an error without
    // one. libwayland duplicates the descriptor when the request is made, so it can be closed at
    // once.
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(size));
    close(fd);
    wl_display_roundtrip(display);
    // Evdev codes are 8 below the X keycodes xkb counts in.
    for (const auto state : {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED}) {
        // For "a" the search gives keycode 38, and 30 is sent. The release follows the press after
        // 50 ms, so the key is not left held down.
        zwp_virtual_keyboard_v1_key(keyboard, NowMs(), code - 8, state);
        wl_display_roundtrip(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    return true;
}

// Returns the status for a wrong command line, 2, so that callers can pass it on; a failure of the
// compositor or a key gives 1.
int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s click X Y [left|right] | double X Y | drag X0 Y0 X1 Y1 | move X Y | "
                 "key KEYSYM\n",
                 program);
    return 2;
}

// The pointer commands.
int Pointed(wl_display* display, Globals& globals, const std::string& command, int argc,
            char** argv);

} // namespace

int main(int argc, char** argv) {
    // The shortest command, "key KEYSYM", makes three arguments with the program's name. The
    // pointer commands need a fourth, checked further down.
    if (argc < 3) {
        return Usage(argv[0]);
    }
    const std::string command = argv[1];
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no Wayland compositor\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &globals);
    // Two roundtrips are needed: the first brings the list of objects, which Global binds, and the
    // second brings the events those binds cause. Without the second the output's width would
    // still be 0.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    int status = 0;
    if (command == "key") {
        if (!TypeKey(display, globals, argv[2])) {
            std::fprintf(stderr, "no virtual keyboard, or no key %s\n", argv[2]);
            status = 1;
        }
    } else if (argc < 4) {
        status = Usage(argv[0]);
    } else if (globals.manager == nullptr || globals.width <= 0) {
        std::fprintf(stderr, "the compositor offers no virtual pointer or no output\n");
        status = 1;
    } else {
        status = Pointed(display, globals, command, argc, argv);
    }
    // Every outcome after connecting comes through here with its status. The objects are destroyed
    // while the connection is still open, and the last roundtrip makes sure that the compositor
    // has received it all.
    if (globals.keyboards != nullptr) {
        zwp_virtual_keyboard_manager_v1_destroy(globals.keyboards);
    }
    if (globals.manager != nullptr) {
        zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    }
    if (globals.seat != nullptr) {
        wl_seat_destroy(globals.seat);
    }
    if (globals.output != nullptr) {
        wl_output_destroy(globals.output);
    }
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}

namespace {

int Pointed(wl_display* display, Globals& globals, const std::string& command, int argc,
            char** argv) {
    // With no seat named, the compositor chooses the one this pointer belongs to.
    Pointer pointer{
        display, zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, nullptr),
        globals};
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    if (command == "move") {
        pointer.MoveTo(x, y);
    } else if (command == "click" || command == "double") {
        // Anything but "right" means the left button, and so does leaving it out.
        const std::uint32_t button =
            argc > 4 && std::strcmp(argv[4], "right") == 0 ? kRight : kLeft;
        pointer.MoveTo(x, y);
        // Each press and release waits at least 30 ms, so the two presses of a double click are at
        // least 60 ms apart.
        for (int i = 0; i < (command == "double" ? 2 : 1); ++i) {
            pointer.Button(button, true);
            pointer.Button(button, false);
        }
    } else if (command == "drag" && argc == 6) {
        const int toX = std::atoi(argv[4]);
        const int toY = std::atoi(argv[5]);
        pointer.MoveTo(x, y);
        pointer.Button(kLeft, true);
        constexpr int kSteps = 10;
        // The pointer goes in ten steps, so that the window under it sees motion with the button
        // held and not one jump. Multiplying before dividing makes the last step exact: from 100
        // to 205 the first step is 110 and the tenth 205.
        for (int i = 1; i <= kSteps; ++i) {
            pointer.MoveTo(x + (toX - x) * i / kSteps, y + (toY - y) * i / kSteps);
        }
        pointer.Button(kLeft, false);
    } else {
        // An unknown command or a drag without its four numbers ends here, after the virtual
        // pointer was made, so it is destroyed on this way out too.
        zwlr_virtual_pointer_v1_destroy(pointer.pointer);
        return Usage(argv[0]);
    }
    zwlr_virtual_pointer_v1_destroy(pointer.pointer);
    return 0;
}

} // namespace
