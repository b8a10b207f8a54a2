/*
 * Fixes the exact bytes of the colour arithmetic and the way shades are laid out in palettes. The
 * colour functions are tested first; the palette tests then use Darker itself as their reference
 * and check only which entry receives which shade. A palette made for n rows has n + 1 entries,
 * and the last is a spare that gets no shade.
 */
#include "graph/Shading.h"
#include "graph/ColorConvert.h"
#include "graph/Palettes.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// Red sits in the low byte and blue in the third, the reverse of a pixel, where ToPixel puts red
// above green and blue.
constexpr TColor Rgb(int r, int g, int b) {
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

} // namespace

TEST(ColorConvert, SwapsRedAndBlueAndMakesOpaque) {
    EXPECT_EQ(ToPixel(Rgb(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(ToPixel(0xFF000000u | Rgb(1, 2, 3)), 0xFF010203u); // top byte ignored
}

TEST(ColourFunctions, GiveTheSpecifiedBytes) {
    struct Case {
        const char* what;
        TColor got;
        TColor expected;
    };
    // Lighter by 1 of 2 adds half of each byte: 100 becomes 150, and 200 would become 300 and is
    // held at 255. The blends round to nearest, with halves going to the even number: 1 of 4
    // between 1 and 3 is 1.5 and gives 2, and half of 255 is 127.5 and gives 128.
    const Case cases[] = {
        {"Darker 0 of 10 halves", Darker(Rgb(200, 100, 50), 0, 10), Rgb(100, 50, 25)},
        {"Darker white 9 of 10", Darker(Rgb(255, 255, 255), 9, 10), Rgb(13, 13, 13)},
        {"Darker clamps at black", Darker(Rgb(200, 0, 0), 9, 10), Rgb(0, 0, 0)},
        {"Darker silver 63 of 64", Darker(Rgb(192, 192, 192), 63, 64), Rgb(0, 0, 0)},
        {"Darker keeps bytes above 251", Darker(Rgb(255, 252, 251), 63, 64), Rgb(2, 0, 0)},
        {"Darker ignores the top byte", Darker(0xFF000000u | Rgb(200, 100, 50), 0, 10),
         Rgb(100, 50, 25)},
        {"Darker of an empty section", Darker(Rgb(200, 100, 50), 0, 0), Rgb(100, 50, 25)},
        {"Lighter by half", Lighter(Rgb(100, 10, 200), 1, 2), Rgb(150, 15, 255)},
        {"Lighter by nothing", Lighter(Rgb(100, 10, 200), 0, 2), Rgb(100, 10, 200)},
        {"Blend halves to even", Lighter(Rgb(0, 0, 0), Rgb(255, 255, 255), 1, 2),
         Rgb(128, 128, 128)},
        {"Blend 0 gives the first", BlendColors(Rgb(10, 20, 30), Rgb(90, 80, 70), 0, 7),
         Rgb(10, 20, 30)},
        {"Blend max gives the second", BlendColors(Rgb(10, 20, 30), Rgb(90, 80, 70), 7, 7),
         Rgb(90, 80, 70)},
        {"Blend 1 of 4", BlendColors(Rgb(0, 100, 1), Rgb(4, 0, 3), 1, 4), Rgb(1, 75, 2)},
        // A scale of nothing must not divide: the colour stays, a blend stays at the first.
        {"Lighter over an empty scale", Lighter(Rgb(100, 10, 200), 0, 0), Rgb(100, 10, 200)},
        {"Lighter by something over an empty scale", Lighter(Rgb(100, 10, 200), 3, 0),
         Rgb(100, 10, 200)},
        {"Blend over an empty scale", BlendColors(Rgb(10, 20, 30), Rgb(90, 80, 70), 0, 0),
         Rgb(10, 20, 30)},
        {"Blend by something over an empty scale", Lighter(Rgb(10, 20, 30), Rgb(90, 80, 70), 5, 0),
         Rgb(10, 20, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST(MakeShadedPalette, WritesForwardOrReversedByState) {
    const TColor base = Rgb(200, 100, 50);
    struct Case {
        int fancy;
        bool mirroredUpload;
        bool reversed;
        bool written;
    };
    // State 0 writes nothing. State 1 reverses only the mirrored upload, and state 2 reverses
    // exactly when the upload is not mirrored.
    const Case cases[] = {
        {0, false, false, false}, {0, true, false, false}, {1, false, false, true},
        {1, true, true, true},    {2, false, true, true},  {2, true, false, true},
    };
    for (const Case& c : cases) {
        // The fill colour marks entries that were not written; it has to differ from the shades of
        // the base colour.
        TPalette palette(5, 0xABCDEF);
        MakeShadedPalette(palette, base, 4, c.fancy, c.mirroredUpload);
        for (int i = 0; i < 4; ++i) {
            // Reversed, shade 0 of 4 lands on entry 3 and shade 3 on entry 0.
            const int entry = c.reversed ? 3 - i : i;
            const TColor expected = c.written ? Darker(base, i, 4) : 0xABCDEF;
            EXPECT_EQ(palette[entry], expected)
                << "fancy " << c.fancy << " mirrored " << c.mirroredUpload << " i " << i;
        }
        EXPECT_EQ(palette[4], 0xABCDEFu) << "the spare entry is never written";
    }
}

TEST(MakeShadedPalettes, SizesAllThreeAndRecognisesUploadByColour) {
    TSettingsFields s;
    s.iFancyState = 1;
    s.drawmode = 2;
    // Equal colours make the two palettes indistinguishable, so in drawmode 2 the download palette
    // is reversed too. A test that needs separate directions has to give them different colours.
    s.ColDL = s.ColUL; // the download palette is then taken for the upload one
    TPalettes p;
    MakeShadedPalettes(p, s, 6);
    ASSERT_EQ(p.PalDL.size(), 7u);
    ASSERT_EQ(p.PalUL.size(), 7u);
    ASSERT_EQ(p.PalComb.size(), 7u);
    EXPECT_EQ(p.PalDL[5], Darker(s.ColUL, 0, 6)) << "reversed like upload";
    EXPECT_EQ(p.PalUL[5], Darker(s.ColUL, 0, 6));
    EXPECT_EQ(p.PalComb[0], Darker(s.ColComb, 0, 6)) << "combined stays forward";

    s.iFancyState = 0; // growing keeps old entries and zeroes the new ones
    MakeShadedPalettes(p, s, 8);
    ASSERT_EQ(p.PalDL.size(), 9u);
    // State 0 resizes without shading, so entry 5 still holds the shade from the call with 6 rows,
    // although 8 rows would place it elsewhere.
    EXPECT_EQ(p.PalDL[5], Darker(s.ColUL, 0, 6));
    EXPECT_EQ(p.PalDL[7], 0u);

    MakeShadedPalettes(p, s, 0);
    EXPECT_EQ(p.PalDL.size(), 1u) << "a count of 0 leaves one spare entry";
}
