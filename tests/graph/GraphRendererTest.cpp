/*
 * Runs whole frames through TGraphRenderer and checks how they end, which stages draw and when the
 * tray picture is renewed. The Frame fixture owns the settings, state, ring and pictures, and its
 * Draw builds the shaded palettes before it calls DrawGraph on the same state. That state lives on
 * between frames, so the tray toggle and the maxima can be followed from one Draw to the next.
 * Single stages have their own tests; here it is their order and their gates that count.
 */
#include "graph/GraphRenderer.h"
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

constexpr TColor kBG = 0x303030;
constexpr TColor kFontColour = 0xFFFFFF;

// A renderer with its state, the settings and a 160 × 67 picture in a synthetic font.
struct Frame {
    TSettingsFields s;
    TGraphState g;
    TGraphRenderer renderer;
    // Declared before the picture, whose initialiser takes its address.
    DotFont font;
    Picture p{160, 67, &font};
    TPixelImage tray{32, 32};
    TIfObj obj;
    TFrameInput in;

    Frame() {
        s.ColBG = kBG;
        s.ColFont = kFontColour;
        tray.Fill(0xFFFF0000u);
        // Points into this same object. Picture cannot be copied, so Frame can't be either, and
        // the pointer never ends up aimed at another Frame's adapter.
        in.CurrentIfObj = &obj;
        in.HistoryWidth = 1920;
        in.ScreenHeight = 1080;
    }
    void Samples(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& samples) {
        // Assigned in place, so CurrentIfObj stays valid. The samples fill slots 1 upwards, which
        // makes their count the index of the newest slot.
        obj = History(samples, 1920);
        in.SpeedCounter = static_cast<int>(samples.size());
    }
    TFrameResult Draw() {
        // Wipes the last frame first, so that a pixel left over from it cannot pass for one drawn
        // now.
        p.image.Fill(ToPixel(kUntouched));
        renderer.MakeShadedPalettes(s, g, in, p.canvas);
        return renderer.DrawGraph(s, g, in, p.canvas, tray);
    }
    // Looks at one corner only, so it relies on the tray drawing to give that pixel a value other
    // than the fill.
    bool TrayTouched() const { return tray.Pixel(0, 0) != 0xFFFF0000u; }
};

} // namespace

TEST(DrawGraph, IsRefusedWhilePalettesAreRebuilt) {
    Frame f;
    f.Samples({{5, 5}});
    f.g.updating = true;
    // Calls DrawGraph directly, because Draw would run MakeShadedPalettes first and refill the
    // picture.
    const TFrameResult r = f.renderer.DrawGraph(f.s, f.g, f.in, f.p.canvas, f.tray);
    EXPECT_EQ(r.end, TFrameEnd::Refused);
    EXPECT_TRUE(f.g.TrayToggle) << "not even the toggle flips";
    EXPECT_EQ(f.p.Count(kUntouched), 160 * 67);
}

TEST(DrawGraph, RedrawsTheTrayEverySecondFrameOnceSamplesExist) {
    Frame f;
    std::vector<bool> updates;
    for (int i = 0; i < 2; ++i) {
        updates.push_back(f.Draw().trayUpdated); // no samples yet
    }
    f.Samples({{1536, 0}});
    // The toggle starts out true and stands there again after the two empty frames. The first
    // frame with samples flips it to false and skips the tray, the second flips it back and
    // redraws, and so on in turn.
    for (int i = 0; i < 4; ++i) {
        updates.push_back(f.Draw().trayUpdated);
    }
    EXPECT_EQ(updates, std::vector<bool>({false, false, false, true, false, true}));
    // Only the last 28 characters are compared, two lines of 14 with their line breaks, so the
    // text before them is left open. 1536 bytes / 1024 is the 1.5 shown.
    EXPECT_EQ(f.g.TrayTip.substr(f.g.TrayTip.size() - 28), "\r\nDL: 1.5 kB/s\r\nUL: 0.0 kB/s");
    EXPECT_TRUE(f.TrayTouched());
}

TEST(DrawGraph, FirstFrameShowsTheStartupMessageInAFrame) {
    Frame f;
    f.s.bSeparate = false; // no label fit before the frame: the canvas font stays at size 8
    f.s.ShadowMode = 1;
    f.s.ColShadow = 0x000001;
    const TFrameResult r = f.Draw();
    EXPECT_EQ(r.end, TFrameEnd::Complete);
    EXPECT_FALSE(r.trayUpdated);
    EXPECT_FALSE(f.TrayTouched());
    // Outline of the bitmap in the font colour.
    for (int x = 0; x < 160; ++x) {
        EXPECT_TRUE(f.p.Is(x, 0, kFontColour) && f.p.Is(x, 66, kFontColour)) << x;
    }
    for (int y = 0; y < 67; ++y) {
        EXPECT_TRUE(f.p.Is(0, y, kFontColour) && f.p.Is(159, y, kFontColour)) << y;
    }
    // "...Brennix starting..." is 22 characters of 4 pixels at size 8, 10 rows high:
    // centred at (80 − 44, 33 − 5). Its own cell hides the outline inside it.
    EXPECT_TRUE(f.p.Is(36, 28, kFontColour));
    EXPECT_TRUE(f.p.Is(36 + 21 * 4, 28, kFontColour));
    EXPECT_TRUE(f.p.Is(34, 28, 0x000001)) << "outline left of the cell";
    int shadowInCell = 0;
    for (int y = 28; y < 38; ++y) {
        for (int x = 36; x < 36 + 88; ++x) {
            shadowInCell += f.p.Is(x, y, 0x000001) ? 1 : 0;
        }
    }
    EXPECT_EQ(shadowInCell, 0);
    EXPECT_EQ(f.p.Count(kUntouched), 0) << "the background covers everything";
    // The three counts add up to all 10720 pixels, so no fourth colour is in the picture.
    EXPECT_EQ(f.p.Count(kBG) + f.p.Count(kFontColour) + f.p.Count(0x000001), 160 * 67);
}

TEST(DrawGraph, EndsEarlyWithoutSourceOrWhenHidden) {
    Frame f;
    f.Samples({{100, 50}, {300, 20}});
    f.in.CurrentIfObj = nullptr;
    EXPECT_EQ(f.Draw().end, TFrameEnd::NoSource);
    EXPECT_EQ(f.p.Count(kBG), 160 * 67);

    Frame h;
    h.Samples({{100, 50}, {300, 20}});
    h.in.Visible = false;
    // The frame flips this to true, and true is the value at which the tray is redrawn. A hidden
    // window thus still gets its tray picture and its maxima, and only the later drawing stages
    // are left out.
    h.g.TrayToggle = false;
    const TFrameResult r = h.Draw();
    EXPECT_EQ(r.end, TFrameEnd::Hidden);
    EXPECT_TRUE(r.trayUpdated);
    EXPECT_EQ(h.g.MaxDL, 300);
    EXPECT_EQ(h.g.MaxUL, 300) << "single mode: one scale";
    EXPECT_EQ(h.p.Count(kBG), 160 * 67) << "only the background";
}

TEST(DrawGraph, GatesTheStages) {
    struct Case {
        const char* what;
        // Three samples equal avg_value and the fourth exceeds it, which is what lets the average
        // lines in.
        int samples;
        int height;
        bool separate;
        int fontState;
        bool averageLine; // ColDLAvg pixels left of the meter
        bool body;        // ColDL pixels
        bool labels;      // ColFont pixels of value texts
    };
    const Case cases[] = {
        {"SC = avg_value: no average lines", 3, 67, false, 0, false, true, false},
        {"SC > avg_value: average lines", 4, 67, false, 0, true, true, false},
        {"labels on", 4, 67, true, 1, true, true, true},
        {"lower than the label band: only labels", 4, 10, true, 1, false, false, true},
    };
    for (const Case& c : cases) {
        Frame f;
        CodeFont font; // 12 rows, so labels of a 10-row bitmap still show
        f.p.image = TPixelImage(160, c.height);
        f.p.canvas.SetImage(&f.p.image);
        // At 12 rows the label band is higher than the 10-row bitmap of the last case: 10 − 12 + 1
        // is below zero, so the graph height is 0 and neither body nor average lines have room.
        f.p.canvas.SetFontSource(&font);
        f.s.bSeparate = c.separate;
        f.s.iFontState = c.fontState;
        f.s.bValuesInColor = false;
        f.s.ShadowMode = 0;
        f.s.ColDLAvg = 0x00EE00;
        f.s.ColSeparate = 0x010101;
        // The download is a hundred times the upload, so plenty of plain download pixels remain
        // above the combined part.
        f.Samples(std::vector<std::pair<std::uint64_t, std::uint64_t>>(
            static_cast<std::size_t>(c.samples), {1000, 10}));
        EXPECT_EQ(f.Draw().end, TFrameEnd::Complete) << c.what;
        EXPECT_EQ(f.p.Count(0x00EE00) > 0, c.averageLine) << c.what;
        EXPECT_EQ(f.p.Count(f.s.ColDL) > 0, c.body) << c.what;
        EXPECT_EQ(f.p.Count(kFontColour) > 0, c.labels) << c.what;
    }
}

TEST(DrawGraph, PutsTheValueBandBelowTheGraph) {
    Frame f;
    f.s.bSeparate = true;
    f.s.iFontState = 2;
    f.s.ColSeparate = 0x010101;
    f.s.FontSize = 12; // DotFont: 14 rows, so N = 67 − 14 + 1 = 54
    f.Samples({{0, 0}});
    f.Draw();
    EXPECT_EQ(f.renderer.LastFrame().N, 54);
    EXPECT_EQ(f.renderer.LastFrame().LabelFontSize, 12);
    EXPECT_TRUE(f.p.Is(3, 53, f.s.ColComb) || f.p.Is(3, 53, kBG));
    // The band covers the last 13 rows, 54 to 66, directly under the graph's last row 53.
    for (int y = 54; y < 67; ++y) {
        EXPECT_TRUE(f.p.Is(1, y, 0x010101)) << y;
    }
    EXPECT_TRUE(f.p.Is(159, 52, kBG));
}

TEST(DrawGraph, DrawsAFullHistoryWithoutWritingOutsideAnyPicture) {
    // Every option at once over a wrapped ring, in all modes; the sanitizers watch.
    for (int mode : {0, 1, 2}) {
        for (int fancy : {0, 1, 2}) {
            Frame f;
            f.s.drawmode = mode;
            f.s.iFancyState = fancy;
            f.s.LevelWidth = 7;
            f.s.PixelWidth = 2;
            f.s.bGridunits = true;
            f.s.gridunit = 1;
            f.s.iBorderLines = 2;
            f.s.bAverage = true;
            f.s.bScaleEqually = false;
            std::vector<std::pair<std::uint64_t, std::uint64_t>> ring;
            // These fill slots 1 to 1921. The last lies one past the ring's slot 1920 but still
            // within the 1930 entries that History allots. The rates are computed, not random, so
            // each run draws the same picture.
            for (int i = 0; i < 1921; ++i) {
                ring.emplace_back((i * 7919u) % 100000u, (i * 104729u) % 30000u);
            }
            f.obj = History(ring, 1920);
            f.obj.SArr[0] = {4000000000000ull, 1}; // a huge rate at the window's edge
            // Set by hand, since Samples would make it 1921. From slot 17 the walk passes slot 0
            // and goes on at 1920, so the huge rate is read and the other downloads shrink to
            // almost nothing beside it.
            f.in.SpeedCounter = 17;
            f.in.HistoryWrapped = true;
            f.g.TrayToggle = false;
            const TFrameResult r = f.Draw();
            EXPECT_EQ(r.end, TFrameEnd::Complete);
            EXPECT_TRUE(r.trayUpdated);
            EXPECT_EQ(f.p.Count(kUntouched), 0);
        }
    }
}

TEST(MakeShadedPalettes, SizesThePalettesToTheSectionHeight) {
    // The length is the section height plus one: 67 + 1 = 68 for single mode and 67 / 2 + 1 = 34
    // for twin. With the band the graph has 67 − 14 + 1 = 54 rows, which gives 55 and 28. For the
    // 10-row bitmap the graph height is 0 and the palettes stay empty.
    struct Case {
        const char* what;
        int height;
        int drawmode;
        bool separate;
        std::size_t length; // 0: left as they were (empty)
    };
    // DotFont at FontSize 12: 14 rows of text, so the band takes 14 − 1 rows.
    const Case cases[] = {
        {"single, no band", 67, 1, false, 68},
        {"twin, no band", 67, 0, false, 34},
        {"single with band", 67, 1, true, 55},
        {"twin with band", 67, 2, true, 28},
        {"lower than the band: unchanged", 10, 1, true, 0},
    };
    for (const Case& c : cases) {
        Frame f;
        f.p.image = TPixelImage(160, c.height);
        f.p.canvas.SetImage(&f.p.image);
        f.s.drawmode = c.drawmode;
        f.s.bSeparate = c.separate;
        f.s.iFontState = 1;
        f.s.FontSize = 12;
        f.s.iFancyState = 1;
        f.Samples({{1843, 512}});
        f.renderer.MakeShadedPalettes(f.s, f.g, f.in, f.p.canvas);
        // Must hold in the unchanged case too, because DrawGraph refuses to draw while the flag is
        // set.
        EXPECT_FALSE(f.g.updating) << c.what;
        EXPECT_EQ(f.g.PalDL.size(), c.length) << c.what;
        EXPECT_EQ(f.g.PalUL.size(), c.length) << c.what;
        EXPECT_EQ(f.g.PalComb.size(), c.length) << c.what;
    }
}
