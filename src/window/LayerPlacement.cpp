/*
 * Maps a window's native style and rectangle onto a layer surface, and back again. PlaceOnOutput
 * and BoundsInLayout shift between layout and output coordinates around PlaceOnLayer and
 * BoundsOnOutput, which do the arithmetic for a single output. PixelRuleOf reads the same layered
 * attributes for the drawing side. The functions keep no state, so the results depend on the
 * arguments alone.
 */
#include "window/LayerPlacement.h"

#include "window/StyleWords.h"

#include <algorithm>

namespace brennix {

namespace {

bool Layered(const OverlayStyle& style) {
    return (style.exStyle & WS_EX_LAYERED) != 0;
}

bool ClickThrough(const OverlayStyle& style) {
    return (style.exStyle & WS_EX_TRANSPARENT) != 0;
}

// The colour key counts only together with WS_EX_LAYERED; a leftover flag on a plain window is
// ignored, as in PixelRuleOf.
bool Keyed(const OverlayStyle& style) {
    return Layered(style) && (style.layered.flags & LWA_COLORKEY) != 0;
}

} // namespace

LayerPlacement PlaceOnLayer(const OverlayStyle& style, const WindowBounds& bounds,
                            ScreenSize output, bool onDemandOffered) {
    LayerPlacement placement;
    placement.layer = style.topmost ? LayerBand::Overlay : LayerBand::Top;
    // Clamped before the centre and the margins are computed, so these agree with the size the
    // surface really gets.
    placement.width = std::max(bounds.width, 1);
    placement.height = std::max(bounds.height, 1);
    // Nearest corner by the centre; a centre exactly in the middle counts to the top left.
    const bool left = 2 * bounds.left + placement.width <= output.width;
    const bool top = 2 * bounds.top + placement.height <= output.height;
    placement.anchor = (left ? kAnchorLeft : kAnchorRight) | (top ? kAnchorTop : kAnchorBottom);
    if (left) {
        placement.margins.left = bounds.left;
    } else {
        // On a 1920 wide output, a window at 1728 of width 160 has 2 * 1728 + 160 = 3616, so it
        // goes right with margin 1920 - 1728 - 160 = 32.
        placement.margins.right = output.width - bounds.left - placement.width;
    }
    if (top) {
        placement.margins.top = bounds.top;
    } else {
        placement.margins.bottom = output.height - bounds.top - placement.height;
    }
    // Click-through is tested first and wins over a colour key.
    if (ClickThrough(style)) {
        placement.input = InputArea::None;
    } else if (Keyed(style)) {
        placement.input = InputArea::DrawnPixels;
    }
    // A click-through surface never takes the keyboard: the click that would focus it goes
    // below. Exclusive focus would take every key of the desktop, so without on-demand focus
    // the keys reach the monitor through the tray menu and the options window instead.
    placement.keyboard =
        onDemandOffered && !ClickThrough(style) ? KeyboardFocus::OnDemand : KeyboardFocus::None;
    return placement;
}

WindowBounds BoundsOnOutput(const LayerPlacement& placement, ScreenSize output) {
    WindowBounds bounds{0, 0, placement.width, placement.height};
    // Undoes PlaceOnLayer for the given size: with a right margin of 32 and width 160, an output
    // grown to 2560 puts the window at 2368.
    bounds.left = (placement.anchor & kAnchorRight) != 0
                      ? output.width - placement.margins.right - placement.width
                      : placement.margins.left;
    bounds.top = (placement.anchor & kAnchorBottom) != 0
                     ? output.height - placement.margins.bottom - placement.height
                     : placement.margins.top;
    return bounds;
}

LayerPlacement PlaceOnOutput(const OverlayStyle& style, const WindowBounds& bounds,
                             const MonitorArea& output, bool onDemandOffered) {
    const WindowBounds local{bounds.left - output.left, bounds.top - output.top, bounds.width,
                             bounds.height};
    return PlaceOnLayer(style, local, ScreenSize{output.width, output.height}, onDemandOffered);
}

WindowBounds BoundsInLayout(const LayerPlacement& placement, const MonitorArea& output) {
    WindowBounds bounds = BoundsOnOutput(placement, ScreenSize{output.width, output.height});
    bounds.left += output.left;
    bounds.top += output.top;
    return bounds;
}

ScreenSize LogicalSizeOfMode(ScreenSize mode, int transform, int scale) {
    // The odd transforms are the quarter turns: a 3840 x 2160 mode with transform 1 and scale 2
    // gives 1080 x 1920.
    const bool turned = (transform & 1) != 0;
    const int width = turned ? mode.height : mode.width;
    const int height = turned ? mode.width : mode.height;
    // A scale of zero or less counts as 1, which also keeps the divisions below defined.
    scale = std::max(scale, 1);
    return {width / scale, height / scale};
}

OverlayPixelRule PixelRuleOf(const OverlayStyle& style) {
    OverlayPixelRule rule;
    if (!Layered(style)) {
        return rule; // a plain window: opaque, nothing keyed
    }
    rule.keyed = (style.layered.flags & LWA_COLORKEY) != 0;
    rule.colorKey = style.layered.colorKey;
    // Without LWA_ALPHA the stored alpha is ignored and the rule stays at 255, opaque.
    if ((style.layered.flags & LWA_ALPHA) != 0) {
        rule.alpha = style.layered.alpha;
    }
    return rule;
}

} // namespace brennix
