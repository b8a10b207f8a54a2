/*
 * Shows one layer-shell surface on the Wayland compositor and passes what the compositor tells of
 * it, the pointer, the keyboard and the outputs to events_. Connect opens the link and Bind
 * collects the globals; after that the listeners run from Dispatch and write straight into the
 * overlay's fields. Show creates the surface and commits it without a picture; once its configure
 * event has set configured_, BeginPicture lends pixels and Present sends them together with the
 * placement and input region. The sent fields remember what the current surface was told, so
 * unchanged state is not sent again, and DestroySurface ends that cycle.
 */
#include "platform/wayland/WaylandOverlay.h"

#include "platform/wayland/ShmBuffers.h"
#include "window/KeyChord.h"
#include <wayland-client.h>
// The protocol names an argument "namespace", which C++ keeps for itself.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "fractional-scale-v1-client-protocol.h"
#include "relative-pointer-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace brennix::wayland {

namespace {

// Layer shell 4 brings on-demand keyboard focus; nothing later is used.
constexpr std::uint32_t kLayerShellVersion = 4;
// Seat 5: the pointer events up to axis_discrete, all of which are handled (as nothing).
constexpr std::uint32_t kSeatVersion = 5;

// xdg-output 3: wl_output's done closes each change; 2 adds the name, which is not used.
constexpr std::uint32_t kXdgOutputVersion = 3;

} // namespace

// One wl_output and what the compositor told of it.
struct TWaylandOverlay::Output {
    // The listeners of wl_output and xdg-output get the Output as their data, so this is their way
    // back to the overlay.
    TWaylandOverlay* overlay = nullptr;
    // The registry name of the global, by which RemoveOutput and Show find the output; 0 stands
    // for no particular output.
    std::uint32_t id = 0;
    wl_output* handle = nullptr;
    zxdg_output_v1* logical = nullptr;
    ScreenSize mode;
    int scale = 1;
    int transform = 0;
    int x = 0; // wl_output's place, where xdg-output tells none
    int y = 0;
    // Unset until xdg-output tells it; Area and OutputDone test for that.
    std::optional<ScreenSize> logicalSize;
    std::optional<std::pair<int, int>> logicalPlace;
    // The fields above change event by event, while area and knownScale change only in OutputDone,
    // so Outputs never shows a half-told change. It is empty until the first complete report.
    std::optional<MonitorArea> area; // as last made known
    int knownScale = 1;              // as last made known
    // Size and place fall back separately: what xdg-output told wins, otherwise the size is worked
    // out from mode, transform and scale and the place is the one from wl_output.
    MonitorArea Area() const {
        const ScreenSize size =
            logicalSize ? *logicalSize : LogicalSizeOfMode(mode, transform, scale);
        const auto [left, top] = logicalPlace ? *logicalPlace : std::pair{x, y};
        return {left, top, size.width, size.height};
    }
};

// Callbacks for the registry, the outputs and the layer surface. The data pointer is the Output
// for wl_output and xdg-output events and the overlay for the others; a listener registered with
// the wrong one would cast to the wrong type.
struct OverlayListeners {
    // Binds what the overlay uses and ignores other interfaces. The null checks keep the first
    // global of a kind, except for outputs, which are all taken. Versions are capped with std::min
    // because binding above the offered version is a protocol error, and binding above the handled
    // one would bring events without a callback.
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto& self = *static_cast<TWaylandOverlay*>(data);
        const std::string_view kind(interface);
        if (kind == wl_compositor_interface.name && self.compositor_ == nullptr) {
            // Surfaces inherit this version, and wl_surface_damage_buffer, which Present uses,
            // came with version 4.
            self.compositor_ = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4u)));
        } else if (kind == wl_shm_interface.name && self.shm_ == nullptr) {
            self.shm_ =
                static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (kind == zwlr_layer_shell_v1_interface.name && self.layerShell_ == nullptr) {
            // Kept because OnDemandFocusOffered decides by the version bound, not by the one
            // offered.
            self.layerShellVersion_ = std::min(version, kLayerShellVersion);
            self.layerShell_ = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(
                registry, name, &zwlr_layer_shell_v1_interface, self.layerShellVersion_));
        } else if (kind == zwp_relative_pointer_manager_v1_interface.name &&
                   self.relativeManager_ == nullptr) {
            self.relativeManager_ = static_cast<zwp_relative_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_relative_pointer_manager_v1_interface, 1));
        } else if (kind == wl_seat_interface.name && self.seat_ == nullptr) {
            self.seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface,
                                                                std::min(version, kSeatVersion)));
            wl_seat_add_listener(self.seat_, &kSeat, &self);
        } else if (kind == wl_output_interface.name) {
            auto output = std::make_unique<TWaylandOverlay::Output>();
            output->overlay = &self;
            output->id = name;
            // Version 2 adds the scale and done events; done is what publishes a change through
            // OutputDone.
            output->handle = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
            // The listener keeps this raw pointer. It stays valid when outputs_ grows, since the
            // vector moves the unique_ptr and not the Output itself.
            wl_output_add_listener(output->handle, &kOutput, output.get());
            self.WatchLogicalPlace(*output);
            self.outputs_.push_back(std::move(output));
        } else if (kind == wp_fractional_scale_manager_v1_interface.name &&
                   self.fractionalScales_ == nullptr) {
            self.fractionalScales_ = static_cast<wp_fractional_scale_manager_v1*>(
                wl_registry_bind(registry, name, &wp_fractional_scale_manager_v1_interface, 1));
        } else if (kind == wp_viewporter_interface.name && self.viewporter_ == nullptr) {
            self.viewporter_ = static_cast<wp_viewporter*>(
                wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
        } else if (kind == zxdg_output_manager_v1_interface.name && self.xdgOutputs_ == nullptr) {
            self.xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface,
                                 std::min(version, kXdgOutputVersion)));
            // Globals come in no fixed order. Outputs bound before the manager could not be
            // watched then, so they are caught up here; later ones are watched as they are bound.
            for (const auto& output : self.outputs_) {
                self.WatchLogicalPlace(*output);
            }
        }
    }
    // The name may belong to any kind of global; RemoveOutput ignores one that is not an output's.
    static void GlobalRemoved(void* data, wl_registry*, std::uint32_t name) {
        static_cast<TWaylandOverlay*>(data)->RemoveOutput(name);
    }

    static TWaylandOverlay::Output& Of(void* data) {
        return *static_cast<TWaylandOverlay::Output*>(data);
    }
    // Stores the parts without reporting them; the done event that follows publishes them as one
    // change.
    static void Geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                         std::int32_t, std::int32_t, const char*, const char*,
                         std::int32_t transform) {
        Of(data).x = x;
        Of(data).y = y;
        Of(data).transform = transform;
    }
    static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                     std::int32_t height, std::int32_t) {
        // An output may list several modes; only the current one counts for its size.
        if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
            Of(data).mode = {width, height};
        }
    }
    static void Scale(void* data, wl_output*, std::int32_t factor) {
        // Keeps the scale at 1 or more, whatever factor is sent.
        Of(data).scale = std::max(factor, 1);
    }
    static void Done(void* data, wl_output*) { Of(data).overlay->OutputDone(Of(data)); }

    static void LogicalPlace(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
        Of(data).logicalPlace = std::pair{x, y};
    }
    static void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
        Of(data).logicalSize = ScreenSize{width, height};
    }
    static void LogicalDone(void* data, zxdg_output_v1*) {
        // Sent before version 3 only; later, wl_output's done closes the change.
        Of(data).overlay->OutputDone(Of(data));
    }
    // Serves both the name and the description event, whose signatures are the same. It has to
    // exist although it does nothing, because libwayland aborts when an event arrives for a null
    // callback.
    static void LogicalName(void*, zxdg_output_v1*, const char*) {}

    // The acknowledgement has to precede the commit that carries the picture. A width or height of
    // 0 leaves the choice to the client, so the placement's value stands in: with a placement of
    // 400 by 300, a configure of 0 by 250 is reported as 400 by 250. configured_ is set before the
    // call so that the handler can begin a picture at once.
    static void Configure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial,
                          std::uint32_t width, std::uint32_t height) {
        auto& self = *static_cast<TWaylandOverlay*>(data);
        zwlr_layer_surface_v1_ack_configure(surface, serial);
        self.configured_ = true;
        if (self.events_ != nullptr) {
            self.events_->OverlayConfigured(
                width > 0 ? static_cast<int>(width) : self.placement_.width,
                height > 0 ? static_cast<int>(height) : self.placement_.height);
        }
    }
    // The surface is taken down before the handler hears of it, so a Show from within the handler
    // makes a new one instead of placing the closed one.
    static void Closed(void* data, zwlr_layer_surface_v1*) {
        auto& self = *static_cast<TWaylandOverlay*>(data);
        self.DestroySurface();
        if (self.events_ != nullptr) {
            self.events_->OverlayClosed();
        }
    }

    // The scale comes in 120ths, so 180 means 1.5. A repeated value is dropped; DestroySurface
    // resets the stored one to 0, so the first report for a new surface gets through even if it
    // equals the old.
    static void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale120) {
        auto& self = *static_cast<TWaylandOverlay*>(data);
        if (scale120 == 0 || scale120 == self.preferredScale120_) {
            return;
        }
        self.preferredScale120_ = scale120;
        if (self.events_ != nullptr) {
            self.events_->PreferredScaleChanged();
        }
    }

    static constexpr wl_registry_listener kRegistry{.global = Global,
                                                    .global_remove = GlobalRemoved};
    // Filled member by member: later libwayland versions add members, which stay null.
    static wl_output_listener OutputListener() {
        wl_output_listener listener{};
        listener.geometry = Geometry;
        listener.mode = Mode;
        listener.done = Done;
        listener.scale = Scale;
        return listener;
    }
    static inline const wl_output_listener kOutput = OutputListener();
    static constexpr zxdg_output_v1_listener kLogical{.logical_position = LogicalPlace,
                                                      .logical_size = LogicalSize,
                                                      .done = LogicalDone,
                                                      .name = LogicalName,
                                                      .description = LogicalName};
    static constexpr zwlr_layer_surface_v1_listener kLayerSurface{.configure = Configure,
                                                                  .closed = Closed};
    static constexpr wp_fractional_scale_v1_listener kFractionalScale{.preferred_scale =
                                                                          PreferredScale};
    // Declared here because Global registers it, but defined below InputListeners, whose callbacks
    // it holds.
    static const wl_seat_listener kSeat;
};

// Callbacks for the seat and its pointer and keyboard, with the overlay as data throughout.
// Pointer motion and button events name no surface, so Enter and Leave keep pointerInside_ and the
// others go by it.
struct InputListeners {
    static TWaylandOverlay& Self(void* data) { return *static_cast<TWaylandOverlay*>(data); }
    // libwayland passes a null surface when the client has already destroyed it, and surface_ is
    // null while nothing is shown. Without the null test those two would count as a match.
    static bool Ours(TWaylandOverlay& self, wl_surface* surface) {
        return surface != nullptr && surface == self.surface_;
    }

    // The enter event carries a position and a motion event need not follow, so it is passed
    // through Motion: the handler learns the place, and a click without movement has coordinates.
    static void Enter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x,
                      wl_fixed_t y) {
        auto& self = Self(data);
        self.pointerInside_ = Ours(self, surface);
        if (self.pointerInside_) {
            Motion(data, nullptr, 0, x, y);
        }
    }
    static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        auto& self = Self(data);
        // Tests the flag rather than the surface, which may be null by now. After DestroySurface
        // the flag is already false, so a late leave is not reported.
        if (self.pointerInside_) {
            self.pointerInside_ = false;
            if (self.events_ != nullptr) {
                self.events_->PointerLeft();
            }
        }
    }
    // Coordinates are 24.8 fixed point relative to the surface, so a raw 384 becomes 1.5.
    static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto& self = Self(data);
        self.pointerX_ = wl_fixed_to_double(x);
        self.pointerY_ = wl_fixed_to_double(y);
        if (self.pointerInside_ && self.events_ != nullptr) {
            self.events_->PointerMoved(self.pointerX_, self.pointerY_);
        }
    }
    // The event has no coordinates of its own; those saved by the last Motion are used. The button
    // code is passed on as received.
    static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                       std::uint32_t state) {
        auto& self = Self(data);
        if (self.pointerInside_ && self.events_ != nullptr) {
            self.events_->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED,
                                        self.pointerX_, self.pointerY_);
        }
    }
    // The first pair of deltas has pointer acceleration applied; the second, unaccelerated pair is
    // ignored.
    static void Relative(void* data, zwp_relative_pointer_v1*, std::uint32_t, std::uint32_t,
                         wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t, wl_fixed_t) {
        auto& self = Self(data);
        if (self.pointerInside_ && self.events_ != nullptr) {
            self.events_->PointerDelta(wl_fixed_to_double(dx), wl_fixed_to_double(dy));
        }
    }
    static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

    // Replaces the keymap and its state together, and only once the new text has compiled; if
    // mapping or compiling fails, the former pair stays in use.
    static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size) {
        auto& self = Self(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && self.xkb_ != nullptr) {
            void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                xkb_keymap* keymap = xkb_keymap_new_from_string(
                    self.xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                    XKB_KEYMAP_COMPILE_NO_FLAGS);
                // The compiled keymap does not refer to the text, so the mapping can go at once.
                munmap(text, size);
                if (keymap != nullptr) {
                    // On the first keymap both pointers are null, which the unref functions
                    // accept.
                    xkb_state_unref(self.keyState_);
                    xkb_keymap_unref(self.keymap_);
                    self.keymap_ = keymap;
                    self.keyState_ = xkb_state_new(keymap);
                }
            }
        }
        // The descriptor belongs to the receiver, so it is closed on every path, also for a format
        // that is not used; otherwise each keymap event would leak one.
        close(fd);
    }
    // The array of keys already held down on entry is ignored, so no press is reported for them.
    static void KeyEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
        auto& self = Self(data);
        if (Ours(self, surface) && self.events_ != nullptr) {
            self.events_->KeyboardFocus(true);
        }
    }
    static void KeyLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
        auto& self = Self(data);
        if (Ours(self, surface) && self.events_ != nullptr) {
            self.events_->KeyboardFocus(false);
        }
    }
    static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
        auto& self = Self(data);
        // Without a keymap a key code cannot be turned into a symbol, so keys are dropped until
        // Keymap has succeeded.
        if (self.keyState_ == nullptr || self.events_ == nullptr) {
            return;
        }
        // Evdev codes are 8 below the X keycodes xkb counts in.
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(self.keyState_, key + 8);
        // xkb answers -1 for a modifier the keymap does not have, so the test is for above 0, not
        // for non-zero. Effective covers held, latched and locked modifiers alike.
        const auto held = [&](const char* name) {
            return xkb_state_mod_name_is_active(self.keyState_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
        };
        const unsigned modifiers = (held(XKB_MOD_NAME_SHIFT) ? kShift : 0u) |
                                   (held(XKB_MOD_NAME_CTRL) ? kCtrl : 0u) |
                                   (held(XKB_MOD_NAME_ALT) ? kAlt : 0u);
        self.events_->Key(sym, state == WL_KEYBOARD_KEY_STATE_PRESSED, modifiers);
    }
    // The compositor's masks are the sole source of the modifier state; Key reads it without
    // updating it. The group goes in as the locked layout, with the depressed and latched layouts
    // at 0.
    static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
        auto& self = Self(data);
        if (self.keyState_ != nullptr) {
            xkb_state_update_mask(self.keyState_, depressed, latched, locked, 0, 0, group);
        }
    }
    static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    // Sent again whenever the seat's devices change. Comparing the capabilities with the objects
    // held makes a repeated event do nothing, creates a device that appeared and releases one that
    // went.
    static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto& self = Self(data);
        const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
        if (pointer && self.pointer_ == nullptr) {
            self.pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self.pointer_, &kPointer, &self);
            // The seat answers after Bind's first round trip has delivered the initial globals, so
            // a relative pointer manager among them is known by now, whatever its order in the
            // list.
            if (self.relativeManager_ != nullptr) {
                self.relativePointer_ = zwp_relative_pointer_manager_v1_get_relative_pointer(
                    self.relativeManager_, self.pointer_);
                zwp_relative_pointer_v1_add_listener(self.relativePointer_, &kRelative, &self);
            }
        } else if (!pointer && self.pointer_ != nullptr) {
            // The relative pointer was made from the wl_pointer, so it goes first.
            if (self.relativePointer_ != nullptr) {
                zwp_relative_pointer_v1_destroy(self.relativePointer_);
                self.relativePointer_ = nullptr;
            }
            wl_pointer_release(self.pointer_);
            self.pointer_ = nullptr;
        }
        const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (keyboard && self.keyboard_ == nullptr) {
            self.keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self.keyboard_, &kKeyboard, &self);
        } else if (!keyboard && self.keyboard_ != nullptr) {
            wl_keyboard_release(self.keyboard_);
            self.keyboard_ = nullptr;
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}

    // Filled by name like OutputListener: members for events newer than kSeatVersion stay null,
    // and the capped seat version keeps those events from being sent.
    static wl_pointer_listener PointerListener() {
        wl_pointer_listener listener{};
        listener.enter = Enter;
        listener.leave = Leave;
        listener.motion = Motion;
        listener.button = Button;
        listener.axis = Axis;
        listener.frame = Frame;
        listener.axis_source = AxisSource;
        listener.axis_stop = AxisStop;
        listener.axis_discrete = AxisDiscrete;
        return listener;
    }
    static inline const wl_pointer_listener kPointer = PointerListener();
    static constexpr zwp_relative_pointer_v1_listener kRelative{.relative_motion = Relative};
    static constexpr wl_keyboard_listener kKeyboard{.keymap = Keymap,
                                                    .enter = KeyEnter,
                                                    .leave = KeyLeave,
                                                    .key = Key,
                                                    .modifiers = Modifiers,
                                                    .repeat_info = RepeatInfo};
};

const wl_seat_listener OverlayListeners::kSeat{.capabilities = InputListeners::Capabilities,
                                               .name = InputListeners::SeatName};

// Gives a usable overlay or null with the reason in whyNot, which is left alone on success. On
// failure the local unique_ptr runs the destructor, which copes with a partly bound overlay.
std::unique_ptr<TWaylandOverlay> TWaylandOverlay::Connect(std::string& whyNot) {
    std::unique_ptr<TWaylandOverlay> overlay(new TWaylandOverlay);
    // A null name lets libwayland choose the display from the environment.
    overlay->display_ = wl_display_connect(nullptr);
    if (overlay->display_ == nullptr) {
        whyNot = "no Wayland compositor to connect to";
        return nullptr;
    }
    if (!overlay->Bind()) {
        whyNot = overlay->layerShell_ == nullptr
                     ? "the Wayland compositor offers no layer shell (zwlr_layer_shell_v1)"
                     : "the Wayland compositor offers no shared memory or no compositor";
        // A link that broke also leaves the globals unset, so the reason chosen above would
        // mislead; the connection error replaces it.
        if (wl_display_get_error(overlay->display_) != 0) {
            whyNot = "the connection to the Wayland compositor broke at once";
        }
        return nullptr;
    }
    return overlay;
}

bool TWaylandOverlay::Bind() {
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &OverlayListeners::kRegistry, this);
    // The globals, then what binding them told (output modes, seat capabilities, the
    // outputs' logical places).
    for (int i = 0; i < 3; ++i) {
        // A keyboard made when the seat's capabilities arrive in the second trip gets its keymap
        // in the third.
        if (wl_display_roundtrip(display_) < 0) {
            return false;
        }
    }
    if (compositor_ == nullptr || shm_ == nullptr || layerShell_ == nullptr) {
        return false;
    }
    // Made last, as it needs shm_. If Bind fails earlier, buffers_ stays null, which
    // DestroySurface allows for.
    buffers_ = std::make_unique<TShmBuffers>(shm_);
    return true;
}

// Objects go before the ones they were made from: the surface and its buffers first, then devices
// and outputs, then the managers and globals, and the display last.
TWaylandOverlay::~TWaylandOverlay() {
    // Without a display Connect stopped before Bind, so nothing else was created.
    if (display_ == nullptr) {
        return;
    }
    DestroySurface();
    buffers_.reset();
    if (relativePointer_ != nullptr) {
        zwp_relative_pointer_v1_destroy(relativePointer_);
    }
    if (relativeManager_ != nullptr) {
        zwp_relative_pointer_manager_v1_destroy(relativeManager_);
    }
    if (pointer_ != nullptr) {
        wl_pointer_destroy(pointer_);
    }
    if (keyboard_ != nullptr) {
        wl_keyboard_destroy(keyboard_);
    }
    xkb_state_unref(keyState_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(xkb_);
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
    }
    for (const auto& output : outputs_) {
        if (output->logical != nullptr) {
            zxdg_output_v1_destroy(output->logical);
        }
        wl_output_destroy(output->handle);
    }
    outputs_.clear();
    if (xdgOutputs_ != nullptr) {
        zxdg_output_manager_v1_destroy(xdgOutputs_);
    }
    if (fractionalScales_ != nullptr) {
        wp_fractional_scale_manager_v1_destroy(fractionalScales_);
    }
    if (viewporter_ != nullptr) {
        wp_viewporter_destroy(viewporter_);
    }
    if (layerShell_ != nullptr) {
        zwlr_layer_shell_v1_destroy(layerShell_);
    }
    if (shm_ != nullptr) {
        wl_shm_destroy(shm_);
    }
    if (compositor_ != nullptr) {
        wl_compositor_destroy(compositor_);
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
    }
    // The destroy requests above are merely queued; this sends them before the connection closes.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

// The descriptor to wait on; when it is readable, Dispatch should run. It belongs to the display
// and must not be closed by the caller.
int TWaylandOverlay::Fd() const {
    return wl_display_get_fd(display_);
}

// Reads what the socket holds and runs the listeners for it; false means that the connection is
// broken. Handlers are called from inside this method, so they may show or destroy the surface
// while it runs.
bool TWaylandOverlay::Dispatch() {
    // prepare_read refuses while undispatched events are queued, so those are handled first. Once
    // it succeeds, the read has to be completed, which wl_display_read_events does also when it
    // fails.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            return false;
        }
    }
    // Sends queued requests before reading. What listeners queue in the final dispatch, such as
    // the acknowledgement of a configure, waits for a later flush.
    wl_display_flush(display_);
    if (wl_display_read_events(display_) < 0) {
        return false;
    }
    return wl_display_dispatch_pending(display_) >= 0;
}

bool TWaylandOverlay::Flush() {
    // A full socket (EAGAIN) is sent on with the next flush; only an error breaks the link.
    if (wl_display_flush(display_) >= 0) {
        unsent_ = false;
        return true;
    }
    // With EAGAIN both the flag and the result are true: data is still waiting, but the link
    // holds. With another error, such as EPIPE, both are false.
    unsent_ = errno == EAGAIN;
    return unsent_;
}

// Called when an output is bound and again when the manager is, so it works in either order; the
// second test keeps an output from getting two xdg-output objects.
void TWaylandOverlay::WatchLogicalPlace(Output& output) {
    if (xdgOutputs_ == nullptr || output.logical != nullptr) {
        return;
    }
    output.logical = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output.handle);
    zxdg_output_v1_add_listener(output.logical, &OverlayListeners::kLogical, &output);
}

// Publishes an output's collected values if the area or the scale differs from what was last made
// known. Both wl_output's and xdg-output's done may lead here, and a second one without a change
// reports nothing.
void TWaylandOverlay::OutputDone(Output& output) {
    if (output.mode.width <= 0 && !output.logicalSize) {
        return; // nothing told yet
    }
    const MonitorArea now = output.Area();
    if (output.area == now && output.knownScale == output.scale) {
        return;
    }
    // The old area is copied before it is overwritten, and the new one stored before the call, so
    // a handler that asks Outputs sees the new state.
    const std::optional<MonitorArea> before = output.area;
    output.area = now;
    output.knownScale = output.scale;
    if (events_ != nullptr) {
        // A new output is reported as 0 with no area, a changed one with its id and former area.
        // If output 41 moves from x 0 to x 1920, the handler gets 41 and the area at x 0.
        events_->OutputsChanged(before ? output.id : 0, before);
    }
}

void TWaylandOverlay::RemoveOutput(std::uint32_t id) {
    const auto it = std::find_if(outputs_.begin(), outputs_.end(),
                                 [id](const auto& output) { return output->id == id; });
    if (it == outputs_.end()) {
        return;
    }
    // Worked out before the output is erased. A surface for which the compositor chose the output
    // has surfaceOutput_ 0 and does not match; its end is told by Closed.
    const bool surfaceThere = layerSurface_ != nullptr && surfaceOutput_ == id;
    if ((*it)->logical != nullptr) {
        zxdg_output_v1_destroy((*it)->logical);
    }
    wl_output_destroy((*it)->handle);
    outputs_.erase(it);
    if (surfaceThere) {
        // The compositor closes a surface whose output goes; one that does not is not waited
        // for.
        DestroySurface();
        if (events_ != nullptr) {
            events_->OverlayClosed();
        }
    }
    if (events_ != nullptr) {
        // The output is already gone from the list, so Outputs gives the remaining ones; there is
        // no changed output to name.
        events_->OutputsChanged(0, std::nullopt);
    }
}

std::vector<OutputArea> TWaylandOverlay::Outputs() const {
    std::vector<OutputArea> areas;
    for (const auto& output : outputs_) {
        // An output whose first report is not complete has no area yet and is left out.
        if (output->area) {
            areas.push_back({output->id, *output->area, output->knownScale});
        }
    }
    return areas;
}

// Compares the bound version: a compositor offering 5 is bound at 4 and qualifies, one offering 3
// does not.
bool TWaylandOverlay::OnDemandFocusOffered() const {
    return layerShellVersion_ >=
           ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION;
}

// Reuses the surface when it is on the wanted output and makes a new one otherwise. An unknown id
// gives a null handle, which leaves the choice of output to the compositor.
void TWaylandOverlay::Show(const LayerPlacement& placement, std::uint32_t output) {
    const auto it = std::find_if(outputs_.begin(), outputs_.end(),
                                 [output](const auto& o) { return o->id == output; });
    wl_output* handle = it != outputs_.end() ? (*it)->handle : nullptr;
    // Compares with the value that would be stored below. A surface made with 0 is kept when an
    // unknown id such as 99 is asked for, since that also comes to 0.
    if (layerSurface_ != nullptr && surfaceOutput_ != (handle != nullptr ? output : 0)) {
        DestroySurface(); // a layer surface keeps the output it was made on
    }
    placement_ = placement;
    if (layerSurface_ != nullptr) {
        // Place looks for a layer change in sentPlacement_, so the assignment above does not hide
        // it. If it has to recreate the surface it calls back here with layerSurface_ null, so the
        // recursion ends after one step.
        Place(placement, true);
        return;
    }
    surfaceOutput_ = handle != nullptr ? output : 0;
    surface_ = wl_compositor_create_surface(compositor_);
    // A picture at a fractional scale needs a viewport to bring it back to logical size, so the
    // two are used together or not at all.
    if (fractionalScales_ != nullptr && viewporter_ != nullptr) {
        fractionalScale_ =
            wp_fractional_scale_manager_v1_get_fractional_scale(fractionalScales_, surface_);
        wp_fractional_scale_v1_add_listener(fractionalScale_, &OverlayListeners::kFractionalScale,
                                            this);
        viewport_ = wp_viewporter_get_viewport(viewporter_, surface_);
    }
    layerSurface_ = zwlr_layer_shell_v1_get_layer_surface(
        layerShell_, surface_, handle, static_cast<std::uint32_t>(placement.layer), "brennix");
    zwlr_layer_surface_v1_add_listener(layerSurface_, &OverlayListeners::kLayerSurface, this);
    // The margins count from the output's edges, not from what panels leave free: the
    // stored place is a place on the output.
    zwlr_layer_surface_v1_set_exclusive_zone(layerSurface_, -1);
    // The new surface has been told nothing. Were the sent values kept, the two Apply calls below
    // would skip state equal to the old surface's and leave it unset; 1 is the buffer scale a
    // surface starts with.
    configured_ = false;
    sentPlacement_.reset();
    sentInput_.reset();
    sentScale_ = 1;
    ApplyPlacement();
    // Nothing is drawn yet, so for DrawnPixels the input region stays empty until the first
    // Present.
    ApplyInput({});
    // Layer shell wants a first commit without a buffer and answers it with a configure; attaching
    // a picture before that is a protocol error.
    wl_surface_commit(surface_);
    Flush();
}

// Ends the surface and what hangs on it, and resets the state bound to it; without a surface it
// just resets. placement_ and surfaceOutput_ are left as they are. It does not flush, so a caller
// that wants the surface gone at once does that, as Hide does.
void TWaylandOverlay::DestroySurface() {
    if (fractionalScale_ != nullptr) {
        wp_fractional_scale_v1_destroy(fractionalScale_);
        fractionalScale_ = nullptr;
    }
    if (viewport_ != nullptr) {
        wp_viewport_destroy(viewport_);
        viewport_ = nullptr;
    }
    // The preferred scale belongs to the surface; kept, it would make PreferredScale ignore an
    // equal report for the next one.
    preferredScale120_ = 0;
    if (layerSurface_ != nullptr) {
        zwlr_layer_surface_v1_destroy(layerSurface_);
        layerSurface_ = nullptr;
    }
    // The wl_surface goes after the layer surface, viewport and fractional scale objects that were
    // made for it.
    if (surface_ != nullptr) {
        wl_surface_destroy(surface_);
        surface_ = nullptr;
    }
    configured_ = false;
    pointerInside_ = false;
    // A picture begun for this surface is given up; a Present that still comes finds null and
    // returns.
    pending_ = nullptr;
    if (buffers_ != nullptr) {
        buffers_->ReleaseAll();
    }
}

void TWaylandOverlay::Hide() {
    DestroySurface();
    Flush();
}

// Changes the placement of the shown surface. Without commit the requests wait for the next
// commit, so that a new size can take effect together with the picture Present sends.
void TWaylandOverlay::Place(const LayerPlacement& placement, bool commit) {
    if (layerSurface_ != nullptr && sentPlacement_ && sentPlacement_->layer != placement.layer) {
        // KWin keeps a mapped surface in the layer it was mapped in, whatever set_layer says:
        // a surface made anew in the new layer, on the same output, takes it everywhere. The
        // picture follows its configure.
        const std::uint32_t output = surfaceOutput_;
        DestroySurface();
        Show(placement, output);
        return;
    }
    placement_ = placement;
    // While hidden, the placement is just stored and nothing is sent.
    if (layerSurface_ == nullptr) {
        return;
    }
    ApplyPlacement();
    if (commit) {
        // The kind of input area may have changed without a new picture, so the region is set
        // again from the stored rectangles. ApplyInput then assigns sentDrawn_ to itself, which a
        // vector allows.
        ApplyInput(sentDrawn_);
        wl_surface_commit(surface_);
        Flush();
    }
}

// Sends size, anchor, margins and keyboard mode as a whole when any part of the placement differs.
// They take effect with the next commit, which is left to the caller. The layer is not sent here:
// Show gives it on creation and Place recreates the surface for another.
void TWaylandOverlay::ApplyPlacement() {
    const LayerPlacement& p = placement_;
    if (sentPlacement_ == p) {
        return;
    }
    zwlr_layer_surface_v1_set_size(layerSurface_, static_cast<std::uint32_t>(p.width),
                                   static_cast<std::uint32_t>(p.height));
    zwlr_layer_surface_v1_set_anchor(layerSurface_, p.anchor);
    zwlr_layer_surface_v1_set_margin(layerSurface_, p.margins.top, p.margins.right,
                                     p.margins.bottom, p.margins.left);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layerSurface_,
                                                     static_cast<std::uint32_t>(p.keyboard));
    sentPlacement_ = p;
}

// Sets where the surface takes pointer input, also pending until a commit. The rectangles matter
// for DrawnPixels alone, so for other kinds a new list by itself sends nothing.
void TWaylandOverlay::ApplyInput(const std::vector<ShapeRect>& drawn) {
    const InputArea input = placement_.input;
    if (sentInput_ == input && (input != InputArea::DrawnPixels || drawn == sentDrawn_)) {
        return;
    }
    if (input == InputArea::Whole) {
        wl_surface_set_input_region(surface_, nullptr); // the whole surface
    } else {
        // A new region is empty and lets clicks through to what lies beneath. With DrawnPixels and
        // 10 by 10 rectangles at x 0 and x 20, a click at 25,5 lands on the surface and one at
        // 15,5 passes through.
        wl_region* region = wl_compositor_create_region(compositor_);
        if (input == InputArea::DrawnPixels) {
            for (const ShapeRect& rect : drawn) {
                wl_region_add(region, rect.x, rect.y, rect.width, rect.height);
            }
        }
        wl_surface_set_input_region(surface_, region);
        // Setting the region copies it, so it can be destroyed right away.
        wl_region_destroy(region);
    }
    sentInput_ = input;
    sentDrawn_ = drawn;
}

// Lends the pixels of a free buffer, sized in buffer pixels, to be filled before Present. Null
// means that no picture can be shown now: no configure yet, no surface, an empty size or no
// buffer. A second call before Present replaces the pending buffer.
std::uint32_t* TWaylandOverlay::BeginPicture(int width, int height) {
    if (!configured_ || surface_ == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    TShmBuffers::Buffer* buffer = buffers_->Free(width, height);
    pending_ = buffer;
    return buffer != nullptr ? buffer->pixels : nullptr;
}

// Empty until the compositor has told a scale for this surface, or when it lacks the fractional
// scale or viewport protocol; a stored 150 gives 1.25.
std::optional<double> TWaylandOverlay::FractionalScale() const {
    if (viewport_ == nullptr || preferredScale120_ == 0) {
        return std::nullopt;
    }
    return preferredScale120_ / 120.0;
}

// Sends the picture begun last. Placement, input region and buffer go into one commit, so the
// compositor applies them together. The scale counts only without a viewport.
void TWaylandOverlay::Present(const std::vector<ShapeRect>& drawn, double scale) {
    auto* buffer = static_cast<TShmBuffers::Buffer*>(pending_);
    pending_ = nullptr;
    // Null when BeginPicture gave nothing or when the surface was destroyed since.
    if (buffer == nullptr || surface_ == nullptr) {
        return;
    }
    ApplyPlacement();
    ApplyInput(drawn);
    if (viewport_ != nullptr) {
        // The picture of any size shown at the surface's logical size.
        wp_viewport_set_destination(viewport_, placement_.width, placement_.height);
    } else {
        // Buffer scales are whole numbers from 1 up: 2.7 is cut to 2, and 0.5 would be cut to 0
        // and is raised to 1.
        const int whole = std::max(static_cast<int>(scale), 1);
        if (whole != sentScale_) {
            wl_surface_set_buffer_scale(surface_, whole);
            sentScale_ = whole;
        }
    }
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    // Damage counts in buffer pixels and covers the whole picture, since the buffer may differ
    // anywhere from the one shown before.
    wl_surface_damage_buffer(surface_, 0, 0, buffer->width, buffer->height);
    wl_surface_commit(surface_);
    // Keeps Free from handing the buffer out for drawing while the compositor may still read it.
    buffer->busy = true;
    Flush();
}

} // namespace brennix::wayland
