/*
 * Checks the rate captions of the graph from the numbers to the pixels. Rates are read from the
 * history ring, turned into two texts at one of seven levels of brevity, fitted by trying terser
 * levels and then smaller fonts, and placed according to the layout. The fitting test needs no
 * canvas, because RuleMeasurer answers from a rule and its call count shows how far the search
 * went. The drawing tests start from LabelFixture, then probe and count pixels by colour, so parts
 * that have to be told apart need different colours.
 */
#include "graph/ValueLabels.h"
#include "StageFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

namespace {

// Widths by a rule the test gives; counts the measurements. Each attempt measures the
// download text (even call numbers) and then the upload text.
class RuleMeasurer : public ITextMeasurer {
public:
    using Rule = std::function<TTextSize(std::string_view text, int size, int call)>;
    explicit RuleMeasurer(Rule rule) : rule_(std::move(rule)) {}
    TTextSize Measure(std::string_view text, int fontSize) override {
        sizes.push_back(fontSize);
        // The rule sees the zero-based number of the current call, since the count goes up only
        // after it is read. The parity tests in the rules below depend on this.
        return rule_(text, fontSize, calls++);
    }
    int calls = 0;
    std::vector<int> sizes;

private:
    Rule rule_;
};

TTextSize PerChar(std::string_view text, int size, int) {
    // Multiplying before halving keeps odd sizes exact for longer: 13 characters at size 12 give
    // 78, and 6 characters at size 9 give 27, not 24.
    return {static_cast<int>(text.size()) * size / 2, size + 2};
}

} // namespace

TEST(MakeValueLabels, GivesEachLevelsTexts) {
    const TValueRates rates{true, 1843, 512};
    // 1843 / 1024 is 1.8 and 512 / 1024 is 0.5. The last two levels round to whole numbers, so the
    // half becomes 1. Level 0 ends in a space, which counts towards its 13 characters.
    const char* expected[7][2] = {
        {"DL: 1.8 kB/s ", "UL: 0.5 kB/s "},
        {"DL: 1.8 kB", "UL: 0.5 kB"},
        {"1.8 kB", "0.5 kB"},
        {"1.8", "0.5"},
        {"1.8", "0.5"},
        {"2", "1"},
        {"2", "1"},
    };
    for (int level = 0; level < 7; ++level) {
        // The strings start with a marker, so a level that failed to write its text would show up
        // as "old".
        std::string dl = "old";
        std::string ul = "old";
        MakeValueLabels(level, rates, dl, ul);
        EXPECT_EQ(dl, expected[level][0]) << level;
        EXPECT_EQ(ul, expected[level][1]) << level;
    }
    // A level outside 0 to 6, or rates that are not valid, must leave both strings untouched. The
    // pairs have to deduce to one type, or the braced list would not compile.
    for (const auto& [level, r] :
         {std::pair{7, rates}, std::pair{-1, rates}, std::pair{0, TValueRates{}}}) {
        std::string dl = "old";
        std::string ul = "old";
        MakeValueLabels(level, r, dl, ul);
        EXPECT_EQ(dl, "old") << "level " << level << " valid " << r.valid;
        EXPECT_EQ(ul, "old");
    }
}

TEST(ValueRates, AverageTheNewestTwoWhenSmoothing) {
    // The average is an integer division: (0 + 1000) / 2 = 500 down and (7 + 0) / 2 = 3 up.
    // Without smoothing only the newest sample counts, which gives 1000.
    TIfObj obj = History({{0, 7}, {1000, 0}}, 100);
    const THistory h = THistory::Of(&obj, 2, false, 100);
    EXPECT_EQ(ValueRatesOf(h, true, true).d, 500u);
    EXPECT_EQ(ValueRatesOf(h, true, true).u, 3u);
    EXPECT_EQ(ValueRatesOf(h, true, false).d, 1000u);
    EXPECT_FALSE(ValueRatesOf(h, false, false).valid);
    const THistory empty = THistory::Of(&obj, 0, false, 100);
    EXPECT_FALSE(ValueRatesOf(empty, true, false).valid);
    // At slot 0 the previous sample is the ring's last slot.
    obj.SArr[100] = {400, 0};
    // The ring has slots 0 to 100, so the newest pair is slot 0 and slot 100: (600 + 400) / 2 =
    // 500. This needs the history marked as wrapped; position 0 without the mark is the empty
    // history above.
    obj.SArr[0] = {600, 0};
    EXPECT_EQ(ValueRatesOf(THistory::Of(&obj, 0, true, 100), true, true).d, 500u);
}

TEST(FitValueLabels, PicksTheMostVerboseLevelAndLargestSizeThatFit) {
    struct Case {
        const char* what;
        RuleMeasurer::Rule rule;
        TFitRequest request;
        TLabelFit expected;
        int calls;
    };
    const auto fixed = [](int dl, int ul) {
        // The widths are captured by value because the returned rule outlives this call's
        // parameters.
        return [dl, ul](std::string_view, int, int call) {
            return TTextSize{call % 2 == 0 ? dl : ul, 10};
        };
    };
    // Only the rounded levels (5, 6: one-character texts here) fit, and only at size ≤ 9.
    const auto roundedOnly = [](std::string_view text, int size, int) {
        return TTextSize{text.size() == 1 && size <= 9 ? 1 : 1000, 10};
    };
    // Fits from the seventh attempt on, whatever the size.
    const auto seventh = [](std::string_view, int, int call) {
        // Six failed attempts use calls 0 to 11, so call 12 is the download measurement of the
        // seventh.
        return TTextSize{call >= 12 ? 1 : 1000, 10};
    };
    // A request holds width, height, draw mode, band and starting size; the result holds level,
    // size and text height. Width 72 at size 12 refuses level 0 (78 + 78) and level 1 (60 + 60)
    // but takes level 2 (36 + 36), after three attempts or 6 calls. Starting at size 10 with only
    // size 9 fitting costs 14 calls for the first size and 12 more to reach level 5, hence 26.
    // When nothing fits at size 8 the size ends at 7, while the height stays 10, as measured at 8.
    const Case cases[] = {
        {"never fits from size 8: seven attempts, level 6, size 7",
         PerChar,
         {5, 50, 1, false, 8},
         {6, 7, 10},
         14},
        {"wide window: the first attempt fits", PerChar, {400, 50, 1, false, 12}, {0, 12, 14}, 2},
        {"width fits level 2 at the first size",
         PerChar,
         {2 * 6 * 6, 50, 1, false, 12},
         {2, 12, 14},
         6},
        {"twin halves the widths: 80 + 70 fit 75",
         fixed(80, 70),
         {75, 50, 0, false, 12},
         {0, 12, 10},
         2},
        {"twin 2 does not halve: 75 is not enough",
         fixed(80, 70),
         {75, 50, 2, false, 8},
         {6, 7, 10},
         14},
        {"twin 2: 150 is", fixed(80, 70), {150, 50, 2, false, 12}, {0, 12, 10}, 2},
        {"the band adds 12 to the width needed",
         fixed(80, 70),
         {161, 50, 1, true, 8},
         {6, 7, 10},
         14},
        {"the band: 162 fits", fixed(80, 70), {162, 50, 1, true, 12}, {0, 12, 10}, 2},
        {"twin with the band is not halved", fixed(80, 70), {75, 50, 0, true, 8}, {6, 7, 10}, 14},
        {"too low: needs H ≥ height − 4", PerChar, {400, 5, 1, false, 8}, {6, 7, 10}, 14},
        {"just high enough", PerChar, {400, 6, 1, false, 8}, {0, 8, 10}, 2},
        {"rounded texts fit at size 9", roundedOnly, {100, 50, 1, false, 9}, {5, 9, 10}, 12},
        {"each size gets all seven levels first",
         roundedOnly,
         {100, 50, 1, false, 10},
         {5, 9, 10},
         26},
        {"a fit at the seventh attempt reports the lowered size",
         seventh,
         {100, 50, 1, false, 10},
         {6, 9, 10},
         14},
    };
    for (const Case& c : cases) {
        // Each case needs its own measurer: the rules tell download from upload by call number,
        // which must start at 0.
        RuleMeasurer measurer(c.rule);
        std::string dl;
        std::string ul;
        // Equal rates give both texts the same length at each level, so the widths in the cases
        // are twice one text.
        const TLabelFit fit =
            FitValueLabels(measurer, c.request, TValueRates{true, 1843, 1843}, dl, ul);
        EXPECT_EQ(fit.LabelLevel, c.expected.LabelLevel) << c.what;
        EXPECT_EQ(fit.LabelFontSize, c.expected.LabelFontSize) << c.what;
        EXPECT_EQ(fit.LabelHeight, c.expected.LabelHeight) << c.what;
        EXPECT_EQ(measurer.calls, c.calls) << c.what;
    }
}

namespace {

constexpr TColor kFont = 0xFFFFFE;
constexpr TColor kDLAvg = 0x00EE00;
constexpr TColor kULAvg = 0x0000EE;
constexpr TColor kBand = 0x010101;

// W 200, H 60, N 48 (band) or 60. DotFont: size s gives advance s / 2, height s + 2.
StageFixture LabelFixture(int drawmode, bool separate) {
    StageFixture fx(200, 60);
    fx.Layout(separate ? 48 : 60, drawmode);
    fx.s.bSeparate = separate;
    fx.s.ShadowMode = 0;
    fx.s.ColFont = kFont;
    fx.s.ColDLAvg = kDLAvg;
    fx.s.ColULAvg = kULAvg;
    fx.s.ColSeparate = kBand;
    fx.s.bValuesInColor = true;
    fx.s.FontSize = 12;
    fx.f.LabelFontSize = 12;
    // 102400 is 100 × 1024, which the maximum label shows as "100k max".
    fx.f.MaxDL = fx.f.MaxUL = 102400;
    fx.Samples({{1843, 512}});
    return fx;
}

void DrawLabels(StageFixture& fx, Picture& p) {
    TLabelTexts texts;
    // The measurer works on the canvas that is drawn to, so positions are computed from the same
    // font that leaves the pixels.
    TCanvasMeasurer measurer(p.canvas);
    fx.Run(p, [&](const TStage& stage) {
        DrawValueLabels(stage, measurer, ValueRatesOf(fx.f.History, true, false), texts);
    });
}

} // namespace

TEST(ValueLabels, PlaceTheTextsByLayout) {
    // Level 0 at size 12: "DL: 1.8 kB/s " and "UL: 0.5 kB/s ", 13 characters of 6 pixels,
    // 14 rows; the pair with its space is 27 characters.
    struct Case {
        const char* what;
        int drawmode;
        bool separate;
        int dlX, dlY, ulX, ulY;
    };
    // Half the width is 100 and one text is 78 wide. With the band, the pair of 27 characters is
    // 162 wide, so it starts 81 left of the centre, and a further 6 pixels move each text
    // outwards: x = 13 and 106. Without it, a gap of 2 on either side of the centre gives x = 20
    // and 102. The twin layouts start at x = 1, and the upload's row tells them apart: 46 or 30.
    const Case cases[] = {
        {"band: centred as a pair", 1, true, 100 - 81 - 6, 60 - 14, 100 + 6, 60 - 14},
        {"single: side by side at the bottom", 1, false, 100 - 78 - 2, 60 - 14 - 1, 102,
         60 - 14 - 1},
        {"twin: left, above the middle and at the bottom", 0, false, 1, 30 - 14, 1, 60 - 14},
        {"twin 2: left, around the middle", 2, false, 1, 30 - 14, 1, 30},
    };
    for (const Case& c : cases) {
        StageFixture fx = LabelFixture(c.drawmode, c.separate);
        fx.s.iFontState = 2; // value texts only
        DotFont font;
        Picture p(200, 60, &font);
        DrawLabels(fx, p);
        EXPECT_TRUE(p.Is(c.dlX, c.dlY, kDLAvg)) << c.what;
        EXPECT_TRUE(p.Is(c.ulX, c.ulY, kULAvg)) << c.what;
        // One pixel is expected for each of the 13 characters, spaces included, so a clipped or
        // doubly drawn text changes the count.
        EXPECT_EQ(p.Count(kDLAvg), 13) << c.what;
        EXPECT_EQ(p.Count(kULAvg), 13) << c.what;
        EXPECT_EQ(p.Count(kFont), 0) << c.what << ": no maximum label";
    }
}

TEST(ValueLabels, MaximumLabelsInsideTheGraphOrUpTheBandsStrip) {
    struct Case {
        const char* what;
        int drawmode;
        bool separate;
        bool equally;
        int maxLabels;   // texts drawn in ColFont
        int stripBottom; // last row of the strip, −1 for none
    };
    const Case cases[] = {
        {"inside, twin: download and upload maxima", 0, false, false, 2, -1},
        {"inside, scaled equally: one", 0, false, true, 1, -1},
        {"band, scaled equally: one strip of full height", 0, true, true, 1, 48 - 2},
        {"band, single: strip to O − 2", 1, true, false, 1, 48 - 2},
    };
    for (const Case& c : cases) {
        StageFixture fx = LabelFixture(c.drawmode, c.separate);
        fx.s.iFontState = 1;
        fx.s.bScaleEqually = c.equally;
        // The values are brought to the font colour as well, so one count covers them and the
        // maxima: for two labels inside the graph, 8 × 2 + 13 × 2 = 42.
        fx.s.bValuesInColor = false;
        fx.s.ColDLAvg = kFont;
        fx.s.ColULAvg = kFont;
        CodeFont font;
        Picture p(200, 60, &font);
        DrawLabels(fx, p);
        // "100k max": 8 characters; values at level 0 are 13 each. Turned upward at x = −2,
        // only the glyphs on CodeFont rows ≥ 2 ('k' and ' ') stay inside the bitmap.
        const int maxPixels = c.stripBottom < 0 ? 8 * c.maxLabels : 2;
        EXPECT_EQ(p.Count(kFont), maxPixels + 26) << c.what;
        if (c.stripBottom < 0) {
            EXPECT_EQ(p.CodesAt(1, 1, 8, kFont), Codes("100k max")) << c.what;
            EXPECT_EQ(p.Count(kBand), 0) << c.what;
        } else {
            // The strip is h = 12 columns wide from row 1; the text reads upward from
            // (−2, w + 3) with its cell filled in the band colour.
            EXPECT_EQ(p.RowsOf(5, kBand).front(), 1) << c.what;
            EXPECT_EQ(p.RowsOf(11, kBand).back(), c.stripBottom) << c.what;
            EXPECT_TRUE(p.RowsOf(12, kBand).empty()) << c.what;
            // 'k', the fourth glyph: row code 11, 12 + 1 pixels up from y = w + 3 = 35.
            EXPECT_TRUE(p.Is(-2 + 11, 35 - 13, kFont)) << c.what << ": fourth glyph";
        }
    }
}
