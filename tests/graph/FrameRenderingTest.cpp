/*
 * Renders four combinations of settings with real Qt fonts and saves the graph and tray images as
 * PNG files for viewing. The only check is that each frame runs to completion, so a changed look
 * does not fail the test. Each case gets fresh settings, state and renderer, and builds its
 * palettes before drawing.
 */
#include "GraphTestSupport.h"
#include "graph/GraphRenderer.h"
#include "graph/QtFontSource.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

// Writes a frame where a person can look at it: artifacts/ at the top of the tree.
void Keep(const QImage& image, const char* name) {
    const QString dir = qEnvironmentVariable("BRENNIX_TEST_DATA") + "/../artifacts/frames";
    QDir().mkpath(dir);
    // Scaling uses Qt's default fast mode, which repeats pixels without smoothing, so 160 × 67
    // becomes 640 × 268 with sharp edges.
    image.scaled(image.size() * 4).save(dir + "/" + name + ".png");
}

// Download swings between 10,000 and 110,000 and upload between 5,000 and 35,000. Neither goes
// below zero, which the conversion to unsigned needs.
TIfObj Waves(int count, int ringWidth) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> samples;
    for (int i = 0; i < count; ++i) {
        samples.emplace_back(static_cast<std::uint64_t>(60000 + 50000 * std::sin(i / 7.0)),
                             static_cast<std::uint64_t>(20000 + 15000 * std::cos(i / 5.0)));
    }
    return History(samples, ringWidth);
}

} // namespace

TEST(FrameLook, RendersSyntheticHistoriesToPng) {
    struct Case {
        const char* name;
        int w, h, drawmode, fancy, level, border;
        bool grid, separate, filled;
    };
    const Case cases[] = {
        {"defaults", 160, 67, 1, 0, 0, 0, false, true, true},
        {"single_shaded_meter_grid", 320, 120, 1, 1, 12, 1, true, true, true},
        {"twin_flat_lines", 320, 120, 0, 0, 12, 1, true, false, false},
        {"twin2_shaded", 320, 120, 2, 1, 12, 2, true, false, true},
    };
    TQtFontSource fonts;
    for (const Case& c : cases) {
        TSettingsFields s;
        s.drawmode = c.drawmode;
        s.iFancyState = c.fancy;
        s.LevelWidth = c.level;
        s.iBorderLines = c.border;
        s.bGridunits = c.grid;
        s.bSeparate = c.separate;
        s.bFilledGraph = c.filled;
        s.bScaleEqually = false;
        TIfObj obj = Waves(400, 1920);
        QImage display(c.w, c.h, QImage::Format_RGB32);
        TCanvas canvas(&display, &fonts);
        QImage tray(32, 32, QImage::Format_RGB32);
        TGraphState g;
        TGraphRenderer renderer;
        // The counter of 400 and the ring width of 1920 must match the arguments given to Waves;
        // the ring has not wrapped, since 400 is below 1920.
        const TFrameInput in{&obj, 400, false, 1920, 1080, true};
        renderer.MakeShadedPalettes(s, g, in, canvas);
        g.TrayToggle = false;
        const TFrameResult r = renderer.DrawGraph(s, g, in, canvas, tray);
        EXPECT_EQ(r.end, TFrameEnd::Complete);
        Keep(display, c.name);
        // The joined name is a temporary that lives until the call returns, so its pointer stays
        // valid inside Keep.
        Keep(tray, (std::string(c.name) + "_tray").c_str());
    }
}
