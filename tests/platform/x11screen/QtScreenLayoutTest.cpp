/*
 * Builds RandR facts by hand and checks the list of screens that QtNativeScreens derives from
 * them: which monitors or outputs become screens, in what order, which one is primary and what
 * physical size each gets. Server, Output and Monitor give a plain baseline, and a test bends
 * single fields of it before the call. Layout cuts the result down to Seen rows for the table of
 * cases, which therefore says nothing about millimetres; a separate test reads those from the
 * NativeScreen itself. The last test covers the name used when no monitor supplies one.
 */
#include "platform/x11screen/QtScreenLayout.h"

#include <gtest/gtest.h>

namespace brennix {
namespace {

// One X screen 3840 x 1080 (1016 x 286 mm) on a RandR 1.5 server.
RandrFacts Server() {
    RandrFacts facts;
    facts.level = RandrLevel::Monitors;
    facts.rootWidth = 3840;
    facts.rootHeight = 1080;
    facts.rootWidthMm = 1016;
    facts.rootHeightMm = 286;
    facts.fallbackName = ":1.0";
    // Zero is an answer that matches no output, as the ids used here start at 1. It differs from a
    // reset value, which means that there was no answer at all.
    facts.primaryOutput = 0;
    return facts;
}

// The connected and enabled fields keep their defaults, so a case that needs an output switched
// off clears them itself.
RandrOutput Output(std::uint32_t id, const char* name, int x, int width) {
    RandrOutput output;
    output.id = id;
    output.name = name;
    output.crtc = RandrCrtc{x, 0, width, 1080, true, kRandrRotate0};
    output.widthMm = 500;
    output.heightMm = 280;
    return output;
}

// The 254 x 143 mm differ from the 500 x 280 mm of Output, so a physical size in a result shows
// which of the two it came from.
RandrMonitor Monitor(const char* name, int x, int width, std::vector<std::uint32_t> outputs,
                     bool primary = false) {
    RandrMonitor monitor;
    monitor.name = name;
    monitor.primary = primary;
    monitor.x = x;
    monitor.width = width;
    monitor.height = 1080;
    monitor.widthMm = 254;
    monitor.heightMm = 143;
    monitor.outputs = std::move(outputs);
    return monitor;
}

struct Seen {
    std::string name;
    int x, y, width, height;
    bool primary;
    // Comparing whole vectors of these rows checks the order and the number of screens along with
    // their fields.
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Layout(const RandrFacts& facts) {
    std::vector<Seen> seen;
    for (const NativeScreen& s : QtNativeScreens(facts)) {
        seen.push_back({s.name, s.x, s.y, s.width, s.height, s.primary});
    }
    return seen;
}

// GoogleTest finds this through the namespace of Seen, so it has to stay in the same one. A
// primary screen prints as "DP-1 1920x1080+0+0 *".
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.name << " " << s.width << "x" << s.height << "+" << s.x << "+" << s.y
        << (s.primary ? " *" : "");
}

TEST(QtScreenLayout, ChoosesAndOrdersTheMonitorsAsQtDoes) {
    struct Case {
        const char* what;
        RandrFacts facts;
        std::vector<Seen> expected;
    };
    std::vector<Case> cases;
    {
        RandrFacts f = Server();
        f.outputs = {Output(1, "DP-1", 0, 1920), Output(2, "HDMI-1", 1920, 1920)};
        f.monitors = {Monitor("DP-1", 0, 1920, {1}), Monitor("HDMI-1", 1920, 1920, {2})};
        cases.push_back(
            {"no primary set: the first leads",
             f,
             {{"DP-1", 0, 0, 1920, 1080, true}, {"HDMI-1", 1920, 0, 1920, 1080, false}}});
    }
    {
        RandrFacts f = Server();
        f.outputs = {Output(1, "DP-1", 0, 1920), Output(2, "HDMI-1", 1920, 1920)};
        f.monitors = {Monitor("DP-1", 0, 1920, {1}), Monitor("HDMI-1", 1920, 1920, {2}, true)};
        cases.push_back(
            {"the primary monitor leads",
             f,
             {{"HDMI-1", 1920, 0, 1920, 1080, true}, {"DP-1", 0, 0, 1920, 1080, false}}});
    }
    {
        RandrFacts f = Server();
        // Output 2 is listed only by the second monitor, and that link alone makes it primary.
        f.primaryOutput = 2;
        f.outputs = {Output(1, "DP-1", 0, 1920), Output(2, "HDMI-1", 1920, 1920)};
        f.monitors = {Monitor("DP-1", 0, 1920, {1}), Monitor("HDMI-1", 1920, 1920, {2})};
        cases.push_back(
            {"the monitor holding the primary output leads, though not flagged",
             f,
             {{"HDMI-1", 1920, 0, 1920, 1080, true}, {"DP-1", 0, 0, 1920, 1080, false}}});
    }
    {
        RandrFacts f = Server();
        f.outputs = {Output(1, "DP-1", 0, 1920), Output(2, "HDMI-1", 1920, 1920)};
        f.monitors = {Monitor("wall", 0, 3840, {1, 2})};
        cases.push_back({"one monitor set over two outputs is one screen",
                         f,
                         {{"wall", 0, 0, 3840, 1080, true}}});
    }
    {
        RandrFacts f = Server();
        f.outputs = {Output(1, "screen", 0, 3840)};
        // The second monitor lists no output, so its own flag has to be enough to put it first.
        f.monitors = {Monitor("left", 0, 1920, {1}), Monitor("right", 1920, 1920, {}, true)};
        cases.push_back(
            {"two monitors set on one wide output, the second primary",
             f,
             {{"right", 1920, 0, 1920, 1080, true}, {"left", 0, 0, 1920, 1080, false}}});
    }
    {
        RandrFacts f = Server();
        f.outputs = {Output(1, "A", 0, 1280), Output(2, "B", 1280, 1280),
                     Output(3, "C", 2560, 1280)};
        // The expected order is what results from putting each flagged monitor at the front as it
        // is met: A, then C A, then C A B. Only the front one is reported as primary.
        f.monitors = {Monitor("A", 0, 1280, {1}, true), Monitor("B", 1280, 1280, {2}),
                      Monitor("C", 2560, 1280, {3}, true)};
        cases.push_back({"two flagged primaries: the last leads, the earlier follows it",
                         f,
                         {{"C", 2560, 0, 1280, 1080, true},
                          {"A", 0, 0, 1280, 1080, false},
                          {"B", 1280, 0, 1280, 1080, false}}});
    }
    {
        RandrFacts f = Server();
        // The width of 0 makes it empty, although Monitor still sets a height of 1080. Size and
        // name both come from the server's facts instead.
        f.monitors = {Monitor("", 0, 0, {})};
        cases.push_back({"an empty unnamed monitor is the root window under the display's name",
                         f,
                         {{":1.0", 0, 0, 3840, 1080, true}}});
    }
    {
        RandrFacts f = Server();
        cases.push_back({"no monitors: the root window", f, {{":1.0", 0, 0, 3840, 1080, true}}});
    }
    {
        RandrFacts f = Server();
        f.level = RandrLevel::None;
        // The monitor is there to show that the level decides: without RandR the list is ignored.
        f.monitors = {Monitor("DP-1", 0, 1920, {})};
        cases.push_back({"no RandR: the root window", f, {{":1.0", 0, 0, 3840, 1080, true}}});
    }
    {
        RandrFacts f = Server();
        f.level = RandrLevel::Outputs;
        f.primaryOutput = 3;
        // This output still has a CRTC but is not connected, while the idle one below is connected
        // but has no CRTC. Each fails one condition, so two of the four outputs remain.
        RandrOutput off = Output(2, "VGA-1", 0, 1024);
        off.connected = false;
        RandrOutput idle = Output(4, "DP-2", 0, 800);
        idle.enabled = false;
        idle.crtc.reset();
        f.outputs = {Output(1, "DP-1", 0, 1920), off, Output(3, "HDMI-1", 1920, 1920), idle};
        cases.push_back(
            {"RandR 1.2: connected outputs with a CRTC, the primary output first",
             f,
             {{"HDMI-1", 1920, 0, 1920, 1080, true}, {"DP-1", 0, 0, 1920, 1080, false}}});
    }
    {
        RandrFacts f = Server();
        f.level = RandrLevel::Outputs;
        // A connected output with a CRTC is present, yet it is not used once the primary is
        // unknown.
        f.primaryOutput.reset();
        f.outputs = {Output(1, "DP-1", 0, 1920)};
        cases.push_back({"RandR 1.2 without an answer about the primary: the root window",
                         f,
                         {{":1.0", 0, 0, 3840, 1080, true}}});
    }
    {
        RandrFacts f = Server();
        f.level = RandrLevel::Outputs;
        RandrOutput off = Output(1, "VGA-1", 0, 1024);
        off.connected = false;
        f.outputs = {off};
        cases.push_back({"RandR 1.2 with only a disconnected output: the root window",
                         f,
                         {{":1.0", 0, 0, 3840, 1080, true}}});
    }
    {
        RandrFacts f = Server();
        RandrOutput off = Output(2, "HDMI-1", 1920, 1920);
        off.connected = false;
        // The id points at an output that the second monitor does list, but a disconnected output
        // does not count. The first monitor then leads, and the second stays in the list.
        f.primaryOutput = 2;
        f.outputs = {Output(1, "DP-1", 0, 1920), off};
        f.monitors = {Monitor("DP-1", 0, 1920, {1}), Monitor("HDMI-1", 1920, 1920, {2})};
        cases.push_back(
            {"a disconnected primary output makes its monitor no primary",
             f,
             {{"DP-1", 0, 0, 1920, 1080, true}, {"HDMI-1", 1920, 0, 1920, 1080, false}}});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(Layout(c.facts), c.expected) << c.what;
    }
}

// The three monitors take their millimetres from three sources: the output, the density of the X
// screen, and the monitor itself.
TEST(QtScreenLayout, PhysicalSizeFollowsTheOutputOfASingleCrtcMonitor) {
    RandrFacts f = Server();
    RandrOutput turned = Output(1, "DP-1", 0, 1080);
    turned.crtc = RandrCrtc{0, 0, 1080, 1920, true, kRandrRotate90};
    RandrOutput blind = Output(2, "HDMI-1", 1080, 1920);
    blind.widthMm = 0;
    blind.heightMm = 0;
    f.outputs = {turned, blind, Output(3, "DP-2", 3000, 800)};
    RandrMonitor first = Monitor("DP-1", 0, 1080, {1});
    // The height has to match the turned CRTC of 1080 x 1920. Otherwise the monitor would count as
    // different from its CRTC and keep its own millimetres.
    first.height = 1920;
    RandrMonitor shared = Monitor("pair", 3000, 800, {3});
    shared.height = 600; // not the CRTC's rectangle
    f.monitors = {first, Monitor("HDMI-1", 1080, 1920, {2}), shared};
    const std::vector<NativeScreen> screens = QtNativeScreens(f);
    // Stops the test here on a wrong count, as the lines below index the vector.
    ASSERT_EQ(screens.size(), 3U);
    // Turned by a quarter: the output's millimetres swap.
    EXPECT_DOUBLE_EQ(screens[0].widthMm, 280);
    EXPECT_DOUBLE_EQ(screens[0].heightMm, 500);
    // An output without millimetres: the X screen's density.
    EXPECT_DOUBLE_EQ(screens[1].widthMm, 1920.0 * 1016 / 3840);
    // The two sizes come to 508 mm (half of 1016) and 286 mm.
    EXPECT_DOUBLE_EQ(screens[1].heightMm, 1080.0 * 286 / 1080);
    // A monitor that is not its CRTC keeps its own size and millimetres.
    EXPECT_EQ(screens[2].height, 600);
    EXPECT_DOUBLE_EQ(screens[2].widthMm, 254);
}

TEST(QtScreenLayout, FallbackNameIsTheDisplayWithTheScreenNumber) {
    // The screen number is appended only where the display lacks one; the two names below already
    // end in theirs and stay as they are.
    EXPECT_EQ(QtFallbackScreenName(":1", 0), ":1.0");
    EXPECT_EQ(QtFallbackScreenName(":1.0", 0), ":1.0");
    EXPECT_EQ(QtFallbackScreenName("localhost:10.1", 1), "localhost:10.1");
}

} // namespace
} // namespace brennix
