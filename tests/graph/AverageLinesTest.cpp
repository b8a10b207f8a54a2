/*
 * Checks the average lines and the trend mark by exact pixel colour and by where the pen stops.
 * One test draws each line twice, once with the real function and once with a plain walk through
 * every vertex, and demands equal pictures over many histories and layouts. The others use a 30 ×
 * 40 picture whose rows can be worked out by hand. A test has to finish the layout, colours,
 * samples and window start in the fixture before it runs a drawing function, because both the
 * function and the reference walk read them from there.
 */
#include "graph/AverageLines.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

// Pixels are matched by exact colour, so these two must differ from each other and from
// kUntouched.
constexpr TColor kAvg = 0x00EE00;
constexpr TColor kShadow = 0x000001;

// W 30, O = N = 40, maxima 100, A 3, PW 1: vertices at x = 20, 23, 26 from slots 0 … 9.
StageFixture AverageFixture(std::uint64_t newest) {
    StageFixture fx(30, 40);
    fx.Layout(40, 1);
    fx.s.ColDLAvg = kAvg;
    fx.s.ColULAvg = kAvg;
    fx.s.ColShadow = kShadow;
    // The samples go to slots 1 to 10 and slot 0 stays 0. The counter is then 10, which puts the
    // line's start at x = 30 − 10 = 20.
    fx.Samples({{40, 40},
                {40, 40},
                {40, 40},
                {80, 80},
                {80, 80},
                {80, 80},
                {20, 20},
                {20, 20},
                {20, 20},
                {newest, newest}});
    return fx;
}

// The average line through every one of its vertices, with nothing skipped.
void EveryVertex(Picture& p, const StageFixture& fx, bool upload) {
    const TFrame& f = fx.f;
    const THistory& h = f.History;
    const int PW = fx.s.PixelWidth;
    const int A = fx.s.avg_value;
    const int LW = fx.s.LevelWidth;
    const int SC = h.SpeedCounter;
    const bool hanging = fx.s.drawmode == 2;
    // Download heights rise from row O. Upload heights rise from row N, or in draw mode 2 hang
    // below O, starting one row lower.
    const auto row = [&](long double scaled) {
        const int t = ScaledHeight(scaled, upload ? f.MaxUL : f.MaxDL, 1);
        return !upload ? f.O - t : (hanging ? f.O + t + 1 : f.N - t);
    };
    // On a wrapped ring the walk starts SC % A samples left of the window, so the vertices move
    // left with the samples until the remainder returns to 0. With W 50, PW 6, SC 7 and A 5, d is
    // 6 × 52 = 312, and 311 for upload.
    int d = h.HistoryWrapped ? PW * (f.W + SC % A) - (upload ? 1 : 0) : SC * PW;
    int j = h.HistoryWrapped ? f.WindowStart - SC % A : 0;
    p.canvas.Pen.Color = kAvg;
    p.canvas.MoveTo(f.W - d - LW, !upload ? f.O : (hanging ? f.O + 1 : f.N));
    while (d > PW) {
        p.canvas.LineTo(f.W - d - LW,
                        row(static_cast<long double>(f.O) * AverageVertex(h, upload, j, A)));
        j += A;
        // The index restarts at slot 0 and drops any overshoot: in a ring of 50 with A 3, slot 48
        // is followed by 0, not by 1.
        if (j >= h.HistoryWidth) {
            j = 0;
        }
        d -= PW * A;
    }
    // The line ends at the raw newest sample, not at an average. Its row offsets differ from those
    // of the vertices: a hanging upload line loses the extra row, and draw mode 0 ends two rows
    // lower.
    const auto newest = static_cast<long double>(f.O) * (upload ? h.UL(SC) : h.DL(SC));
    const int t = ScaledHeight(newest, upload ? f.MaxUL : f.MaxDL, 1);
    const int last =
        !upload ? f.O - t : (hanging ? f.O + t : (fx.s.drawmode == 1 ? f.N - t : f.N - t + 2));
    p.canvas.LineTo(f.W - LW, last);
}

} // namespace

TEST(AverageLines, DrawTheSamePixelsAsTheLineThroughEveryVertex) {
    // The walk starts at the last vertex left of the picture; nothing in the picture may
    // change by it. Long histories with wide pixels put most vertices far left, and bursts
    // put some of them far above.
    struct Case {
        int ring, SC;
        bool wrapped;
    };
    const Case histories[] = {{300, 4, false}, {300, 37, false}, {300, 260, false}, {300, 0, true},
                              {300, 7, true},  {300, 299, true}, {50, 3, true},     {50, 49, true}};
    for (const Case& c : histories) {
        for (int PW : {1, 2, 6}) {
            for (int A : {3, 5}) {
                for (int LW : {0, 7}) {
                    for (int drawmode : {0, 1, 2}) {
                        StageFixture fx(50, 40);
                        fx.Layout(40, drawmode);
                        fx.s.PixelWidth = PW;
                        fx.s.avg_value = A;
                        fx.s.LevelWidth = LW;
                        fx.s.ColDLAvg = kAvg;
                        fx.s.ColULAvg = kAvg;
                        std::vector<std::pair<std::uint64_t, std::uint64_t>> samples;
                        for (int i = 0; i < c.ring + 5; ++i) {
                            // Rates run from 1 to 100, so the division below never meets a zero.
                            // Against maxima of 100, a download burst lies far above the picture,
                            // while upload is the reverse: at least 100,000 everywhere except in
                            // the burst slots.
                            const auto rate = static_cast<std::uint64_t>(i * 37 % 100 + 1);
                            const bool burst = i % 29 == 3;
                            samples.emplace_back(burst ? 1'000'000'000 : rate,
                                                 burst ? rate : 1'000'000'000 / (rate * rate));
                        }
                        fx.obj = History(samples, c.ring);
                        fx.f.History = THistory::Of(&fx.obj, c.SC, c.wrapped, c.ring);
                        // The window start must come from the same width, counter and ring as the
                        // history, since the reference walk takes its first slot from it.
                        fx.f.WindowStart = WindowStart(50, c.SC, c.wrapped, c.ring);
                        for (bool upload : {false, true}) {
                            Picture drawn(50, 40);
                            fx.Run(drawn, upload ? DrawUploadAverage : DrawDownloadAverage);
                            Picture expected(50, 40);
                            EveryVertex(expected, fx, upload);
                            ASSERT_TRUE(drawn.image == expected.image)
                                << "ring " << c.ring << " SC " << c.SC << " wrapped " << c.wrapped
                                << " PW " << PW << " A " << A << " LW " << LW << " mode "
                                << drawmode << " upload " << upload;
                            // A line leaves its end point undrawn, so a wrong final row could slip
                            // past the picture comparison; the pen position shows it.
                            EXPECT_EQ(drawn.canvas.PenY(), expected.canvas.PenY());
                        }
                    }
                }
            }
        }
    }
}

// The slot asked for gives the starting value, and the A slots after it are averaged in one by
// one. Here 100 is kept across both zeros and then becomes (100 + 40) / 2 = 70; counting the zeros
// would give 32.5.
TEST(AverageVertex, SkipsZeroSamplesAndHalvesTowardEachNewOne) {
    StageFixture fx(30, 40);
    fx.Samples({{0, 100}, {0, 0}, {0, 0}, {0, 40}});
    const THistory& h = fx.f.History;
    EXPECT_FLOAT_EQ(AverageVertex(h, true, 1, 3), 70.0f) << "100, 0, 0, 40";
    EXPECT_FLOAT_EQ(AverageVertex(h, false, 1, 3), 0.0f);
    EXPECT_FLOAT_EQ(AverageVertex(h, true, -5, 3), 0.0f) << "slots before the ring read 0";
    EXPECT_FLOAT_EQ(AverageVertex(h, true, 1940, 3), 0.0f) << "slots past the ring read 0";
}

// The first vertex starts from the empty slot 0 and takes in three 40s: 0, 20, 30, 35. The second
// goes from 40 through three 80s to 75, the third from 80 through three 20s to 27.5. A value v
// lands on row 40 − v × 40 / 100.
TEST(DownloadAverage, WalksItsVerticesToTheNewestHeight) {
    StageFixture fx = AverageFixture(50);
    Picture p(30, 40);
    fx.Run(p, DrawDownloadAverage);
    // Vertex values: 35 → row 26, 75 → row 10, 27.5 → row 29; newest 50 → row 20.
    // The first segment rises straight up from row O; the next one leaves steeply.
    EXPECT_EQ(p.RowsOf(20, kAvg), Range(24, 39));
    EXPECT_TRUE(p.Is(23, 10, kAvg));
    EXPECT_TRUE(p.Is(26, 29, kAvg));
    EXPECT_TRUE(p.Is(29, 22, kAvg)) << "last segment heads for (W − LW, 20)";
    EXPECT_TRUE(p.RowsOf(19, kAvg).empty());
    EXPECT_EQ(p.canvas.PenX(), 30);
    EXPECT_EQ(p.canvas.PenY(), 20);
}

// Every slot holds 50, so each average is 50 too. The climb from the base row happens at x = −1,
// outside the bitmap, which leaves exactly one pixel in each of the 30 columns.
TEST(DownloadAverage, WrappedHistoryStartsLeftOfTheBitmap) {
    StageFixture fx(30, 40);
    fx.Layout(40, 1);
    fx.s.ColDLAvg = kAvg;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> samples(50, {50, 0});
    fx.obj = History(samples, 50);
    fx.f.History = THistory::Of(&fx.obj, 10, true, 50);
    fx.f.WindowStart = WindowStart(30, 10, true, 50);
    Picture p(30, 40);
    fx.Run(p, DrawDownloadAverage);
    // d = 1 × (30 + 10 mod 3) = 31: the start lies at x = −1; the line is flat at row 20.
    EXPECT_EQ(p.PixelsOf(kAvg).size(), 30u);
    EXPECT_EQ(p.RowsOf(0, kAvg), std::vector<int>({20}));
}

TEST(UploadAverage, EndsAtEachModesRow) {
    struct Case {
        int drawmode;
        int startRow;
        int lastRow;
    };
    // Twin O = 20: newest 50 → t = 10.
    const Case cases[] = {{0, 40, 40 - 10 + 2}, {2, 21, 20 + 10}, {1, 40, 40 - 20}};
    for (const Case& c : cases) {
        StageFixture fx = AverageFixture(50);
        // This replaces the single layout of the fixture: O drops from 40 to 20 in modes 0 and 2,
        // which halves the height of the newest sample.
        fx.Layout(40, c.drawmode);
        Picture p(30, 40);
        fx.Run(p, DrawUploadAverage);
        EXPECT_EQ(p.canvas.PenY(), c.lastRow) << "mode " << c.drawmode;
        // Row 40 lies just below the bitmap, so for those modes the first visible pixel of the
        // rising line is in row 39.
        if (c.startRow < 40) {
            EXPECT_TRUE(p.Is(20, c.startRow, kAvg)) << "mode " << c.drawmode;
        } else {
            EXPECT_TRUE(p.Is(20, 39, kAvg)) << "mode " << c.drawmode;
        }
    }
}

TEST(TrendMark, SitsAtTheRightEndOfTheDownloadLine) {
    struct Case {
        std::uint64_t newest;
        bool up;
        int row;
    };
    // Previous sample 20: newest 50 rose, 10 fell, 20 equal counts as up.
    const Case cases[] = {{50, true, 20}, {10, false, 36}, {20, true, 32}};
    for (const Case& c : cases) {
        StageFixture fx = AverageFixture(c.newest);
        fx.s.LevelWidth = 4;
        Picture p(30, 40);
        fx.Run(p, DrawDownloadTrend);
        const int x = 30 - 4 - 3;
        const int R = c.row;
        // A rising mark has its tip on top with the arms running down, a falling one is mirrored.
        // For a newest sample of 10 the tip is at row 40 − 4 = 36 and the arms go up to row 35
        // beside it.
        const int arm = c.up ? 1 : -1;
        EXPECT_EQ(DownloadAverageEndRow(fx.f), R);
        EXPECT_TRUE(p.Is(x, R, kAvg)) << c.newest;
        EXPECT_TRUE(p.Is(x - 1, R + arm, kAvg)) << c.newest;
        EXPECT_TRUE(p.Is(x + 1, R + arm, kAvg)) << c.newest;
        EXPECT_TRUE(p.Is(x, R - 1, kShadow)) << c.newest;
        EXPECT_TRUE(p.Is(x, R + 1, kShadow)) << c.newest;
        EXPECT_TRUE(p.Is(x + 3, R + 3 * arm, kUntouched)) << "end point excluded";
    }
}
