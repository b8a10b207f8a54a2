#pragma once

#include "graph/KeyedShape.h"
#include "platform/Screen.h"
#include "window/LayerPlacement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_output;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwp_relative_pointer_manager_v1;
struct zwp_relative_pointer_v1;
struct zwlr_layer_surface_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewporter;
struct wp_viewport;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace brennix::wayland {

class TShmBuffers;

// Pointer buttons as the kernel numbers them.
inline constexpr std::uint32_t kButtonLeft = 0x110;
inline constexpr std::uint32_t kButtonRight = 0x111;

// What happens to the overlay surface, in surface coordinates (logical pixels).
class IOverlayEvents {
public:
    virtual ~IOverlayEvents() = default;
    // The compositor accepted the surface at this size: it may be drawn now.
    virtual void OverlayConfigured(int width, int height) = 0;
    // The compositor took the surface away (its output went).
    virtual void OverlayClosed() = 0;
    // The compositor told the scale it prefers the shown surface drawn at (FractionalScale).
    virtual void PreferredScaleChanged() = 0;
    virtual void PointerMoved(double x, double y) = 0;
    // How far the pointer moved, whatever surface the compositor counts it against; only
    // where the compositor offers relative pointer motion.
    virtual void PointerDelta(double dx, double dy) = 0;
    virtual void PointerButton(std::uint32_t button, bool pressed, double x, double y) = 0;
    virtual void PointerLeft() = 0;
    // The surface got or lost the keyboard.
    virtual void KeyboardFocus(bool focused) = 0;
    // A key pressed (repeats included, `repeat` set) or released: its keysym, and the
    // modifiers held as brennix::KeyModifier bits.
    virtual void Key(std::uint32_t keysym, bool pressed, unsigned modifiers) = 0;
    // An output came, went, or changed its place, size or scale; `id` and `before` (its
    // area before) name the one that changed (0 and nothing for one that came or went).
    virtual void OutputsChanged(std::uint32_t id, std::optional<MonitorArea> before) = 0;
};

// One output of the compositor: its id (the compositor's name for the global), its place
// and size in the desktop's layout, in logical pixels, and the device pixels to a logical one
// it wants pictures drawn at (the whole number above a fractional scale: the compositor
// scales such a picture down).
struct OutputArea {
    std::uint32_t id = 0;
    MonitorArea area;
    int scale = 1;
    bool operator==(const OutputArea&) const = default;
};

// The monitor's surface on the compositor's overlay or top layer, on a connection of its
// own beside the toolkit's. The owner watches Fd() and calls Dispatch() when it is readable,
// and Flush() before its event loop sleeps, and again once the descriptor is writable while
// Unsent().
class TWaylandOverlay {
public:
    // Connects to the compositor WAYLAND_DISPLAY names; null, with the reason in `whyNot`,
    // when there is none or it offers no layer shell.
    static std::unique_ptr<TWaylandOverlay> Connect(std::string& whyNot);
    ~TWaylandOverlay();
    TWaylandOverlay(const TWaylandOverlay&) = delete;
    TWaylandOverlay& operator=(const TWaylandOverlay&) = delete;

    void SetEvents(IOverlayEvents* events) { events_ = events; }
    int Fd() const;
    // Reads what arrived and handles it; false once the connection is broken.
    bool Dispatch();
    // Sends what is queued; false once the connection is broken.
    bool Flush();
    // The last Flush left requests that the socket did not take.
    bool Unsent() const { return unsent_; }

    // The outputs whose place and size the compositor has told, in the order it announced
    // them.
    std::vector<OutputArea> Outputs() const;
    bool OnDemandFocusOffered() const;
    std::uint32_t LayerShellVersion() const { return layerShellVersion_; }
    // PointerDelta comes with every motion.
    bool RelativeMotionOffered() const { return relativeManager_ != nullptr; }
    // The scale the compositor prefers the shown surface drawn at, where it tells one
    // (wp_fractional_scale_v1, with wp_viewporter to show a picture of any size): Present
    // then takes pictures at that scale. Nothing where it tells none yet or cannot.
    std::optional<double> FractionalScale() const;

    // Maps the surface with this placement on the output `output` (an id of Outputs(); the
    // compositor's choice for one it does not know), made anew after Hide or on another
    // output; drawing waits for OverlayConfigured.
    void Show(const LayerPlacement& placement, std::uint32_t output);
    // The output the shown surface was made on (0 when none).
    std::uint32_t SurfaceOutput() const { return layerSurface_ != nullptr ? surfaceOutput_ : 0; }
    // Unmaps the surface; the compositor forgets it.
    void Hide();
    bool Shown() const { return layerSurface_ != nullptr; }
    bool Configured() const { return configured_; }
    // Moves, resizes the shown surface; takes effect with the next Present (or at once with
    // `commit`). Another layer makes the surface anew in that layer, drawn again once
    // OverlayConfigured comes.
    void Place(const LayerPlacement& placement, bool commit);
    // Pixels to draw the next picture into (premultiplied ARGB, `width` pixels a row), or
    // null when no buffer is free or the surface is not configured yet.
    std::uint32_t* BeginPicture(int width, int height);
    // Shows the picture drawn since BeginPicture, at `scale` of its pixels to a logical one:
    // FractionalScale() where there is one, else a whole number of which the picture's size
    // is a multiple; `drawn`, in logical pixels, is the input area for InputArea::DrawnPixels.
    void Present(const std::vector<ShapeRect>& drawn, double scale);

    struct Output;

private:
    TWaylandOverlay() = default;
    void OutputDone(Output& output);
    void RemoveOutput(std::uint32_t id);
    void WatchLogicalPlace(Output& output);
    bool Bind();
    void ApplyPlacement();
    void ApplyInput(const std::vector<ShapeRect>& drawn);
    void DestroySurface();

    friend struct OverlayListeners;

    IOverlayEvents* events_ = nullptr;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    zwp_relative_pointer_manager_v1* relativeManager_ = nullptr;
    zwp_relative_pointer_v1* relativePointer_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    std::uint32_t surfaceOutput_ = 0;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    std::uint32_t layerShellVersion_ = 0;
    std::unique_ptr<TShmBuffers> buffers_;

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layerSurface_ = nullptr;
    wp_fractional_scale_v1* fractionalScale_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    std::uint32_t preferredScale120_ = 0; // 120ths; 0 while the compositor told none
    bool configured_ = false;
    LayerPlacement placement_;
    std::optional<LayerPlacement> sentPlacement_;
    std::optional<InputArea> sentInput_;
    std::vector<ShapeRect> sentDrawn_;
    bool unsent_ = false;
    int sentScale_ = 1;       // a new surface's buffer scale
    void* pending_ = nullptr; // the buffer of the picture being drawn

    // Pointer state: the position on the surface and whether it is over it.
    double pointerX_ = 0;
    double pointerY_ = 0;
    bool pointerInside_ = false;

    // Keyboard state.
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
    friend struct InputListeners;
};

} // namespace brennix::wayland
