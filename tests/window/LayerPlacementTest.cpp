/*
 * Checks how plain window bounds and window styles are turned into a layer surface's anchor,
 * margins, layer, input area and keyboard focus, and into a rule for drawing its pixels.
 * PlaceOnLayer works on a single output and PlaceOnOutput on one output of a larger layout.
 * BoundsOnOutput and BoundsInLayout are their inverses, and the tests run placements back through
 * them because the bounds, not the margins, are what gets stored.
 */
#include "window/LayerPlacement.h"

#include "window/StyleWords.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

constexpr ScreenSize kOutput{1920, 1080};

// The style word is 0, so the window is neither layered nor click-through, and the tests of
// placement depend on the bounds alone.
OverlayStyle Plain() {
    return {0, {0x102030, 255, LWA_ALPHA}, false};
}

} // namespace

TEST(PlaceOnLayer, AnchorsToTheNearestCornerWithMarginsThatKeepTheBounds) {
    struct Case {
        const char* name;
        WindowBounds bounds;
        std::uint32_t anchor;
        LayerMargins margins;
    };
    // Margins run top, right, bottom, left, and the two on sides without an anchor are 0. The
    // default place gives 1920 - 1728 - 160 = 32 on the right and 1080 - 980 - 68 = 32 at the
    // bottom. The centre picks the corner: 860 + 100 = 960 is exactly half of 1920 and stays left,
    // while 861 goes right with a margin of 1920 - 861 - 200 = 859.
    const Case cases[] = {
        {"top left", {40, 30, 200, 100}, kAnchorTop | kAnchorLeft, {30, 0, 0, 40}},
        {"top right", {1700, 30, 200, 100}, kAnchorTop | kAnchorRight, {30, 20, 0, 0}},
        {"bottom left", {10, 900, 200, 100}, kAnchorBottom | kAnchorLeft, {0, 0, 80, 10}},
        {"bottom right (the default place)",
         {1728, 980, 160, 68},
         kAnchorBottom | kAnchorRight,
         {0, 32, 32, 0}},
        {"centre exactly in the middle counts to the top left",
         {860, 490, 200, 100},
         kAnchorTop | kAnchorLeft,
         {490, 0, 0, 860}},
        {"one pixel past the middle goes right and down",
         {861, 491, 200, 100},
         kAnchorBottom | kAnchorRight,
         {0, 859, 489, 0}},
        {"partly off the top left edge: negative margins",
         {-4, -4, 200, 100},
         kAnchorTop | kAnchorLeft,
         {-4, 0, 0, -4}},
        {"partly off the bottom right edge",
         {1800, 1000, 200, 100},
         kAnchorBottom | kAnchorRight,
         {0, -80, -20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LayerPlacement placement = PlaceOnLayer(Plain(), c.bounds, kOutput, true);
        EXPECT_EQ(placement.anchor, c.anchor);
        EXPECT_EQ(placement.margins, c.margins);
        EXPECT_EQ(placement.width, c.bounds.width);
        EXPECT_EQ(placement.height, c.bounds.height);
        // The inverse gives the stored bounds back, so a drag stores plain coordinates.
        EXPECT_EQ(BoundsOnOutput(placement, kOutput), c.bounds);
    }
}

TEST(PlaceOnLayer, KeepsTheDistanceToItsCornerWhenTheOutputChanges) {
    const LayerPlacement placement = PlaceOnLayer(Plain(), {1728, 980, 160, 68}, kOutput, true);
    // Both margins of 32 are kept, so the window lands at 2560 - 160 - 32 = 2368 and 1440 - 68 -
    // 32 = 1340.
    EXPECT_EQ(BoundsOnOutput(placement, {2560, 1440}), (WindowBounds{2368, 1340, 160, 68}));
}

TEST(PlaceOnLayer, GivesAnEmptySurfaceOnePixel) {
    // Both a zero and a negative size become 1, each side on its own.
    const LayerPlacement placement = PlaceOnLayer(Plain(), {5, 5, 0, -3}, kOutput, true);
    EXPECT_EQ(placement.width, 1);
    EXPECT_EQ(placement.height, 1);
}

TEST(PlaceOnLayer, MapsTheWindowStateOntoLayerInputAndKeyboard) {
    const std::uint32_t layered = WS_EX_LAYERED;
    const std::uint32_t through = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    const std::uint32_t keyFlags = LWA_COLORKEY | LWA_ALPHA;
    struct Case {
        const char* name;
        OverlayStyle style;
        bool onDemandOffered;
        LayerBand layer;
        InputArea input;
        KeyboardFocus keyboard;
    };
    // The three results come from separate inputs. The last style field picks the layer, the
    // transparent bit takes away input and keyboard together, and the colour key narrows input to
    // drawn pixels only when the layered bit is set as well. Click-through is decided before the
    // key, so a window with both takes no input at all.
    const Case cases[] = {
        {"plain window",
         {0, {0, 255, LWA_ALPHA}, false},
         true,
         LayerBand::Top,
         InputArea::Whole,
         KeyboardFocus::OnDemand},
        {"always on top: above fullscreen windows",
         {0, {0, 255, LWA_ALPHA}, true},
         true,
         LayerBand::Overlay,
         InputArea::Whole,
         KeyboardFocus::OnDemand},
        {"click-through: no input at all, never the keyboard",
         {through, {0, 255, LWA_ALPHA}, true},
         true,
         LayerBand::Overlay,
         InputArea::None,
         KeyboardFocus::None},
        {"background keyed out: input only on drawn pixels",
         {layered, {0, 255, keyFlags}, false},
         true,
         LayerBand::Top,
         InputArea::DrawnPixels,
         KeyboardFocus::OnDemand},
        {"keyed and click-through: click-through wins",
         {through, {0, 255, keyFlags}, false},
         true,
         LayerBand::Top,
         InputArea::None,
         KeyboardFocus::None},
        {"key flag without the layered bit keys nothing",
         {0, {0, 255, keyFlags}, false},
         true,
         LayerBand::Top,
         InputArea::Whole,
         KeyboardFocus::OnDemand},
        {"transparent only: whole surface takes clicks",
         {layered, {0, 127, LWA_ALPHA}, false},
         true,
         LayerBand::Top,
         InputArea::Whole,
         KeyboardFocus::OnDemand},
        {"no on-demand focus offered: no keyboard rather than all of it",
         {0, {0, 255, LWA_ALPHA}, false},
         false,
         LayerBand::Top,
         InputArea::Whole,
         KeyboardFocus::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LayerPlacement placement =
            PlaceOnLayer(c.style, {10, 10, 100, 50}, kOutput, c.onDemandOffered);
        EXPECT_EQ(placement.layer, c.layer);
        EXPECT_EQ(placement.input, c.input);
        EXPECT_EQ(placement.keyboard, c.keyboard);
    }
}

// Each attribute needs its own flag on top of the layered bit. An alpha of 10 without LWA_ALPHA
// therefore draws at 255, and a window that isn't layered draws opaque and unkeyed even with both
// flags set.
TEST(PixelRuleOf, TakesAlphaAndKeyOnlyFromALayeredWindow) {
    struct Case {
        const char* name;
        OverlayStyle style;
        OverlayPixelRule rule;
    };
    const Case cases[] = {
        {"not layered: opaque whatever the attributes say",
         {0, {0x112233, 127, LWA_COLORKEY | LWA_ALPHA}, false},
         {false, 0, 255}},
        {"alpha", {WS_EX_LAYERED, {0x112233, 127, LWA_ALPHA}, false}, {false, 0, 127}},
        {"key and alpha",
         {WS_EX_LAYERED, {0x112233, 204, LWA_COLORKEY | LWA_ALPHA}, false},
         {true, 0x112233, 204}},
        {"key without the alpha flag stays opaque",
         {WS_EX_LAYERED, {0x112233, 10, LWA_COLORKEY}, false},
         {true, 0x112233, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OverlayPixelRule rule = PixelRuleOf(c.style);
        EXPECT_EQ(rule.keyed, c.rule.keyed);
        // The key colour has no meaning without keying, so it is compared only where the rule is
        // keyed.
        if (c.rule.keyed) {
            EXPECT_EQ(rule.colorKey, c.rule.colorKey);
        }
        EXPECT_EQ(rule.alpha, c.rule.alpha);
    }
}

TEST(LayerPlacement, OnOneOutputOfALayoutTheMarginsCountFromThatOutput) {
    const OverlayStyle style{};
    const MonitorArea second{1280, 0, 1280, 720};
    // The left margin is 1602 - 1280 = 322, counted from the output's own edge. The corner is
    // chosen within the output too: the window's centre at 1682 lies left of the output's middle
    // at 1920.
    const LayerPlacement placement = PlaceOnOutput(style, {1602, 288, 160, 67}, second, false);
    EXPECT_EQ(placement.anchor, kAnchorTop | kAnchorLeft);
    EXPECT_EQ(placement.margins, (LayerMargins{288, 0, 0, 322}));
    EXPECT_EQ(BoundsInLayout(placement, second), (WindowBounds{1602, 288, 160, 67}));
}

TEST(LayerPlacement, LogicalSizeOfAModeTurnsAndScales) {
    struct Case {
        const char* name;
        ScreenSize mode;
        int transform;
        int scale;
        ScreenSize logical;
    };
    // The odd transforms, 1 and 7 here, are quarter turns and swap width and height, while half a
    // turn keeps them. The scale divides both sides, 2560 / 2 = 1280 and 1440 / 2 = 720, and a
    // scale of 0 has to count as 1 to avoid a division by zero.
    const Case cases[] = {
        {"as it is", {1280, 720}, 0, 1, {1280, 720}},
        {"scale 2", {2560, 1440}, 0, 2, {1280, 720}},
        {"a quarter turn", {1280, 720}, 1, 1, {720, 1280}},
        {"half a turn", {1280, 720}, 2, 1, {1280, 720}},
        {"three quarters, flipped", {1280, 720}, 7, 1, {720, 1280}},
        {"no scale told", {1280, 720}, 0, 0, {1280, 720}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogicalSizeOfMode(c.mode, c.transform, c.scale), c.logical);
    }
}
