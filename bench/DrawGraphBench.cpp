// Time per frame and heap allocations per frame of DrawGraph: whole frames with a full
// history, and with a history that has not wrapped yet and holds a burst that scrolled out
// of view long ago; and the frames of a running monitor, one new sample each.
#include "graph/GlyphCache.h"
#include "graph/GraphRenderer.h"
#include "graph/freetype/FreeTypeGlyphRasteriser.h"
#include "traffic/CounterMath.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brennix;

struct Scene {
    TSettingsFields s;
    TGraphState g;
    TGraphRenderer renderer;
    TFreeTypeGlyphRasteriser glyphs;
    TGlyphCache fonts{glyphs};
    TPixelImage display;
    TCanvas canvas;
    TPixelImage tray{32, 32};
    TIfObj obj;
    TFrameInput in;

    Scene(int w, int h) : display(w, h) {
        canvas.SetImage(&display);
        canvas.SetFontSource(&fonts);
        constexpr int ring = 1920;
        obj.SArr.resize(ring + 10);
        for (int i = 0; i <= ring; ++i) {
            obj.SArr[static_cast<std::size_t>(i)] = {
                static_cast<std::uint64_t>((i * 7919) % 900000 + 1000),
                static_cast<std::uint64_t>((i * 104729) % 200000 + 500)};
        }
        in = {&obj, 1000, true, ring, 1080, true};
    }

    // A history of `samples` samples at 100 bytes/s in a ring of `ring` slots that has not
    // wrapped yet, with one 100 MB/s sample at slot 10, far left of the picture.
    void BurstLongAgo(int ring, int samples) {
        obj.SArr.assign(static_cast<std::size_t>(ring) + 1, TIfSpeed{100, 100});
        obj.SArr[10] = {100'000'000, 100'000'000};
        in = {&obj, samples, false, ring, 1080, true};
    }

    // The next sample into the ring, as a tick of the sampling brings it.
    void Tick() {
        ++ticks;
        const auto slot = static_cast<std::size_t>(NextSlot(in.SpeedCounter, in.HistoryWidth));
        obj.SArr[slot] = {static_cast<std::uint64_t>((ticks * 7919) % 900000 + 1000),
                          static_cast<std::uint64_t>((ticks * 104729) % 200000 + 500)};
        AdvanceRing(in.SpeedCounter, in.HistoryWrapped, in.HistoryWidth);
    }

    std::int64_t ticks = 0;
};

void Run(benchmark::State& state, Scene& scene) {
    scene.renderer.MakeShadedPalettes(scene.s, scene.g, scene.in, scene.canvas);
    // Warm the font faces and the text storage: steady state is what counts.
    for (int i = 0; i < 4; ++i) {
        scene.renderer.DrawGraph(scene.s, scene.g, scene.in, scene.canvas, scene.tray);
    }
    const long long before = AllocationCount();
    const long long releasedBefore = ReleaseCount();
    for (auto _ : state) {
        // Every frame is drawn in full, as when nothing of the previous picture can be kept.
        scene.renderer.InvalidateCache();
        scene.renderer.DrawGraph(scene.s, scene.g, scene.in, scene.canvas, scene.tray);
        benchmark::DoNotOptimize(scene.display.Bits());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["frees/frame"] = static_cast<double>(ReleaseCount() - releasedBefore) / frames;
}

// The per-tick path: one new sample, then the frame.
void RunTicks(benchmark::State& state, Scene& scene) {
    scene.renderer.MakeShadedPalettes(scene.s, scene.g, scene.in, scene.canvas);
    // Long enough for the value texts to have met their longest form.
    for (int i = 0; i < 100; ++i) {
        scene.Tick();
        scene.renderer.DrawGraph(scene.s, scene.g, scene.in, scene.canvas, scene.tray);
    }
    const long long before = AllocationCount();
    const long long releasedBefore = ReleaseCount();
    long long moved = 0;
    for (auto _ : state) {
        scene.Tick();
        scene.renderer.DrawGraph(scene.s, scene.g, scene.in, scene.canvas, scene.tray);
        moved += scene.renderer.LastFrameScrolled() ? 1 : 0;
        benchmark::DoNotOptimize(scene.display.Bits());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["frees/frame"] = static_cast<double>(ReleaseCount() - releasedBefore) / frames;
    state.counters["moved/frame"] = static_cast<double>(moved) / frames;
}

void BM_DrawGraph_Default_160x67(benchmark::State& state) {
    Scene scene(160, 67);
    Run(state, scene);
}

void ShadedWide(Scene& scene) {
    scene.s.iFancyState = 1;
    scene.s.LevelWidth = 20;
    scene.s.bGridunits = true;
    scene.s.iBorderLines = 1;
    scene.s.iFontState = 1;
    scene.s.bSeparate = true;
}

void BM_DrawGraph_Shaded_1920x200(benchmark::State& state) {
    Scene scene(1920, 200);
    ShadedWide(scene);
    Run(state, scene);
}

void BM_DrawGraph_Tick_Default_160x67(benchmark::State& state) {
    Scene scene(160, 67);
    RunTicks(state, scene);
}

void BM_DrawGraph_Tick_Shaded_1920x200(benchmark::State& state) {
    Scene scene(1920, 200);
    ShadedWide(scene);
    RunTicks(state, scene);
}

void BM_DrawGraph_Shaded_Twin2_1920x200(benchmark::State& state) {
    Scene scene(1920, 200);
    scene.s.drawmode = 2;
    scene.s.bScaleEqually = false;
    scene.s.iFancyState = 1;
    scene.s.LevelWidth = 20;
    scene.s.bGridunits = true;
    scene.s.iBorderLines = 2;
    scene.s.bSeparate = false;
    Run(state, scene);
}

// The average lines' oldest vertices lie far above the picture while the burst is in the
// history, even though the picture shows none of it.
void BM_DrawGraph_Default_160x67_BurstOutOfView(benchmark::State& state) {
    Scene scene(160, 67);
    scene.BurstLongAgo(1920, 400);
    Run(state, scene);
}

// A 3840-pixel-wide screen gives a ring wider than the window.
void BM_DrawGraph_Shaded_Twin2_1920x200_BurstOutOfView(benchmark::State& state) {
    Scene scene(1920, 200);
    scene.s.drawmode = 2;
    scene.s.bScaleEqually = false;
    scene.s.bAverage = true;
    scene.s.iFancyState = 1;
    scene.s.LevelWidth = 20;
    scene.s.bGridunits = true;
    scene.s.iBorderLines = 2;
    scene.s.bSeparate = false;
    scene.BurstLongAgo(3840, 2400);
    Run(state, scene);
}

BENCHMARK(BM_DrawGraph_Default_160x67)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGraph_Default_160x67_BurstOutOfView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGraph_Shaded_1920x200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGraph_Shaded_Twin2_1920x200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGraph_Shaded_Twin2_1920x200_BurstOutOfView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGraph_Tick_Default_160x67)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGraph_Tick_Shaded_1920x200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
