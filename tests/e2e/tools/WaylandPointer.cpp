// A pointer for the whole-program tests on a Wayland compositor, through the virtual-pointer
// protocol: moves, clicks and drags at places of the (first) output.
//   wayland-pointer click X Y [left|right]   a click there
//   wayland-pointer double X Y               a double click there
//   wayland-pointer drag X0 Y0 X1 Y1         the left button held from one place to the other
//   wayland-pointer move X Y                 the pointer there
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr std::uint32_t kLeft = 0x110;
constexpr std::uint32_t kRight = 0x111;

struct Globals {
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    wl_output* output = nullptr;
    int width = 0;
    int height = 0;
};

void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
          std::int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<Globals*>(data)->width = width;
        static_cast<Globals*>(data)->height = height;
    }
}
void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t) {}
void Nothing(void*, wl_output*) {}
void Scale(void*, wl_output*, std::int32_t) {}

wl_output_listener OutputListener() {
    wl_output_listener listener{};
    listener.geometry = Geometry;
    listener.mode = Mode;
    listener.done = Nothing;
    listener.scale = Scale;
    return listener;
}
const wl_output_listener kOutput = OutputListener();

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && globals.output == nullptr) {
        globals.output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(globals.output, &kOutput, data);
    }
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{.global = Global, .global_remove = GlobalRemoved};

std::uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Pointer {
    wl_display* display;
    zwlr_virtual_pointer_v1* pointer;
    Globals& globals;

    // Each step reaches the compositor, and its clients have a moment to answer, before the
    // next one.
    void Settle(int ms) {
        wl_display_roundtrip(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void MoveTo(int x, int y) {
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer, NowMs(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(globals.width), static_cast<std::uint32_t>(globals.height));
        zwlr_virtual_pointer_v1_frame(pointer);
        Settle(30);
    }
    void Button(std::uint32_t button, bool pressed) {
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), button,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                               : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
        Settle(30);
    }
};

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s click X Y [left|right] | double X Y | drag X0 Y0 X1 Y1 | move X Y\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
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
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr || globals.width <= 0) {
        std::fprintf(stderr, "the compositor offers no virtual pointer or no output\n");
        return 1;
    }
    Pointer pointer{
        display, zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, nullptr),
        globals};
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    if (command == "move") {
        pointer.MoveTo(x, y);
    } else if (command == "click" || command == "double") {
        const std::uint32_t button =
            argc > 4 && std::strcmp(argv[4], "right") == 0 ? kRight : kLeft;
        pointer.MoveTo(x, y);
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
        for (int i = 1; i <= kSteps; ++i) {
            pointer.MoveTo(x + (toX - x) * i / kSteps, y + (toY - y) * i / kSteps);
        }
        pointer.Button(kLeft, false);
    } else {
        return Usage(argv[0]);
    }
    zwlr_virtual_pointer_v1_destroy(pointer.pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    wl_output_destroy(globals.output);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
