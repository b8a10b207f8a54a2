/*
 * These tests pin down how settings go between profile text and the program's structures, with
 * exact expected values for both directions. Most of them feed a few keys through Load, which
 * parses them under a [Brennix] header and reads them for a given screen, and then compare fields
 * or stored values. Written does the reverse and returns the text the writer makes. Several tests
 * chain the two, because a value corrected on reading must also be the one that reaches the file.
 * The tests share no mutable state, so their order does not matter.
 */
#include "settings/SettingsFile.h"
#include "settings/ColorText.h"
#include "settings/Opacity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brennix;

namespace {

// The expected bounds below are worked out from this size, so changing it changes the numbers in
// the placement, default and first-write tests.
constexpr ScreenSize kFullHd{1920, 1080};

// ReadSettings fills two separate outputs; keeping them together lets a test check either one from
// a single call.
struct Loaded {
    TSettingsFields fields;
    StoredValues stored;
};

// The section header is put in front here, so a body starts directly with its keys. Keys that the
// body leaves out come back with their defaults, which is why one line is enough for a case.
Loaded Load(const std::string& body, ScreenSize screen = kFullHd) {
    Loaded out;
    ReadSettings(ProfileFile("[Brennix]\n" + body), screen, out.fields, out.stored);
    return out;
}

// Starts from an empty profile, so each line in the result comes from the writer and none is left
// over from earlier text.
std::string Written(const TSettingsFields& fields, const StoredValues& stored) {
    ProfileFile file;
    WriteSettings(file, fields, stored);
    return file.Text();
}

TEST(SettingsFile, NoFileGivesEveryDefault) {
    // Both objects are compared whole after the read. The fields start with wrong values because
    // the reader must assign defaults itself and not rely on a freshly made object: bDL has to go
    // from false back to true.
    TSettingsFields fields;
    fields.FontName = "x"; // overwritten by the read
    fields.bDL = false;
    StoredValues stored;
    ReadSettings(ProfileFile(), kFullHd, fields, stored);
    EXPECT_EQ(fields, TSettingsFields{});
    EXPECT_EQ(stored, (StoredValues{{1728, 981, 160, 67}, 1000, 0, 0}));
}

// The default window keeps 32 pixels from the right and bottom edges: 1920 - 160 - 32 = 1728 and
// 1080 - 67 - 32 = 981. On the small screen it is 1366 - 113 - 32 = 1221 and 768 - 48 - 32 = 688.
TEST(SettingsFile, DefaultBoundsOnTwoScreens) {
    EXPECT_EQ(Load("").stored.bounds, (WindowBounds{1728, 981, 160, 67}));
    EXPECT_EQ(Load("", {1366, 768}).stored.bounds, (WindowBounds{1221, 688, 113, 48}));
}

TEST(SettingsFile, PlacementRule) {
    struct Case {
        const char* body;
        WindowBounds expected;
    };
    // Each coordinate is corrected on its own. A position too far left or up becomes -4, but one
    // beyond the screen goes to an eighth of its size, not to the edge: 1920 / 8 = 240 and 1080 /
    // 8 = 135. A position equal to the screen size is kept. A size under 20 gives the default, a
    // much too large one gives the screen's size, and a width of 1924 still passes.
    const Case cases[] = {
        {"ScreenX=-100\n", {-4, 981, 160, 67}},
        {"ScreenX=5000\n", {240, 981, 160, 67}},
        {"ScreenX=1920\n", {1920, 981, 160, 67}},
        {"ScreenY=1500\n", {1728, 135, 160, 67}},
        {"ScreenY=-5\n", {1728, -4, 160, 67}},
        {"ScreenW=10\n", {1728, 981, 160, 67}},
        {"ScreenW=3000\n", {1728, 981, 1920, 67}},
        {"ScreenW=1924\n", {1728, 981, 1924, 67}},
        {"ScreenH=1500\n", {1728, 981, 160, 1080}},
        {"ScreenH=19\n", {1728, 981, 160, 67}},
        {"ScreenX=0\nScreenY=0\nScreenW=20\nScreenH=20\n", {0, 0, 20, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.body).stored.bounds, c.expected) << c.body;
    }
    // The same rule on a small screen.
    EXPECT_EQ(Load("ScreenX=5000\nScreenW=2000\n", {1366, 768}).stored.bounds,
              (WindowBounds{170, 688, 1366, 48}));
}

TEST(SettingsFile, BooleanRule) {
    struct Case {
        const char* body;
        // A pointer to member lets each row name the field it checks, so one loop serves keys that
        // land in different fields.
        bool TSettingsFields::*field;
        bool expected;
    };
    // Key names ignore case but values do not. For most keys here only the exact text TRUE means
    // true, so an empty value turns off even ShowDL, which is on by default. FilledGraph works the
    // other way round: only the exact text FALSE turns it off, and False, an empty value or
    // nonsense leave it on.
    const Case cases[] = {
        {"AlwaysOnTop=TRUE\n", &TSettingsFields::bOnTop, true},
        {"AlwaysOnTop=true\n", &TSettingsFields::bOnTop, false},
        {"AlwaysOnTop=\n", &TSettingsFields::bOnTop, false},
        {"ShowDL=\n", &TSettingsFields::bDL, false},
        {"GridUnits=TRUE\n", &TSettingsFields::bGridunits, true},
        {"FilledGraph=False\n", &TSettingsFields::bFilledGraph, true},
        {"FilledGraph=FALSE\n", &TSettingsFields::bFilledGraph, false},
        {"FilledGraph=\n", &TSettingsFields::bFilledGraph, true},
        {"FilledGraph=nonsense\n", &TSettingsFields::bFilledGraph, true},
        {"Showbackground=FALSE\n", &TSettingsFields::bBG, false},
        {"ShowBackground=TRUE\n", &TSettingsFields::bBG, true},
        {"showbackground=yes\n", &TSettingsFields::bBG, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.body).fields.*c.field, c.expected) << c.body;
    }
}

TEST(SettingsFile, ColourRule) {
    struct Case {
        const char* body;
        TColor expected;
    };
    // A value may be a colour name in any case, a decimal number or hexadecimal digits after a
    // dollar sign. Red is in the lowest byte, so clred is 0x0000FF. Text that does not parse
    // completely, or does not fit 32 bits, gives the key's default 0x303030: 12abc is not read as
    // 12, and nine hexadecimal digits are too many. -1 is accepted as all 32 bits set.
    const Case cases[] = {
        {"ColorBG=\n", 0x303030},
        {"ColorBG=clred\n", 0x0000FF},
        {"ColorBG=$0000FF00\n", 0x00FF00},
        {"ColorBG=255\n", 0x0000FF},
        {"ColorBG=CLMONEYGREEN\n", 0xC0DCC0},
        {"ColorBG=$c0c0c0\n", 0xC0C0C0},
        {"ColorBG=nonsense\n", 0x303030},
        {"ColorBG=12abc\n", 0x303030},
        {"ColorBG=$\n", 0x303030},
        {"ColorBG=$123456789\n", 0x303030},
        {"ColorBG=-1\n", 0xFFFFFFFF},
        {"ColorBG=$FFFFFFFF\n", 0xFFFFFFFF},
        {"ColorBG=99999999999\n", 0x303030},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.body).fields.ColBG, c.expected) << c.body;
    }
}

TEST(SettingsFile, ColourText) {
    struct Case {
        TColor color;
        const char* text;
    };
    // A colour that has a name is written by that name, others as a dollar sign and eight
    // upper-case digits. Both directions are checked, since text that reads back as another colour
    // would change the setting at the next save.
    const Case cases[] = {{0x303030, "$00303030"},  {0xC0C0C0, "clSilver"},
                          {0x00FFFF, "clYellow"},   {0x000000, "clBlack"},
                          {0xA4A0A0, "clMedGray"},  {0x123456, "$00123456"},
                          {0xFF000000, "$FF000000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToText(c.color), c.text);
        EXPECT_EQ(TextToColor(c.text), c.color);
    }
}

TEST(SettingsFile, TextsAdapterAndOpacity) {
    EXPECT_EQ(Load("FontName=\n").fields.FontName, "Tahoma");
    EXPECT_EQ(Load("FontName=  Liberation Sans \n").fields.FontName, "Liberation Sans");
    EXPECT_EQ(Load("LinkedWindow=Calc,Term\n").fields.LinkedWindow, "Calc,Term");
    // A longer text is cut to 259 characters, not rejected.
    EXPECT_EQ(Load("LinkedWindow=" + std::string(300, 'w') + "\n").fields.LinkedWindow.size(),
              259u);
    EXPECT_EQ(Load("").fields.AdapterItemIndex, 0);
    EXPECT_EQ(Load("Adapter=9999\n").fields.AdapterItemIndex, 0);
    EXPECT_EQ(Load("Adapter=2\n").fields.AdapterItemIndex, 2);

    // The adapter's name beside its position; a file without it reads as it always did.
    EXPECT_EQ(Load("Adapter=2\nAdapterName=enp3s0\n").fields.AdapterName, "enp3s0");
    // The whole structure is compared, so this also proves that a missing AdapterName leaves the
    // name empty and disturbs no other field.
    TSettingsFields byPosition;
    byPosition.AdapterItemIndex = 2;
    EXPECT_EQ(Load("Adapter=2\n").fields, byPosition);
    TSettingsFields named = byPosition;
    named.AdapterName = "enp3s0";
    ProfileFile file;
    WriteSettings(file, named, StoredValues{});
    // The search text begins and ends with a line break, so it matches whole lines only and also
    // requires the name to follow directly after the position.
    EXPECT_NE(file.Text().find("\nAdapter=2\nAdapterName=enp3s0\n"), std::string::npos)
        << file.Text();

    struct Alpha {
        int percent;
        int alpha;
    };
    // Transparency runs opposite to alpha, and the fraction is dropped: 30 percent gives 70 * 255
    // / 100 = 178.5, so 178, and 50 percent gives 127.5, so 127.
    for (const auto& a : {Alpha{30, 178}, Alpha{0, 255}, Alpha{100, 0}, Alpha{50, 127}}) {
        EXPECT_EQ(AlphaFromTransparency(
                      Load("Transparency=" + std::to_string(a.percent) + "\n").fields.tpCount),
                  a.alpha);
    }
}

TEST(SettingsFile, OutOfRangeValuesAreBroughtIntoTheControlRanges) {
    struct Case {
        const char* body;
        int TSettingsFields::*field;
        int expected;
    };
    // Each pair shows the two ends of a range, to which a value outside is moved; the last row
    // shows that a value inside is left alone.
    const Case cases[] = {
        {"PixelWidth=0\n", &TSettingsFields::PixelWidth, 1},
        {"PixelWidth=7\n", &TSettingsFields::PixelWidth, 6},
        {"AverageDistance=0\n", &TSettingsFields::avg_value, 3},
        {"AverageDistance=99\n", &TSettingsFields::avg_value, 15},
        {"LevelWidth=-3\n", &TSettingsFields::LevelWidth, 0},
        {"LevelWidth=100\n", &TSettingsFields::LevelWidth, 64},
        {"FontSize=2\n", &TSettingsFields::FontSize, 8},
        {"FontSize=72\n", &TSettingsFields::FontSize, 32},
        {"Transparency=-20\n", &TSettingsFields::tpCount, 0},
        {"Transparency=180\n", &TSettingsFields::tpCount, 100},
        {"PixelWidth=4\n", &TSettingsFields::PixelWidth, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.body).fields.*c.field, c.expected) << c.body;
    }
    EXPECT_EQ(Load("UpdateInterval=0\n").stored.interval, 250u);
    // A negative interval must come to the lower end. Taken as an unsigned 32-bit number, -5 would
    // be 4294967291 and would end at 60000 instead, so the sign has to be noticed before the
    // limits are applied. The large values below must equally not be mistaken for negative ones.
    EXPECT_EQ(Load("UpdateInterval=-5\n").stored.interval, 250u);
    EXPECT_EQ(Load("UpdateInterval=999999\n").stored.interval, 60000u);
    EXPECT_EQ(Load("UpdateInterval=3000000000\n").stored.interval, 60000u) << "unsigned";
    EXPECT_EQ(Load("UpdateInterval=4294967295\n").stored.interval, 60000u) << "unsigned";
    EXPECT_EQ(Load("UpdateInterval=750\n").stored.interval, 750u);
}

// The grid unit is a number of the grid-unit list (1 ... 50000): one outside comes to the
// nearer end, as the numbers above do. The other keys name one of a few choices with no
// order among them (which graph, which kind of shading or outline): a value that names none
// reads as the key's default. Either way the file gets the value read back.
TEST(SettingsFile, ValuesOutsideTheChoicesAreBroughtIntoThem) {
    struct Case {
        std::string key;
        int TSettingsFields::*field;
        int value;
        int expected;
    };
    std::vector<Case> cases = {
        {"GridUnit", &TSettingsFields::gridunit, 0, 1},
        {"GridUnit", &TSettingsFields::gridunit, -4, 1},
        {"GridUnit", &TSettingsFields::gridunit, 70000, 50000},
        {"GridUnit", &TSettingsFields::gridunit, 7, 7},
        {"GridUnit", &TSettingsFields::gridunit, 50000, 50000},
    };
    struct Choices {
        const char* key;
        int TSettingsFields::*field;
        int fallback;
    };
    // The fallbacks must match the defaults of a fresh file. Where the fallback is 1 the rows tell
    // it apart from clamping: -1 would clamp to 0 and 3 to 2, but both must give 1.
    for (const Choices k : {Choices{"DrawMode", &TSettingsFields::drawmode, 1},
                            Choices{"ShowLabels", &TSettingsFields::iFontState, 1},
                            Choices{"FancyMode", &TSettingsFields::iFancyState, 0},
                            Choices{"BorderLines", &TSettingsFields::iBorderLines, 0},
                            Choices{"ShadowMode", &TSettingsFields::ShadowMode, 1}}) {
        for (const int outside : {-1, 3, 7, 99}) {
            cases.push_back({k.key, k.field, outside, k.fallback});
        }
        for (const int kept : {0, 1, 2}) {
            cases.push_back({k.key, k.field, kept, kept});
        }
    }
    for (const auto& c : cases) {
        const std::string line = c.key + "=" + std::to_string(c.value) + "\n";
        const auto loaded = Load(line);
        EXPECT_EQ(loaded.fields.*c.field, c.expected) << line;
        const std::string written = Written(loaded.fields, loaded.stored);
        // The line breaks on both sides make the match exact; without the last one, an expected 1
        // would also be found in 15.
        EXPECT_NE(written.find("\n" + c.key + "=" + std::to_string(c.expected) + "\n"),
                  std::string::npos)
            << line;
    }
}

TEST(SettingsFile, TotalsAre64Bit) {
    struct Case {
        const char* text;
        std::uint64_t expected;
    };
    // The largest 64-bit number must survive, yet -1 reads as 4294967295, its unsigned 32-bit
    // value, and not as the 64-bit one. Text that is no number counts as 0.
    const Case cases[] = {{"0", 0},
                          {"4294967295", 4294967295ull},
                          {"4294967296", 4294967296ull},
                          {"18446744073709551615", 18446744073709551615ull},
                          {"-1", 4294967295ull},
                          {"junk", 0},
                          {"", 0}};
    for (const auto& c : cases) {
        const auto loaded = Load(std::string("TotalBytesDL=") + c.text + "\nTotalBytesUL=7\n");
        EXPECT_EQ(loaded.stored.totalDL, c.expected) << c.text;
        // An odd value in one total must not affect the key on the next line.
        EXPECT_EQ(loaded.stored.totalUL, 7u);
    }
    StoredValues stored;
    stored.totalDL = (1ull << 32) - 296 + 1000; // would have wrapped to 704 in 32 bits
    const auto text = Written(TSettingsFields{}, stored);
    EXPECT_NE(text.find("TotalBytesDL=4294968000\n"), std::string::npos);
}

// The totals alone, as the program saves them when it is ended without closing: every
// other line stays as the file had it, and the totals read back.
TEST(SettingsFile, TotalsAloneLeaveTheRestOfTheFile) {
    const std::string before = "; mine\n[Brennix]\nScreenX=5\ntotalbytesdl=1\nColorBG=junk\n";
    ProfileFile file(before);
    WriteTotals(file, 6'000'000'000ull, 70);
    // The existing key is found although its case differs, and its line is replaced in place with
    // the writer's spelling. The missing key is added at the end of the section. ColorBG=junk
    // stays, because this write does not pass the other values through the reader.
    EXPECT_EQ(file.Text(), "; mine\n[Brennix]\nScreenX=5\nTotalBytesDL=6000000000\nColorBG=junk\n"
                           "TotalBytesUL=70\n");
    // The text is cut from ScreenX on because Load puts its own section header in front.
    const auto loaded = Load(file.Text().substr(file.Text().find("ScreenX")));
    EXPECT_EQ(loaded.stored.totalDL, 6'000'000'000ull);
    EXPECT_EQ(loaded.stored.totalUL, 70u);
}

TEST(SettingsFile, FreshFileHasAll52KeysInOrderWithDefaultTexts) {
    StoredValues stored{{1728, 981, 160, 67}, 1000, 0, 0};
    const auto text = Written(TSettingsFields{}, stored);
    // The comparison covers order, spelling and number format at once. Empty texts still get a
    // line, as AdapterName and LinkedWindow show.
    const std::string expected =
        "[Brennix]\nScreenX=1728\nScreenY=981\nScreenW=160\nScreenH=67\nAverageDistance=3\n"
        "UpdateInterval=1000\nAdapter=0\nAdapterName=\nTotalBytesDL=0\nTotalBytesUL=0\nColorBG=$"
        "00303030\n"
        "ColorCombined=clYellow\nColorBorder=clSilver\nColorGrid=clSilver\nColorLabels=clWhite\n"
        "ColorShadow=clBlack\nColorSeparate=clBlack\nColorDL=clGreen\nColorDLAvg=clLime\n"
        "ColorUL=clMaroon\nColorULAvg=clRed\nLevelWidth=0\nPixelWidth=1\nGridUnit=2\n"
        "Transparency=30\nShowLabels=1\nFancyMode=0\nBorderLines=0\nDrawMode=1\nShadowMode=1\n"
        "FontSize=12\nFontName=Tahoma\nLinkedWindow=\nGridUnits=FALSE\nAlwaysOnTop=TRUE\n"
        "ShowInAltTab=TRUE\nShowInTaskbar=FALSE\nHideBorder=TRUE\nHideCaption=TRUE\n"
        "ClickThrough=FALSE\nHideOnMouseOver=FALSE\nSeparateValues=TRUE\nScaleEqually=TRUE\n"
        "AverageValues=FALSE\nFilledGraph=TRUE\nShowBackground=TRUE\nFontBold=FALSE\n"
        "ValuesInColor=TRUE\nShowShadow=TRUE\nShowDL=TRUE\nShowDLAvg=TRUE\nShowUL=TRUE\n"
        "ShowULAvg=TRUE\n";
    EXPECT_EQ(text, expected);
    // A new key needs its line in the text above and a higher count here.
    EXPECT_EQ(SettingsKeyOrder().size(), 53u);
}

TEST(SettingsFile, BackgroundOffIsWrittenUnderTheOldSpellingAndReadBack) {
    TSettingsFields fields;
    fields.bBG = false;
    // The file starts with the other spelling set to TRUE. Since find is case-sensitive, the two
    // checks together show that the old line was replaced and not left beside the new one, where
    // it could win when read.
    ProfileFile file("[Brennix]\nShowBackground=TRUE\n");
    WriteSettings(file, fields, StoredValues{});
    EXPECT_NE(file.Text().find("Showbackground=FALSE"), std::string::npos);
    EXPECT_EQ(file.Text().find("ShowBackground=TRUE"), std::string::npos);
    TSettingsFields back;
    StoredValues stored;
    ReadSettings(file, kFullHd, back, stored);
    EXPECT_FALSE(back.bBG);
}

TEST(SettingsFile, EveryFieldSurvivesAWriteAndRead) {
    // Each value set here differs from its default, so a key that the writer or reader drops shows
    // up as a difference. Each also lies within its allowed range, since the reader would
    // otherwise correct it and the comparison would fail. A new field is covered only once it is
    // given such a value here.
    TSettingsFields fields;
    fields.ColDL = 0x123456;
    fields.ColComb = 0xFF00FF;
    fields.bDL = false;
    fields.bFilledGraph = false;
    fields.bGridunits = true;
    fields.iBorderLines = 2;
    fields.iFancyState = 1;
    fields.iFontState = 2;
    fields.avg_value = 9;
    fields.tpCount = 0;
    fields.gridunit = 50000;
    fields.AdapterItemIndex = 3;
    fields.AdapterName = "wlp2s0";
    fields.drawmode = 2;
    fields.ShadowMode = 0;
    fields.LevelWidth = 12;
    fields.PixelWidth = 3;
    fields.FontSize = 20;
    fields.FontName = "DejaVu Sans";
    // The quotes and the outer spaces must come back unchanged, although the reader strips spaces
    // around plain text such as a font name.
    fields.LinkedWindow = " \"Terminal\", Calc ";
    // -4 is the lowest left edge that is kept, and 1 << 40 does not fit 32 bits, so a narrowed
    // total would be noticed.
    const StoredValues stored{{-4, 10, 300, 100}, 5000, 1ull << 40, 123};
    ProfileFile file;
    WriteSettings(file, fields, stored);
    TSettingsFields back;
    StoredValues backStored;
    ReadSettings(ProfileFile(file.Text()), kFullHd, back, backStored);
    EXPECT_EQ(back, fields);
    EXPECT_EQ(backStored, stored);
}

TEST(SettingsFile, BadFilesNeverStopTheOtherKeys) {
    const std::string files[] = {
        std::string("\0\xff\xfe[\x01garbage\n=\n==\n[", 18),
        "[Brennix]\nScreenX=12junk\nColorBG=neither\nFontName=\"\nPixelWidth=abc\n",
        "[Brennix]\nDrawMode=0\n[Brennix]\nDrawMode=2\nshowdl=FALSE\nSHOWDL=TRUE\n",
    };
    for (const auto& text : files) {
        TSettingsFields fields;
        StoredValues stored;
        ProfileFile file(text);
        ReadSettings(file, kFullHd, fields, stored);
        WriteSettings(file, fields, stored);
        // The next write leaves every key readable with the value just written.
        TSettingsFields again;
        StoredValues againStored;
        // The written text is parsed anew, so the check depends on what would be on disk and not
        // on the state of the profile object.
        ReadSettings(ProfileFile(file.Text()), kFullHd, again, againStored);
        EXPECT_EQ(again, fields);
        EXPECT_EQ(againStored, stored);
        for (const auto key : SettingsKeyOrder()) {
            EXPECT_TRUE(ProfileFile(file.Text()).HasKey("Brennix", key)) << key;
        }
    }
    const auto odd = Load("ScreenX=12junk\nColorBG=neither\nPixelWidth=abc\nDrawMode=0\n");
    // The integer reader takes the leading digits and ignores the rest, unlike the colour reader,
    // which falls back to the default for the whole value.
    EXPECT_EQ(odd.stored.bounds.left, 12);
    EXPECT_EQ(odd.fields.ColBG, 0x303030u);
    EXPECT_EQ(odd.fields.PixelWidth, 1) << "0 from the integer reader, then the control range";
    // ShowDL is on by default, so false proves two things: keys under a repeated section header
    // are still read, and the first of two duplicate keys counts.
    EXPECT_EQ(Load("DrawMode=0\n[Brennix]\nDrawMode=2\nshowdl=FALSE\nSHOWDL=TRUE\n").fields.bDL,
              false);
}

TEST(SettingsFile, FirstRunTest) {
    // A missing ScreenX, an empty one and the value 50000 all count as a first run. Zero does not,
    // because it is a valid left edge, so an empty value must not be treated as 0 here.
    EXPECT_TRUE(IsFirstRun(ProfileFile("")));
    EXPECT_TRUE(IsFirstRun(ProfileFile("[Brennix]\nScreenX=50000\n")));
    EXPECT_TRUE(IsFirstRun(ProfileFile("[Brennix]\nScreenX=\n")));
    EXPECT_FALSE(IsFirstRun(ProfileFile("[Brennix]\nScreenX=0\n")));
    EXPECT_FALSE(IsFirstRun(ProfileFile("[Brennix]\nscreenx=1728\n")));
}

} // namespace
