#pragma once

#include "platform/NativeWindows.h"
#include "platform/Screen.h"
#include "settings/Placement.h"

#include <cstdint>

namespace brennix {

// The monitor as a layer surface of a Wayland compositor (wlr-layer-shell): how the window
// state that SetFormStyle computes for every window system maps onto what the protocol
// offers. The enumerations carry the protocol's values.

// Stacking band: "overlay" lies above fullscreen windows, "top" above ordinary ones.
enum class LayerBand : std::uint32_t { Top = 2, Overlay = 3 };

// Edges of the output the surface is anchored to.
inline constexpr std::uint32_t kAnchorTop = 1;
inline constexpr std::uint32_t kAnchorBottom = 2;
inline constexpr std::uint32_t kAnchorLeft = 4;
inline constexpr std::uint32_t kAnchorRight = 8;

// Where pointer input lands on the surface; elsewhere it goes to what lies below.
enum class InputArea { Whole, None, DrawnPixels };

// Whether the compositor may give the surface the keyboard: never, or when the user asks
// (clicks it).
enum class KeyboardFocus : std::uint32_t { None = 0, OnDemand = 2 };

struct LayerMargins {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
    bool operator==(const LayerMargins&) const = default;
};

// The native state the monitor asks of its window, as the window system interface hands it
// over: extended style word, layered attributes, stacking band.
struct OverlayStyle {
    std::uint32_t exStyle = 0;
    LayeredAttributes layered;
    bool topmost = false;
};

struct LayerPlacement {
    LayerBand layer = LayerBand::Top;
    std::uint32_t anchor = kAnchorTop | kAnchorLeft;
    LayerMargins margins;
    int width = 1;
    int height = 1;
    InputArea input = InputArea::Whole;
    KeyboardFocus keyboard = KeyboardFocus::None;
    bool operator==(const LayerPlacement&) const = default;
};

// The surface for a window at `bounds` (coordinates of the output, whose size is `output`):
// anchored to the output corner nearest to the window's centre, with margins that put it
// exactly at `bounds`, so that the place keeps its distance from that corner when the
// output's size changes. `onDemandOffered`: the compositor knows on-demand keyboard focus.
LayerPlacement PlaceOnLayer(const OverlayStyle& style, const WindowBounds& bounds,
                            ScreenSize output, bool onDemandOffered);

// Where a placed surface lies on an output of `output`'s size.
WindowBounds BoundsOnOutput(const LayerPlacement& placement, ScreenSize output);

// The same on one output of a desktop's layout: `bounds` and the result count in the
// layout's coordinates, the margins from that output's edges.
LayerPlacement PlaceOnOutput(const OverlayStyle& style, const WindowBounds& bounds,
                             const MonitorArea& output, bool onDemandOffered);
WindowBounds BoundsInLayout(const LayerPlacement& placement, const MonitorArea& output);

// An output's logical size where the compositor tells none (no xdg-output): the mode turned
// by the output's transform (wl_output's values: 1, 3, 5 and 7 turn it a quarter, swapping
// the sides) and divided by the output's scale.
ScreenSize LogicalSizeOfMode(ScreenSize mode, int transform, int scale);

// How the picture becomes the surface's pixels: premultiplied by `alpha`, and, with `keyed`,
// every pixel of exactly `colorKey` (0x00BBGGRR) fully transparent.
struct OverlayPixelRule {
    bool keyed = false;
    std::uint32_t colorKey = 0;
    std::uint8_t alpha = 255;
    bool operator==(const OverlayPixelRule&) const = default;
};

OverlayPixelRule PixelRuleOf(const OverlayStyle& style);

} // namespace brennix
