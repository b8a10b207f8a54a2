#pragma once

#include "GraphTestSupport.h"
#include "graph/Frame.h"
#include "graph/FrameValues.h"
#include "graph/Palettes.h"

namespace brennix::test {

// One stage drawn into a fresh picture with frame values set by the test, so each case
// names its own heights and maxima.
struct StageFixture {
    TSettingsFields s;
    TFrame f;
    TPalettes pal;
    TIfObj obj;
    DotFont font;

    StageFixture(int W, int H) {
        f.W = W;
        f.H = H;
        f.N = H;
        f.O = H;
        f.MaxDL = f.MaxUL = f.MaxAll = 100;
        s.bSeparate = false;
    }
    // Samples in slots 1 … n, newest last; the ring is `ring` slots wide.
    void Samples(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& samples,
                 int ring = 1920, bool wrapped = false) {
        obj = History(samples, ring);
        const int sc = static_cast<int>(samples.size());
        f.History = THistory::Of(&obj, sc, wrapped, ring);
        f.WindowStart = WindowStart(f.W, sc, wrapped, ring);
    }
    void Layout(int N, int drawmode) {
        s.drawmode = drawmode;
        f.N = N;
        f.O = SectionHeightOf(N, drawmode);
    }
    template <typename Draw> void Run(Picture& p, Draw&& draw) {
        const TStage stage{p.canvas, s, f, pal};
        draw(stage);
    }
};

} // namespace brennix::test
