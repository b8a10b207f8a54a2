// Whole frames in the four typical looks, drawn with the system's glyphs: where each part
// of the picture lands and in which colours.
#include "graph/FrameValues.h"
#include "graph/GlyphCache.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphTestSupport.h"
#include "graph/Shading.h"
#include "graph/frame/SystemGlyphs.h"

#include <gtest/gtest.h>
#include <set>

using namespace brennix;
using namespace brennix::test;

namespace {

// Every role its own colour, so each pixel tells who drew it.
constexpr TColor kBG = 0x202020;
constexpr TColor kDL = 0x00A000;
constexpr TColor kUL = 0xA00000;
constexpr TColor kComb = 0x00A0A0;
constexpr TColor kDLAvg = 0x40FF40;
constexpr TColor kULAvg = 0xFF4040;
constexpr TColor kSeparate = 0x300030;
constexpr TColor kFont = 0xF0F0F0;
constexpr TColor kShadow = 0x010101;

// 100 samples of a steady 1000 bytes/s down and 400 up after one of twice as much, in a ring
// far wider than the window: the history covers the right 100 columns of the body and every
// steady column reaches half of the download section; the rest of the body is empty.
constexpr int kSamples = 100;
constexpr std::uint64_t kDown = 1000;
constexpr std::uint64_t kUp = 400;

struct Look {
    const char* name;
    int w, h, drawmode, fancy, level, border;
    bool grid, separate, filled;
};

struct Drawn {
    TPixelImage display;
    TPixelImage tray{32, 32};
    TGraphState g;
    TFrame f;
};

void Draw(const Look& c, Drawn& out) {
    static TGlyphCache fonts(SystemGlyphs());
    TSettingsFields s;
    s.drawmode = c.drawmode;
    s.iFancyState = c.fancy;
    s.LevelWidth = c.level;
    s.iBorderLines = c.border;
    s.bGridunits = c.grid;
    s.bSeparate = c.separate;
    s.bFilledGraph = c.filled;
    s.bScaleEqually = false;
    s.bValuesInColor = false;
    s.ColBG = kBG;
    s.ColDL = kDL;
    s.ColUL = kUL;
    s.ColComb = kComb;
    s.ColDLAvg = kDLAvg;
    s.ColULAvg = kULAvg;
    s.ColSeparate = kSeparate;
    s.ColFont = kFont;
    s.ColShadow = kShadow;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> samples(kSamples, {kDown, kUp});
    samples.front() = {2 * kDown, 2 * kUp};
    const TIfObj obj = History(samples, 1920);
    out.display = TPixelImage(c.w, c.h);
    TCanvas canvas(&out.display, &fonts);
    TGraphRenderer renderer;
    const TFrameInput in{&obj, kSamples, false, 1920, 1080, true};
    renderer.MakeShadedPalettes(s, out.g, in, canvas);
    out.g.TrayToggle = false;
    const TFrameResult r = renderer.DrawGraph(s, out.g, in, canvas, out.tray);
    EXPECT_EQ(r.end, TFrameEnd::Complete) << c.name;
    EXPECT_TRUE(r.trayUpdated) << c.name;
    out.f = renderer.LastFrame();
}

// The colours the graph body, the average lines and the meter may use, less those the
// border lines share with the palettes (black, and the separator's half-dark colours).
std::set<TPixel> GraphColours(const TGraphState& g, const TFrame& f) {
    std::set<TPixel> colours = {ToPixel(kDLAvg), ToPixel(kULAvg)};
    if (f.Shaded) {
        for (const TPalette* palette : {&g.PalDL, &g.PalUL, &g.PalComb}) {
            for (std::size_t i = 0; i + 1 < palette->size(); ++i) {
                colours.insert(ToPixel((*palette)[i]));
            }
        }
        for (TColor border : {TColor{0}, Darker(kDL, f.O / 2, f.O), Darker(kUL, f.O / 2, f.O)}) {
            colours.erase(ToPixel(border));
        }
    } else {
        colours.insert({ToPixel(kDL), ToPixel(kUL), ToPixel(kComb)});
    }
    return colours;
}

// Rows of column x from `top` to `bottom` whose pixel is one of the colours.
int RowsIn(const TPixelImage& image, int x, int top, int bottom, const std::set<TPixel>& colours) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        n += colours.count(image.Pixel(x, y)) > 0 ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(FrameLook, PlacesBodyLinesAndMeterWhereTheHistoryIs) {
    const Look looks[] = {
        {"defaults", 160, 67, 1, 0, 0, 0, false, true, true},
        {"single shaded, meter, grid", 320, 120, 1, 1, 12, 1, true, true, true},
        {"twin, flat lines", 320, 120, 0, 0, 12, 1, true, false, false},
        {"twin 2, shaded", 320, 120, 2, 1, 12, 2, true, false, true},
    };
    for (const Look& c : looks) {
        Drawn d;
        Draw(c, d);
        const TFrame& f = d.f;
        const TPixelImage& p = d.display;
        const auto at = [&](int x, int y) { return p.Pixel(x, y); };
        ASSERT_EQ(f.Shaded, c.fancy != 0) << c.name;
        const int newest = f.W - c.level - 1;
        const int oldest = newest - kSamples + 1;
        const int middle = newest - kSamples / 2;
        const int O = f.O;
        const int N = f.N;
        // Steady heights: download half its section, upload 400 of 2000 on the common scale
        // of single-graph mode, half its section on its own scale in the twin modes.
        const int dn = ScaledHeight(kDown, 2 * kDown, O);
        const int un =
            c.drawmode == 1 ? ScaledHeight(kUp, 2 * kDown, O) : ScaledHeight(kUp, 2 * kUp, O);

        // Left of the oldest sample (whose unfilled upload line starts one column further
        // left) nothing of the graph is drawn, only background, grid, border and labels.
        const std::set<TPixel> graph = GraphColours(d.g, f);
        for (int x = 0; x < oldest - 1; ++x) {
            EXPECT_EQ(RowsIn(p, x, 0, N - 1, graph), 0) << c.name << " column " << x;
        }

        // The download average line lies on top of the steady download body; the upload
        // average line at the upload height of each layout.
        EXPECT_EQ(at(middle, O - dn), ToPixel(kDLAvg)) << c.name;
        const int ulAverage = c.drawmode == 2 ? O + un + 1 : N - un;
        EXPECT_EQ(at(middle, ulAverage), ToPixel(kULAvg)) << c.name;

        if (!c.filled) {
            // Lines only: background below the download line.
            EXPECT_EQ(RowsIn(p, middle, O - dn + 1, O - 1, {ToPixel(kBG)}), dn - 1) << c.name;
        } else if (!f.Shaded) {
            // Single graph: download above, the overlap with upload in the combined colour.
            EXPECT_EQ(RowsIn(p, middle, 0, N - 1, {ToPixel(kDL)}), dn - un - 1) << c.name;
            EXPECT_EQ(RowsIn(p, middle, 0, N - 1, {ToPixel(kComb)}), un - 1) << c.name;
            EXPECT_EQ(RowsIn(p, middle, 0, O - dn - 1, {ToPixel(kBG)}), O - dn) << c.name;
        } else {
            // Shaded: each row in its palette entry, no flat colour anywhere in the body.
            EXPECT_EQ(at(middle, O - dn + 1), ToPixel(d.g.PalDL[O - dn + 1])) << c.name;
            if (c.drawmode == 2) {
                EXPECT_EQ(at(middle, O + un), ToPixel(d.g.PalUL[un])) << c.name;
            }
            EXPECT_EQ(RowsIn(p, middle, 0, N - 1, {ToPixel(kDL), ToPixel(kUL), ToPixel(kComb)}), 0)
                << c.name;
        }

        // The level meter's ticks at the newest heights across the meter's columns (the
        // first one holds the separator).
        if (c.level > 0) {
            const int ulTick = c.drawmode == 2 ? O + un : (c.drawmode == 1 ? N - un : N - un + 2);
            for (int x = f.W - c.level + 1; x < f.W; ++x) {
                EXPECT_EQ(at(x, O - dn), ToPixel(kDLAvg)) << c.name << " column " << x;
                EXPECT_EQ(at(x, ulTick), ToPixel(kULAvg)) << c.name << " column " << x;
            }
        }

        // The value band below the graph.
        if (c.separate) {
            EXPECT_EQ(at(f.W - 1, N + 1), ToPixel(kSeparate)) << c.name;
        }

        // Tray: the newest samples as columns on the common scale, download over 16 rows,
        // the 6 rows of upload in the combined colour.
        EXPECT_EQ(d.tray.Pixel(31, 15), ToPixel(0)) << c.name;
        EXPECT_EQ(d.tray.Pixel(31, 16), ToPixel(kDLAvg)) << c.name;
        EXPECT_EQ(d.tray.Pixel(31, 25), ToPixel(kDLAvg)) << c.name;
        EXPECT_EQ(d.tray.Pixel(31, 26), ToPixel(kComb)) << c.name;
    }
}
