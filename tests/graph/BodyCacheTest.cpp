#include "GraphTestSupport.h"
#include "StageFixture.h"
#include "graph/GraphBody.h"
#include "graph/GraphRenderer.h"
#include "traffic/CounterMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace brennix;
using namespace brennix::test;

namespace {

// The body layouts: every draw mode, filled and lines, shaded and flat, averaged or not, and
// the sample widths 1, 2 and 5.
struct BodyLayout {
    int drawmode;
    bool filled;
    bool shaded;
    bool average;
    int pixelWidth;
};

std::vector<BodyLayout> BodyLayouts() {
    std::vector<BodyLayout> layouts;
    for (int drawmode : {0, 1, 2}) {
        for (bool filled : {true, false}) {
            for (bool shaded : {false, true}) {
                for (bool average : {false, true}) {
                    for (int pixelWidth : {1, 2, 5}) {
                        layouts.push_back({drawmode, filled, shaded, average, pixelWidth});
                    }
                }
            }
        }
    }
    return layouts;
}

std::string Describe(const BodyLayout& b) {
    std::ostringstream out;
    out << "drawmode " << b.drawmode << (b.filled ? " filled" : " lines")
        << (b.shaded ? " shaded" : " flat") << (b.average ? " averaged" : "") << " PW "
        << b.pixelWidth;
    return out.str();
}

// A rate pattern with a recurring ceiling (so the scale mostly holds), zeros, and whatever
// spikes a case adds.
TIfSpeed RateAt(int t, int seed) {
    if (t % 11 == 0) {
        return {0, 0};
    }
    if (t % 9 == 0) {
        return {1000, 700};
    }
    return {static_cast<std::uint64_t>((t * 7919 + seed * 31) % 900 + 1),
            static_cast<std::uint64_t>((t * 104729 + seed * 17) % 600 + 1)};
}

} // namespace

// Drawing the body a few columns at a time must give the pixels of the whole body in those
// columns and nothing outside them.
TEST(BodyColumns, EachColumnWindowHoldsExactlyTheWholeBodysPixels) {
    constexpr int W = 37;
    constexpr int H = 30;
    for (const BodyLayout& b : BodyLayouts()) {
        StageFixture fx(W, H);
        fx.Layout(H, b.drawmode);
        fx.s.bFilledGraph = b.filled;
        fx.s.bAverage = b.average;
        fx.s.PixelWidth = b.pixelWidth;
        fx.s.LevelWidth = 3;
        fx.s.iFancyState = b.shaded ? 1 : 0;
        fx.f.Shaded = b.shaded;
        MakeShadedPalettes(fx.pal, fx.s, fx.f.O);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> samples;
        for (int t = 1; t <= 60; ++t) {
            const TIfSpeed r = RateAt(t, 3);
            samples.emplace_back(r.DLSpeed * (t == 50 ? 40 : 1), r.ULSpeed);
        }
        fx.Samples(samples);
        fx.f.MaxDL = fx.f.MaxUL = 1000;
        Picture whole(W, H);
        fx.Run(whole, DrawGraphBody);
        for (int width = 1; width <= 3; ++width) {
            for (int left = -1; left < W; left += width) {
                const TColumns columns{left, left + width - 1};
                Picture part(W, H);
                fx.Run(part, [&](const TStage& stage) { DrawGraphBodyColumns(stage, columns); });
                for (int x = 0; x < W; ++x) {
                    const bool inside = x >= columns.left && x <= columns.right;
                    for (int y = 0; y < H; ++y) {
                        const TPixel expected = inside ? whole.At(x, y) : ToPixel(kUntouched);
                        ASSERT_EQ(part.At(x, y), expected)
                            << Describe(b) << ", columns " << columns.left << " … " << columns.right
                            << ", pixel " << x << ", " << y;
                    }
                }
            }
        }
    }
}

namespace {

constexpr int kRing = 30;

// The layers over the body, chosen per case so that together the cases meet every value
// with many body layouts.
struct Overlay {
    int levelWidth;
    bool separate;
    bool labels;
    bool grid;
    int borders;
    bool averages;
};

Overlay OverlayOf(int index) {
    int code = (index * 37) % 96; // 96 overlays; 37 is prime to 96, so cases spread over them
    const auto digit = [&](int base) {
        const int d = code % base;
        code /= base;
        return d;
    };
    Overlay o{};
    o.levelWidth = digit(2) == 1 ? 20 : 0;
    o.separate = digit(2) == 1;
    o.labels = digit(2) == 1;
    o.grid = digit(2) == 1;
    o.borders = digit(3);
    o.averages = digit(2) == 1;
    return o;
}

std::string Describe(const Overlay& o) {
    std::ostringstream out;
    out << "level " << o.levelWidth << (o.separate ? " band" : "") << (o.labels ? " labels" : "")
        << (o.grid ? " grid" : "") << " borders " << o.borders << (o.averages ? " averages" : "");
    return out.str();
}

// The monitor window's side of a run: the settings, two adapters whose rings the ticks
// fill, the picture, and a renderer that keeps its picture from frame to frame.
struct Monitor {
    TSettingsFields s;
    TGraphState g;
    TGraphRenderer renderer;
    DotFont font{0, 9};
    TPixelImage image;
    TCanvas canvas;
    TPixelImage tray{32, 32};
    TIfObj first;
    TIfObj second;
    TFrameInput in;
    int frames = 0;
    int scrolled = 0;
    int spikeAt = 45;

    Monitor(const BodyLayout& b, const Overlay& o) {
        s.drawmode = b.drawmode;
        s.bFilledGraph = b.filled;
        s.iFancyState = b.shaded ? 1 : 0;
        s.bAverage = b.average;
        s.PixelWidth = b.pixelWidth;
        s.LevelWidth = o.levelWidth;
        s.bSeparate = o.separate;
        s.iFontState = o.labels ? 1 : 0;
        s.FontSize = 8;
        s.bGridunits = o.grid;
        s.iBorderLines = o.borders;
        s.bDLAvg = s.bULAvg = o.averages;
        s.avg_value = 5;
        s.bScaleEqually = false;
        first.SArr.resize(kRing + 10);
        second.SArr.resize(kRing + 10);
        in.CurrentIfObj = &first;
        in.HistoryWidth = kRing;
        // Shading needs a window that is not both wide and tall next to ring and screen.
        in.ScreenHeight = 1000;
        canvas.SetFontSource(&font);
        Resize(90, 50);
    }

    void Palettes() { renderer.MakeShadedPalettes(s, g, in, canvas); }
    void Resize(int w, int h) {
        image.Resize(w, h);
        canvas.SetImage(&image);
        Palettes();
    }
    // One sample into both rings, as the sampling does it.
    void Tick(int t) {
        const auto slot = static_cast<std::size_t>(NextSlot(in.SpeedCounter, kRing));
        TIfSpeed r = RateAt(t, 1);
        if (t == spikeAt) {
            r.DLSpeed *= 50;
        }
        if (t == spikeAt + 3) {
            r.ULSpeed = 40000;
        }
        first.SArr[slot] = r;
        second.SArr[slot] = RateAt(t + 5, 2);
        AdvanceRing(in.SpeedCounter, in.HistoryWrapped, kRing);
    }
    // Lowers the largest download sample of the current adapter in place.
    void LowerSpike() {
        auto& samples = const_cast<TIfObj*>(in.CurrentIfObj)->SArr;
        auto top = std::max_element(samples.begin(), samples.end(),
                                    [](auto& a, auto& b) { return a.DLSpeed < b.DLSpeed; });
        top->DLSpeed /= 3;
    }

    // Halves the sample three slots before the newest, which is in view in every layout.
    void ChangeOlderSample() {
        THistory h = THistory::Of(in.CurrentIfObj, in.SpeedCounter, in.HistoryWrapped, kRing);
        const int slot = h.Prev(h.Prev(h.Prev(in.SpeedCounter)));
        const_cast<TIfObj*>(in.CurrentIfObj)->SArr[static_cast<std::size_t>(slot)].DLSpeed /= 2;
    }

    // One frame of the keeping renderer against a fresh renderer's frame of the same state,
    // started from the same pen, brush and font.
    ::testing::AssertionResult Frame() {
        const TCanvas before = canvas;
        TGraphState expectedState = g;
        TPixelImage expected(image.Width(), image.Height());
        expected.Fill(ToPixel(kUntouched));
        TCanvas reference = before;
        reference.SetImage(&expected);
        TPixelImage referenceTray{32, 32};
        TGraphRenderer fresh;
        fresh.DrawGraph(s, expectedState, in, reference, referenceTray);

        image.Fill(ToPixel(kUntouched));
        renderer.DrawGraph(s, g, in, canvas, tray);
        ++frames;
        scrolled += renderer.LastFrameScrolled() ? 1 : 0;

        if (!(image == expected)) {
            int differing = 0;
            int fx = -1;
            int fy = -1;
            for (int y = 0; y < image.Height(); ++y) {
                for (int x = 0; x < image.Width(); ++x) {
                    if (image.Pixel(x, y) != expected.Pixel(x, y)) {
                        if (differing++ == 0) {
                            fx = x;
                            fy = y;
                        }
                    }
                }
            }
            return ::testing::AssertionFailure()
                   << differing << " pixels differ, the first at " << fx << ", " << fy << " ("
                   << std::hex << image.Pixel(fx, fy) << " instead of " << expected.Pixel(fx, fy)
                   << std::dec << "), SpeedCounter " << in.SpeedCounter
                   << (renderer.LastFrameScrolled() ? ", moved picture" : ", full frame");
        }
        if (canvas.Pen.Color != reference.Pen.Color ||
            canvas.Brush.Color != reference.Brush.Color ||
            canvas.Brush.Style != reference.Brush.Style ||
            canvas.Font.Size != reference.Font.Size) {
            return ::testing::AssertionFailure() << "the canvas is left in another state";
        }
        return ::testing::AssertionSuccess();
    }
};

} // namespace

// Hundreds of ticks through the ring's wraps with a spike entering and leaving the view,
// hidden frames, a settings change, a spike lowered in place, resizes, a palette rebuild, a
// reset and an adapter switch: after every frame the picture equals a fresh full frame.
TEST(ScrollingFrame, EveryFrameEqualsAFreshFullFrame) {
    const std::vector<BodyLayout> layouts = BodyLayouts();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const BodyLayout& b = layouts[i];
        const Overlay o = OverlayOf(static_cast<int>(i));
        Monitor m(b, o);
        const std::string what = Describe(b) + ", " + Describe(o);
        ASSERT_TRUE(m.Frame()) << what << ", start-up frame";
        for (int t = 1; t <= 330; ++t) {
            m.in.Visible = t < 20 || t > 22;
            switch (t) {
            case 60: // colours from the options window, palettes rebuilt
                m.s.ColDL = 0x00A0F0;
                m.s.ColUL = 0xF0A000;
                m.Palettes();
                break;
            case 80: // the spike lowered in place, redrawn at once
                m.LowerSpike();
                ASSERT_TRUE(m.Frame()) << what << ", spike lowered at tick " << t;
                break;
            case 90: // a drawn sample changed between two frames, with no frame of its own
                m.ChangeOlderSample();
                break;
            case 100:
                m.s.bAverage = !m.s.bAverage;
                break;
            case 110: // a second frame without a new sample
                ASSERT_TRUE(m.Frame()) << what << ", repeated frame at tick " << t;
                break;
            case 140:
                m.Resize(40, 36);
                ASSERT_TRUE(m.Frame()) << what << ", resized at tick " << t;
                break;
            case 170: // the palettes rebuilt for the other shading, nothing else changed
                if (b.shaded) {
                    m.s.iFancyState = 2;
                }
                m.Palettes();
                break;
            case 180:
                m.s.ColComb = 0x4080C0;
                m.Palettes();
                break;
            case 200: // reset graph
                m.in.SpeedCounter = 0;
                m.in.HistoryWrapped = false;
                m.g.MaxDL = m.g.MaxUL = 0;
                ASSERT_TRUE(m.Frame()) << what << ", reset at tick " << t;
                m.spikeAt = 215;
                break;
            case 230:
                m.in.CurrentIfObj = &m.second;
                break;
            case 260:
                m.Resize(90, 50);
                break;
            case 290: // a larger label font changes the graph height
                m.s.FontSize = 11;
                m.Palettes();
                break;
            default:
                break;
            }
            m.Tick(t);
            ASSERT_TRUE(m.Frame()) << what << ", tick " << t;
        }
        // Without this the comparison would prove nothing about the moved picture.
        EXPECT_GT(m.scrolled, m.frames / 2)
            << what << ": " << m.scrolled << " of " << m.frames << " frames moved the picture";
    }
}
