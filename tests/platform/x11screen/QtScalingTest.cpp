/*
 * Checks, on values built in the tests, how the scaling that Qt applies on X11 is worked out from
 * the desktop's settings. A dpi is read from the X resources and from XSETTINGS data, and one of
 * the two is chosen. That dpi, the screens and the QT_ environment settings give each screen a
 * scale, and the largest factor among the scales is the device pixel ratio. A scale also holds a
 * separate geometry factor, which turns a screen's native pixels into its logical area; the tests
 * at the end show where the two factors part.
 */
#include "platform/x11screen/QtScaling.h"
#include "support/XSettingsData.h"

#include <gtest/gtest.h>

namespace brennix {
namespace {

// The default size in millimetres keeps the physical dpi neutral: 1920 px on 508 mm is 1920 / 508
// * 25.4 = 96 dpi, a factor of 1. The y position is left as NativeScreen sets it.
NativeScreen Screen(const char* name, int x, int width, int height, double widthMm = 508,
                    double heightMm = 286) {
    NativeScreen s;
    s.name = name;
    s.x = x;
    s.width = width;
    s.height = height;
    s.widthMm = widthMm;
    s.heightMm = heightMm;
    return s;
}

// Gives the factors in the order of `screens`. It also expects each geometry factor to equal the
// factor, so a case where the two differ has to call QtScreenScales itself.
std::vector<double> Factors(const std::vector<NativeScreen>& screens, std::optional<int> dpi,
                            const QtScalingEnvironment& env) {
    std::vector<double> factors;
    for (const QtScreenScale& scale : QtScreenScales(screens, dpi, env)) {
        EXPECT_DOUBLE_EQ(scale.geometryFactor, scale.factor);
        factors.push_back(scale.factor);
    }
    return factors;
}

// The name must start the line in this exact case and be followed by a colon and a tab. The value
// may have spaces around it and is rounded to a whole number, so 144.5 gives 145 and 143.4 gives
// 143. A later line replaces an earlier one only if its value can be read: "big" leaves 144
// standing, while -1 takes its place.
TEST(QtScaling, XftDpiIsTheLastWholeNumberOfItsExactLine) {
    struct Case {
        const char* resources;
        std::optional<int> dpi;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"Xft.dpi:\t144\n", 144},
        {"Xcursor.size:\t24\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
        {"Xft.dpi:\t144", 144},
        {"Xft.dpi:\t 120 \r\n", 120},
        {"Xft.dpi:\t+96\n", 96},
        {"Xft.dpi:\t144.5\n", 145},
        {"Xft.dpi:\t143.4\n", 143},
        {"Xft.dpi:\t1.2e2\n", 120},
        {"Xft.dpi:\tinf\n", std::nullopt},
        {"Xft.dpi:\t1e300\n", std::nullopt},
        {"Xft.dpi:\t144,5\n", std::nullopt},
        {"Xft.dpi:\t144dpi\n", std::nullopt},
        {"Xft.dpi:\t0x90\n", std::nullopt},
        {"Xft.dpi:\t99999999999\n", std::nullopt},
        {"Xft.dpi:\t\n", std::nullopt},
        {"Xft.dpi: 144\n", std::nullopt},
        {"xft.dpi:\t144\n", std::nullopt},
        {"*Xft.dpi:\t144\n", std::nullopt},
        {" Xft.dpi:\t144\n", std::nullopt},
        {"Xft.dpi:\t144\nXft.dpi:\tbig\n", 144},
        {"Xft.dpi:\t144\nXft.dpi:\t-1\n", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XftDpiFromResources(c.resources), c.dpi) << '"' << c.resources << '"';
    }
}

// The setting holds 1024ths of a dot, and the division cuts towards zero: 147 * 1024 - 1 gives
// 146, and -1 gives 0 rather than -1. Text is accepted if it is a number, so "147456" gives 144.
// Among settings of the same name the serial decides, not the place: serial 5 wins over the 4 that
// follows it.
TEST(QtScaling, XSettingsDpiIsTheLatestXftDpiSettingOver1024) {
    using xsettingstest::Builder;
    struct Case {
        const char* what;
        std::string data;
        std::optional<int> dpi;
    };
    // In the damaged data, what was read whole before the end still counts: five settings
    // announced with one present gives 144. Cutting at 30 bytes goes through the four-byte value,
    // which starts at byte 28. The last case passes its length of 9 because the zero bytes would
    // otherwise end the string; a header takes 12.
    const Case cases[] = {
        {"no manager", "", std::nullopt},
        {"144 dpi",
         Builder().Integer("Gtk/CursorThemeSize", 24).Integer("Xft/DPI", 144 * 1024).Data(), 144},
        {"big-endian", Builder(true).Integer("Xft/DPI", 192 * 1024).Data(), 192},
        {"a fraction of a dot is cut off", Builder().Integer("Xft/DPI", 147 * 1024 - 1).Data(),
         146},
        {"-1, the default, gives 0", Builder().Integer("Xft/DPI", -1).Data(), 0},
        {"after a string and a colour",
         Builder()
             .String("Net/ThemeName", "Adwaita")
             .Color("Gtk/Color")
             .Integer("Xft/DPI", 98304)
             .Data(),
         96},
        {"as text", Builder().String("Xft/DPI", "147456").Data(), 144},
        {"as text that is no number", Builder().String("Xft/DPI", "lots").Data(), std::nullopt},
        {"as a colour", Builder().Color("Xft/DPI").Data(), std::nullopt},
        {"another name", Builder().Integer("Xft/DPIs", 147456).Data(), std::nullopt},
        {"the higher serial wins",
         Builder().Integer("Xft/DPI", 147456, 5).Integer("Xft/DPI", 98304, 4).Data(), 144},
        {"a negative serial never counts", Builder().Integer("Xft/DPI", 147456, -2).Data(),
         std::nullopt},
        {"more settings announced than there are", Builder().Integer("Xft/DPI", 147456).Data(5),
         144},
        {"cut short in the value", Builder().Integer("Xft/DPI", 147456).Data().substr(0, 30),
         std::nullopt},
        {"a bad byte order", "\x02" + Builder().Integer("Xft/DPI", 147456).Data().substr(1),
         std::nullopt},
        {"fewer than a header", std::string("\0\0\0\0\0\0\0\0\1", 9), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XSettingsDpi(c.data), c.dpi) << c.what;
    }
    // The XSETTINGS value wins whenever there is one, even a 0, which the ratio then counts as 96.
    // Only a missing value lets the resources' 120 through.
    EXPECT_EQ(QtForcedDpi(120, 144), 144);
    EXPECT_EQ(QtForcedDpi(120, 0), 0);
    EXPECT_EQ(QtForcedDpi(120, std::nullopt), 120);
}

// The dpi's factor is dpi / 96, raised to at least 1, then rounded by the policy, and only then
// multiplied by QT_SCALE_FACTOR. With 144 dpi, Floor and a scale factor of 1.5 that is 1.5, then
// 1, then 1.5; rounding after the product would give 2.
TEST(QtScaling, RatioFromDpiAndEnvironment) {
    struct Case {
        const char* what;
        std::optional<int> dpi;
        // Settings a case does not name stay unset, which differs from "0": an unset
        // enableHighDpiScaling leaves scaling on.
        QtScalingEnvironment env;
        double ratio;
    };
    const Case cases[] = {
        {"no Xft.dpi", std::nullopt, {}, 1},
        {"Xft.dpi 96", 96, {}, 1},
        {"Xft.dpi 144", 144, {}, 1.5},
        {"Xft.dpi 192", 192, {}, 2},
        {"Xft.dpi 120", 120, {}, 1.25},
        {"Xft.dpi 72: never below 1", 72, {}, 1},
        {"Xft.dpi 0 counts as 96", 0, {}, 1},
        {"Xft.dpi -1 counts as 96", -1, {}, 1},
        {"QT_SCALE_FACTOR=2", std::nullopt, {.scaleFactor = "2"}, 2},
        {"QT_SCALE_FACTOR=2 on 144", 144, {.scaleFactor = "2"}, 3},
        {"QT_SCALE_FACTOR=0.5 on 192: the global factor may go below 1",
         192,
         {.scaleFactor = "0.5"},
         1},
        {"QT_SCALE_FACTOR=0.5 alone: the ratio is never below 1",
         std::nullopt,
         {.scaleFactor = "0.5"},
         1},
        {"QT_SCALE_FACTOR with spaces", std::nullopt, {.scaleFactor = " 1.75 "}, 1.75},
        {"QT_SCALE_FACTOR=1,5 is no number", 144, {.scaleFactor = "1,5"}, 1.5},
        {"QT_SCALE_FACTOR=0 is ignored", 144, {.scaleFactor = "0"}, 1.5},
        {"QT_SCALE_FACTOR=inf is ignored", 144, {.scaleFactor = "inf"}, 1.5},
        {"QT_ENABLE_HIGHDPI_SCALING=0", 144, {.enableHighDpiScaling = "0"}, 1},
        {"QT_ENABLE_HIGHDPI_SCALING=0 keeps QT_SCALE_FACTOR",
         144,
         {.enableHighDpiScaling = "0", .scaleFactor = "2"},
         2},
        {"QT_ENABLE_HIGHDPI_SCALING=1", 144, {.enableHighDpiScaling = "1"}, 1.5},
        {"QT_ENABLE_HIGHDPI_SCALING=no is no number: scaling stays on",
         144,
         {.enableHighDpiScaling = "no"},
         1.5},
        {"QT_ENABLE_HIGHDPI_SCALING=0x0 is a number", 144, {.enableHighDpiScaling = "0x0"}, 1},
        {"Round 1.5", 144, {.roundingPolicy = "Round"}, 2},
        {"Round 1.25", 120, {.roundingPolicy = "Round"}, 1},
        {"Floor 1.5", 144, {.roundingPolicy = "Floor"}, 1},
        {"floor in any case", 192 + 48, {.roundingPolicy = "fLOOR"}, 2},
        {"Ceil 1.25", 120, {.roundingPolicy = "Ceil"}, 2},
        {"RoundPreferFloor 1.5", 144, {.roundingPolicy = "RoundPreferFloor"}, 1},
        {"RoundPreferFloor 1.75", 168, {.roundingPolicy = "RoundPreferFloor"}, 2},
        {"PassThrough 1.5", 144, {.roundingPolicy = "PassThrough"}, 1.5},
        {"an unknown policy passes through", 144, {.roundingPolicy = "Nearest"}, 1.5},
        {"rounding leaves QT_SCALE_FACTOR alone",
         144,
         {.scaleFactor = "1.5", .roundingPolicy = "Floor"},
         1.5},
        {"QT_FONT_DPI replaces Xft.dpi", 144, {.fontDpi = "192"}, 2},
        {"QT_FONT_DPI=0 does not", 144, {.fontDpi = "0"}, 1.5},
        {"QT_SCREEN_SCALE_FACTORS by order", 144, {.screenScaleFactors = "2"}, 2},
        {"QT_SCREEN_SCALE_FACTORS by name", 144, {.screenScaleFactors = "DP-1=1.25"}, 1.25},
        {"QT_SCREEN_SCALE_FACTORS for another name", 144, {.screenScaleFactors = "HDMI-9=3"}, 1.5},
        {"QT_SCREEN_SCALE_FACTORS are rounded too",
         96,
         {.screenScaleFactors = "1.5", .roundingPolicy = "Round"},
         2},
        {"QT_SCREEN_SCALE_FACTORS of 1 alone leave the dpi's factor",
         144,
         {.screenScaleFactors = "1"},
         1.5},
        {"QT_SCREEN_SCALE_FACTORS beside QT_ENABLE_HIGHDPI_SCALING=0",
         144,
         {.enableHighDpiScaling = "0", .screenScaleFactors = "2"},
         2},
        {"QT_SCREEN_SCALE_FACTORS times QT_SCALE_FACTOR",
         96,
         {.scaleFactor = "1.5", .screenScaleFactors = "2"},
         3},
        {"QT_USE_PHYSICAL_DPI: 1920 px on 338.7 mm is 144 dpi", 96, {.usePhysicalDpi = "1"}, 1.5},
    };
    for (const Case& c : cases) {
        // The smaller panel is used only where the physical dpi is asked for; 338.7 by 190.5 mm
        // comes to 144 dpi both ways. The name DP-1 is what the by-name entries have to match.
        const std::vector<NativeScreen> screens = {c.env.usePhysicalDpi
                                                       ? Screen("DP-1", 0, 1920, 1080, 338.7, 190.5)
                                                       : Screen("DP-1", 0, 1920, 1080)};
        EXPECT_DOUBLE_EQ(QtDevicePixelRatio(QtScreenScales(screens, c.dpi, c.env)), c.ratio)
            << c.what;
    }
}

TEST(QtScaling, EachScreenItsOwnFactorAndTheRatioTheLargest) {
    // "right" is first in the list though it lies to the right, so entries without a name go by
    // list order and not by position.
    const std::vector<NativeScreen> screens = {Screen("right", 1920, 1920, 1080),
                                               Screen("left", 0, 1920, 1080)};
    QtScalingEnvironment env;
    env.screenScaleFactors = "1.25;left=2";
    EXPECT_EQ(Factors(screens, 144, env), (std::vector<double>{1.25, 2}));
    EXPECT_DOUBLE_EQ(QtDevicePixelRatio(QtScreenScales(screens, 144, env)), 2);
    // A named entry takes a place in the order too: the second number is the second screen's.
    env.screenScaleFactors = "left=2;1.25";
    // "left=2" uses up the first place, so "right" gets no entry and keeps 144 / 96 = 1.5. The
    // 1.25 then falls to "left" and replaces the 2 given by name.
    EXPECT_EQ(Factors(screens, 144, env), (std::vector<double>{1.5, 1.25}));
    // A factor of 1 alone sets nothing: the dpi's 1.5 holds on both.
    env.screenScaleFactors = "left=1";
    EXPECT_EQ(Factors(screens, 144, env), (std::vector<double>{1.5, 1.5}));
    env.screenScaleFactors = "right=2;left=1";
    // Here the 1 does count, because "right=2" came before it: "left" gets 1, not the dpi's 1.5.
    EXPECT_EQ(Factors(screens, 144, env), (std::vector<double>{2, 1}));
    // Empty entries, text that is no number, and factors of 0 or below are passed over. Only
    // "right=3" takes effect, and "left" keeps 96 / 96 = 1.
    env.screenScaleFactors = ";;junk;-1;left=0;right=3";
    EXPECT_EQ(Factors(screens, 96, env), (std::vector<double>{3, 1}));
}

TEST(QtScaling, AScreenGivenOneBeforeAnotherScreensFactorKeepsTheGeometryOfThatMoment) {
    const std::vector<NativeScreen> screens = {Screen("right", 1920, 1920, 1080),
                                               Screen("left", 0, 1920, 1080)};
    QtScalingEnvironment env;
    // The order matters: when "right=1" is read no other factor is set yet, so its geometry is
    // still worked out with the dpi's 1.5. "left=1.25" then makes the 1 count as the factor, but
    // the geometry stays.
    env.screenScaleFactors = "right=1;left=1.25";
    const std::vector<QtScreenScale> scales = QtScreenScales(screens, 144, env);
    EXPECT_EQ(scales, (std::vector<QtScreenScale>{{1, 1.5}, {1.25, 1.25}}));
    // The area is divided by the geometry factor, 1920 / 1.5 = 1280, while the pixel size below
    // multiplies that by the factor of 1, so it falls short of the native 1920.
    EXPECT_EQ(QtLogicalArea(screens[0], scales[0]), (MonitorArea{1920, 0, 1280, 720}));
    EXPECT_EQ(QtDevicePixelSize(screens[0], scales[0]), (ScreenSize{1280, 720}));
    // The ratio is the largest factor; the geometry factor of 1.5 has no part in it.
    EXPECT_DOUBLE_EQ(QtDevicePixelRatio(scales), 1.25);
}

TEST(QtScaling, GeometryKeepsItsCornerAndScalesItsSize) {
    const NativeScreen right = Screen("right", 1920, 1920, 1080);
    const QtScreenScale half{1.5, 1.5};
    const QtScreenScale two{2, 2};
    EXPECT_EQ(QtLogicalArea(right, half), (MonitorArea{1920, 0, 1280, 720}));
    EXPECT_EQ(QtDevicePixelSize(right, half), (ScreenSize{1920, 1080}));
    const NativeScreen odd = Screen("odd", 0, 1001, 999);
    // Sizes go to the nearest whole number: 1001 / 1.5 = 667.3 gives 667, and back again 667 * 1.5
    // = 1000.5 gives 1001.
    EXPECT_EQ(QtLogicalArea(odd, half), (MonitorArea{0, 0, 667, 666}));
    EXPECT_EQ(QtDevicePixelSize(odd, half), (ScreenSize{1001, 999}));
    EXPECT_EQ(QtLogicalArea(odd, two), (MonitorArea{0, 0, 501, 500}));
    // The way back starts from the rounded logical size, so it can exceed the native one: 1001 / 2
    // = 500.5 becomes 501, and 501 * 2 = 1002.
    EXPECT_EQ(QtDevicePixelSize(odd, two), (ScreenSize{1002, 1000}));
    EXPECT_EQ(QtLogicalArea(odd, QtScreenScale{}), (MonitorArea{0, 0, 1001, 999}));
}

} // namespace
} // namespace brennix
