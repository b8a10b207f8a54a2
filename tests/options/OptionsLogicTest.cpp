// The options window's logic against controls held in memory: both directions of copying,
// the enabling rules, the triple-state cycle, the transparency floor and the presets.
#include "options/OptionsLogic.h"
#include "FakeControls.h"
#include "FakeMonitor.h"
#include "options/ExternalAddress.h"

#include <gtest/gtest.h>
#include <variant>

using namespace brennix;
using F = TSettingsFields;
using S = TCheckState;

namespace {

// Joins the logic to controls in memory and to the recording monitor, so a test works a control by
// name and reads the outcome from `monitor`. GoogleTest builds a new fixture for each test, so no
// setting carries over from one test to the next.
class OptionsLogic : public ::testing::Test {
protected:
    OptionsLogic() {
        // This is the path from a worked control to the logic: a click or a new text calls back
        // with the control's name, and the logic then stores and applies the change. It is in
        // place before a test body runs.
        controls.changed = [this](std::string_view name) { logic.ControlChanged(name); };
    }
    // Fills the controls from the settings, then drops the calls recorded so far, so that counts
    // start with the test's own steps. A test that wants other starting settings must change
    // `monitor.fields` before calling this.
    void Create() {
        logic.FormCreate();
        monitor.calls.clear();
    }

    FakeMonitor monitor;
    FakeControls controls;
    // Declared last because it is built from the two members above: they have to exist before it
    // and be destroyed after it.
    TOptionsLogic logic{controls, monitor};
};

// Which control shows which setting, written out apart from the window's own table.
struct Binding {
    const char* control;
    // The type of the member pointer selects the kind of check in the visit below. Numbers alone
    // do not settle it, since triple-state boxes, lists and number boxes share std::int32_t, so
    // those are told apart by the control's name.
    std::variant<TColor F::*, bool F::*, std::int32_t F::*, std::string F::*> field;
};

// A test that read the pairs from the window's table would agree with any wrong pair in it, so
// these rows have to be kept by hand. The draw mode and the update interval are left out because
// they do not map one control to one field.
const Binding kBindings[] = {
    {"PanelBG", &F::ColBG},
    {"PanelCombined", &F::ColComb},
    {"PanelBorder", &F::ColBorder},
    {"PanelGrid", &F::ColGrid},
    {"PanelDL", &F::ColDL},
    {"PanelDLAvg", &F::ColDLAvg},
    {"PanelUL", &F::ColUL},
    {"PanelULAvg", &F::ColULAvg},
    {"PanelFont", &F::ColFont},
    {"PanelShadow", &F::ColShadow},
    {"PanelSeparate", &F::ColSeparate},
    {"cbBG", &F::bBG},
    {"cbBold", &F::bBold},
    {"cbDL", &F::bDL},
    {"cbDLAvg", &F::bDLAvg},
    {"cbUL", &F::bUL},
    {"cbULAvg", &F::bULAvg},
    {"cbSeparate", &F::bSeparate},
    {"AlwaysOnTop", &F::bOnTop},
    {"cbClickThrough", &F::bClickThrough},
    {"HideOnMouseOver", &F::bHideOnMouseOver},
    {"cbValuesInColor", &F::bValuesInColor},
    {"filledgraph", &F::bFilledGraph},
    {"cbScaleEqually", &F::bScaleEqually},
    {"cbAverage", &F::bAverage},
    {"cbGridUnits", &F::bGridunits},
    {"HideCaption", &F::bHideCaption},
    {"HideBorder", &F::bHideBorder},
    {"ShowInAltTab", &F::bShowInaltTab},
    {"ShowInTaskbar", &F::bShowInTaskbar},
    {"cbBorderLines", &F::iBorderLines},
    {"cbFont", &F::iFontState},
    {"cbShadow", &F::ShadowMode},
    {"cbfancy", &F::iFancyState},
    {"PixelWidth", &F::PixelWidth},
    {"LevelWidth", &F::LevelWidth},
    {"FontSize", &F::FontSize},
    {"tpCount", &F::tpCount},
    {"AverageDistance", &F::avg_value},
    {"GridUnit", &F::gridunit},
    {"linkedwindow", &F::LinkedWindow},
    {"FontName", &F::FontName},
};

// A further triple-state box has to be named here too, or the test below would treat its field as
// a plain number and look at the control's value instead of its state.
bool IsTriple(std::string_view name) {
    return name == "cbBorderLines" || name == "cbFont" || name == "cbShadow" || name == "cbfancy";
}

// Sets the field to a value other than its default and checks the control shows it; then
// sets the control to yet another value and checks SetSettings stores it.
TEST_F(OptionsLogic, EveryControlShowsAndStoresItsSetting) {
    for (const Binding& b : kBindings) {
        SCOPED_TRACE(b.control);
        // Each row gets its own monitor, controls and logic in place of the fixture's, so a value
        // left behind by one row cannot make the next one pass.
        FakeMonitor m;
        FakeControls c;
        TOptionsLogic l{c, m};
        c.changed = [&l](std::string_view name) { l.ControlChanged(name); };
        const std::string_view name = b.control;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(m.fields.*member)>;
                if constexpr (std::is_same_v<T, TColor>) {
                    m.fields.*member = 0x123456;
                    l.GetSettings();
                    EXPECT_EQ(c.Colour(name), 0x123456U);
                    // A colour arrives through ColourChosen with the control's name, not through a
                    // change event of the panel.
                    l.ColourChosen(name, 0x654321);
                    EXPECT_EQ(m.fields.*member, 0x654321U);
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Trying both values checks the click in both directions, whatever the default
                    // of the setting is.
                    for (const bool value : {true, false}) {
                        m.fields.*member = value;
                        l.GetSettings();
                        EXPECT_EQ(c.State(name), value ? S::Checked : S::Unchecked);
                        c.Click(name);
                        EXPECT_EQ(m.fields.*member, !value);
                    }
                } else if constexpr (std::is_same_v<T, std::string>) {
                    m.fields.*member = "Courier, b";
                    l.GetSettings();
                    EXPECT_EQ(c.Text(name), "Courier, b");
                    // The font comes as name, size and weight in one call, so all three fields are
                    // checked together. The linked window is plain text put into its box.
                    if (name == "FontName") {
                        EXPECT_EQ(c.Caption(name), "Courier, b");
                        l.FontChosen("DejaVu Sans", 14, true);
                        EXPECT_EQ(m.fields.FontSize, 14);
                        EXPECT_TRUE(m.fields.bBold);
                    } else {
                        c.SetText(name, "xterm");
                    }
                    EXPECT_EQ(m.fields.*member, name == "FontName" ? "DejaVu Sans" : "xterm");
                } else if (IsTriple(name)) {
                    // The loop ends with 0, so setting the box to Greyed afterwards is a real
                    // change, and it must store 2.
                    for (const int value : {2, 1, 0}) {
                        m.fields.*member = value;
                        l.GetSettings();
                        EXPECT_EQ(StateToInt(c.State(name)), value);
                    }
                    c.SetState(name, S::Greyed);
                    EXPECT_EQ(m.fields.*member, 2);
                } else if (name == "AverageDistance" || name == "GridUnit") {
                    // Both numbers have to be entries of both lists, since a number that is no
                    // entry is shown as the nearest one and the texts would not match.
                    m.fields.*member = 15;
                    l.GetSettings();
                    EXPECT_EQ(c.Text(name), "15");
                    c.SetText(name, "6");
                    EXPECT_EQ(m.fields.*member, 6);
                } else {
                    // FontSize starts at 8, so it uses 10 and then 9. The other boxes use 5 and
                    // then 4, which also fit PixelWidth with its upper bound of 6.
                    const int shown = name == "FontSize" ? 10 : 5; // inside every range
                    m.fields.*member = shown;
                    l.GetSettings();
                    EXPECT_EQ(c.Value(name), shown);
                    c.SetValue(name, shown - 1);
                    EXPECT_EQ(m.fields.*member, shown - 1);
                }
            },
            b.field);
    }
}

// The draw mode is spread over three radio buttons, and the interval is kept by the monitor
// instead of in the settings fields, so neither fits the binding table above.
TEST_F(OptionsLogic, DrawModeAndIntervalGoThroughTheirOwnControls) {
    const struct {
        int mode;
        const char* checked;
    } cases[] = {{0, "mode0"}, {1, "mode1"}, {2, "mode2"}, {7, "mode1"}, {-1, "mode1"}};
    // A stored mode other than 0 or 2 is shown as mode1, and the apply then writes that back: 7
    // checks "mode1" and leaves 1 in the settings. Looking at all three buttons also proves that
    // the other two are unchecked.
    for (const auto& c : cases) {
        monitor.fields.drawmode = c.mode;
        logic.GetSettings();
        for (const char* radio : {"mode0", "mode1", "mode2"}) {
            EXPECT_EQ(controls.State(radio) == S::Checked, std::string_view(radio) == c.checked)
                << c.mode << " " << radio;
        }
        logic.SetSettings(false);
        EXPECT_EQ(monitor.fields.drawmode, c.mode == 0 || c.mode == 2 ? c.mode : 1);
    }

    monitor.interval = 1000;
    logic.GetSettings();
    EXPECT_EQ(controls.Text("UpdateInterval"), "1000");
    controls.SetText("UpdateInterval", "250");
    EXPECT_EQ(monitor.interval, 250) << "a new interval applies at once";
}

// A value no list entry spells selects the nearest entry, so an apply never stores an
// empty text; numbers outside a box's range show and store the nearer bound.
TEST_F(OptionsLogic, OddStoredValuesShowTheNearestChoice) {
    const struct {
        const char* control;
        std::int32_t F::*field;
        std::int32_t stored;
        const char* shown;
    } lists[] = {
        {"AverageDistance", &F::avg_value, 4, "3"},   {"AverageDistance", &F::avg_value, 0, "3"},
        {"AverageDistance", &F::avg_value, 99, "15"}, {"GridUnit", &F::gridunit, 7, "6"},
        {"GridUnit", &F::gridunit, -5, "1"},          {"GridUnit", &F::gridunit, 30000, "20000"},
    };
    for (const auto& c : lists) {
        FakeMonitor m;
        FakeControls k;
        TOptionsLogic l{k, m};
        m.fields.*c.field = c.stored;
        l.GetSettings();
        EXPECT_EQ(k.Text(c.control), c.shown) << c.control << " " << c.stored;
        // The apply reads the list, not the old number, so a stored grid unit of 7 is shown as "6"
        // and is 6 in the settings from then on.
        l.SetSettings(false);
        EXPECT_EQ(std::to_string(m.fields.*c.field), c.shown);
    }

    // An exact tie goes to the lower entry: 3500 lies 1500 from both 2000 and 5000 and shows
    // "2000", while 3501 is nearer to 5000. Values beyond either end take the end entry, as 100
    // gives "250".
    const struct {
        int stored;
        const char* shown;
    } intervals[] = {
        {1200, "1000"}, {100, "250"}, {3500, "2000"}, {3501, "5000"}, {99999, "60000"}};
    for (const auto& c : intervals) {
        monitor.interval = c.stored;
        logic.GetSettings();
        EXPECT_EQ(controls.Text("UpdateInterval"), c.shown) << c.stored;
    }

    const struct {
        const char* control;
        std::int32_t F::*field;
        std::int32_t stored;
        int shown;
    } numbers[] = {{"FontSize", &F::FontSize, 40, 32},     {"FontSize", &F::FontSize, 0, 8},
                   {"PixelWidth", &F::PixelWidth, 9, 6},   {"PixelWidth", &F::PixelWidth, -3, 1},
                   {"LevelWidth", &F::LevelWidth, 65, 64}, {"tpCount", &F::tpCount, 150, 100},
                   {"tpCount", &F::tpCount, -20, 0}};
    // Number boxes clamp instead of picking an entry: a font size of 40 shows 32 and one of 0
    // shows 8, and the apply replaces the stored number with that bound.
    for (const auto& c : numbers) {
        monitor.fields.*c.field = c.stored;
        logic.GetSettings();
        EXPECT_EQ(controls.Value(c.control), c.shown) << c.control << " " << c.stored;
        logic.SetSettings(false);
        EXPECT_EQ(monitor.fields.*c.field, c.shown) << c.control << " " << c.stored;
    }
}

// The rows are one sequence, not separate cases: a row with a click changes the window, and a row
// with null looks at another control in the state left by the rows before. Moving or removing a
// row therefore changes what the later ones see. Grid units enable their unit and its label, mode1
// disables equal scaling, and ignoring the mouse disables hiding the border.
TEST_F(OptionsLogic, EnablingFollowsGridUnitsDrawModeAndClickThrough) {
    Create();
    const struct {
        const char* click;
        const char* control;
        bool enabled;
    } cases[] = {
        {nullptr, "GridUnit", false},
        {nullptr, "Label1", false},
        {nullptr, "cbScaleEqually", false},
        {nullptr, "Label4", true},
        {nullptr, "HideBorder", true},
        {"cbGridUnits", "GridUnit", true},
        {nullptr, "Label1", true},
        {"mode0", "cbScaleEqually", true},
        {nullptr, "Label4", false},
        {"mode2", "cbScaleEqually", true},
        {"mode1", "cbScaleEqually", false},
        {nullptr, "Label4", true},
        {"cbClickThrough", "HideBorder", false},
        {"cbClickThrough", "HideBorder", true},
        {"cbGridUnits", "GridUnit", false},
        {nullptr, "Label1", false},
    };
    for (const auto& c : cases) {
        if (c.click != nullptr) {
            if (std::string_view(c.click).starts_with("mode")) {
                // The mode is the digit at index 4 of the button's name, so "mode2" gives '2' -
                // '0', which is 2.
                logic.SetDrawMode(c.click[4] - '0');
            } else {
                controls.Click(c.click);
            }
        }
        EXPECT_EQ(controls.Enabled(c.control), c.enabled)
            << (c.click ? c.click : "-") << " then " << c.control;
    }
    EXPECT_EQ(monitor.fields.gridunit, 2) << "unchecking the grid units keeps the unit";
}

TEST_F(OptionsLogic, TripleStateBoxesCycleUncheckedGreyedChecked) {
    Create();
    // The cycle is checked from a fixed start, since another starting state would shift the
    // sequence. Three clicks then store 2 for greyed, 1 for checked and 0 for unchecked, which is
    // back at the start.
    controls.SetState("cbBorderLines", S::Unchecked);
    std::vector<int> stored;
    for (int i = 0; i < 3; ++i) {
        controls.Click("cbBorderLines", true);
        stored.push_back(monitor.fields.iBorderLines);
    }
    EXPECT_EQ(stored, (std::vector<int>{2, 1, 0}));
}

TEST_F(OptionsLogic, IgnoringTheMouseRaisesTheTransparencyToTwenty) {
    // Starting below the floor of 20 is what makes the click raise the bar. From 20 or more there
    // would be nothing to raise, and no second apply to count further down.
    monitor.fields.tpCount = 0;
    Create();
    ASSERT_EQ(controls.Value("tpCount"), 0);
    controls.Click("cbClickThrough");
    EXPECT_EQ(controls.Value("tpCount"), 20);
    EXPECT_EQ(monitor.fields.tpCount, 20);
    EXPECT_EQ(controls.Caption("lbTpCount"), "20%");
    // Transparency is a percentage and alpha its complement on a scale of 255: 255 * (100 - 20) /
    // 100 = 204.
    EXPECT_EQ(monitor.alpha, 204);
    EXPECT_TRUE(monitor.alphaBlend);
    EXPECT_FALSE(controls.Enabled("HideBorder"));
    EXPECT_EQ(controls["tpCount"].selectionLow, 20);
    EXPECT_TRUE(monitor.menuIgnoreMouse);
    // The bar's own change event applied once more inside the first apply.
    EXPECT_EQ(monitor.Count("DrawGraph"), 2);
    EXPECT_EQ(monitor.Count("SetFormStyle"), 2);

    // Clearing the box lifts the floor, which shows in the selection starting at 0 again, but the
    // bar stays at 20: the earlier 0 is not restored.
    controls.Click("cbClickThrough");
    EXPECT_EQ(controls.Value("tpCount"), 20);
    EXPECT_EQ(controls["tpCount"].selectionLow, 0);
    EXPECT_EQ(controls["tpCount"].selectionHigh, 100);
    EXPECT_TRUE(controls.Enabled("HideBorder"));
    EXPECT_FALSE(monitor.menuIgnoreMouse);

    // With the floor gone the bar accepts 0, and a fully opaque window turns blending off as well
    // as setting alpha to 255.
    controls.SetValue("tpCount", 0);
    EXPECT_EQ(monitor.alpha, 255);
    EXPECT_FALSE(monitor.alphaBlend);
    EXPECT_EQ(controls.Caption("lbTpCount"), "0%");
}

TEST_F(OptionsLogic, StyleIsReappliedOnlyForWindowStyleControls) {
    Create();
    const struct {
        const char* control;
        bool style;
    } cases[] = {{"cbBG", true},         {"HideCaption", true},
                 {"HideBorder", true},   {"HideOnMouseOver", true},
                 {"AlwaysOnTop", true},  {"ShowInTaskbar", true},
                 {"ShowInAltTab", true}, {"cbClickThrough", true},
                 {"cbDL", false},        {"cbSeparate", false},
                 {"filledgraph", false}, {"cbGridUnits", false}};
    for (const auto& c : cases) {
        // Cleared for each row, or a style call caused by an earlier box would be counted for this
        // one.
        monitor.calls.clear();
        controls.Click(c.control);
        // Asks for at least one call instead of an exact number because cbClickThrough can apply
        // twice, when it also raises the transparency.
        EXPECT_EQ(monitor.Count("SetFormStyle") > 0, c.style) << c.control;
        EXPECT_GE(monitor.Count("DrawGraph"), 1) << c.control;
    }
    monitor.calls.clear();
    logic.ColourChosen("PanelBG", 0x102030);
    EXPECT_EQ(monitor.Count("SetFormStyle"), 1) << "the background is the keyed-out colour";
    monitor.calls.clear();
    logic.ColourChosen("PanelDL", 0x102030);
    EXPECT_EQ(monitor.Count("SetFormStyle"), 0);
    EXPECT_EQ(monitor.Count("DrawGraph"), 1);
}

// One click on HideOnMouseOver has to reach two places, the mark in the monitor's menu and the
// timer, and a second click must stop the timer again.
TEST_F(OptionsLogic, MenuMarksAndMouseOverTimerFollowTheBoxes) {
    Create();
    controls.Click("HideOnMouseOver");
    EXPECT_TRUE(monitor.menuHideOnMouseOver);
    EXPECT_TRUE(monitor.mouseOverTimer);
    controls.Click("AlwaysOnTop");
    EXPECT_FALSE(monitor.menuOnTop);
    controls.Click("HideOnMouseOver");
    EXPECT_FALSE(monitor.mouseOverTimer);
}

// Putting settings into controls can raise the same change events as working them. Applying at
// that moment would store controls that are not filled yet over the settings, so no call may be
// recorded.
TEST_F(OptionsLogic, FillingTheWindowAppliesNothing) {
    monitor.fields.bDL = false;
    monitor.fields.tpCount = 70;
    monitor.fields.ColBG = 0x010203;
    // Called directly because Create would clear the very calls this test looks for.
    logic.FormCreate();
    logic.FormShow();
    EXPECT_TRUE(monitor.calls.empty()) << monitor.calls.front();
    // Filling has to be over by now, so that the click below counts as a real change.
    EXPECT_FALSE(logic.Filling());
    controls.visible = true;
    controls.Click("cbDL");
    EXPECT_EQ(controls.focusTaken, 1) << "a visible window takes the focus back";
}

// A key, menu or tray command of the monitor clicks a box of the open options window: the
// change is applied as the box's own, window style included, but the keyboard stays with the
// monitor, so the next key is the monitor's again. A change made in the window still takes
// the keyboard back.
TEST_F(OptionsLogic, TheMonitorsCommandsLeaveTheKeyboardWhereItIs) {
    Create();
    controls.visible = true;
    for (const char* box : {"HideBorder", "AlwaysOnTop", "HideOnMouseOver", "cbClickThrough"}) {
        monitor.calls.clear();
        const bool before = controls.State(box) == S::Checked;
        logic.MonitorCommand(box);
        EXPECT_EQ(controls.State(box) == S::Checked, !before) << box;
        // Exactly one call, for cbClickThrough too: the default transparency needs no raising, so
        // there is no second apply inside the first. The end of the test sets the bar to 0 to get
        // that case.
        EXPECT_EQ(monitor.Count("SetFormStyle"), 1) << box;
        EXPECT_EQ(controls.focusTaken, 0) << box;
        // The second command puts the box back, so the next box starts from the settings the
        // window was created with.
        logic.MonitorCommand(box);
        EXPECT_EQ(controls.State(box) == S::Checked, before) << box;
    }
    // Ignoring the mouse raises the transparency, which applies once more inside the first
    // apply: that one leaves the keyboard alone too.
    controls.SetValue("tpCount", 0);
    // Moving the bar is itself a change made in the window and may take the focus, so the count is
    // noted here and only its growth is checked.
    const int taken = controls.focusTaken;
    logic.MonitorCommand("cbClickThrough");
    EXPECT_EQ(controls.Value("tpCount"), 20);
    EXPECT_EQ(controls.focusTaken, taken);
    controls.Click("AlwaysOnTop");
    EXPECT_EQ(controls.focusTaken, taken + 1) << "a change made in the window";
}

TEST_F(OptionsLogic, ShowingResetsTheExternalAddressAndHidingWritesOnce) {
    Create();
    const std::string timedOut = "The echo service did not answer within 5 seconds.";
    // A usable address wins over an error, as when a complete line came before the timeout. An
    // answer that cannot be an address gives kNoAddressText even if there is an error. An empty or
    // unfinished answer reports the error if there is one. Only the first kind touches the field.
    const struct {
        const char* answer;
        bool whole;
        std::string error;
        const char* shown; // null: unchanged
        std::string said;
    } answers[] = {
        {"203.0.113.7\n", true, "", "203.0.113.7", ""},
        {"203.0.113.7 is you", true, "", "203.0.113.7", ""},
        {"<html>203.0.113.7</html>", true, "", nullptr, kNoAddressText},
        {"address: 1.2.3.4", true, "", nullptr, kNoAddressText},
        {"2001:db8::1", true, "", "2001", ""},
        {"", true, "", nullptr, ""},
        // What had come when the service stalled or was cut off.
        {"203.0.113.7\n", false, timedOut, "203.0.113.7", ""},
        {"203.0.113.7", false, timedOut, nullptr, timedOut},
        {"203.0.11", false, "", nullptr, kNoAddressText},
        {"<html>", false, timedOut, nullptr, kNoAddressText},
        {"", false, timedOut, nullptr, timedOut},
        {"", false, "Connection refused", nullptr, "Connection refused"},
    };
    for (const auto& a : answers) {
        // This text is in none of the rows, so a field left alone can be told from one that was
        // written again.
        controls.SetText("lblExtIP", "9.9.9.9");
        EXPECT_EQ(logic.LookupEnded(a.answer, a.whole, a.error), a.said) << a.answer;
        EXPECT_EQ(controls.Text("lblExtIP"), a.shown != nullptr ? a.shown : "9.9.9.9")
            << a.answer << " whole " << a.whole;
    }
    // An address found earlier is not kept over a new showing of the window.
    logic.FormShow();
    EXPECT_EQ(controls.Text("lblExtIP"), "---");
    logic.FormHide();
    // Nothing has cleared the calls since Create, so the count of one also proves that neither the
    // lookups nor showing the window wrote the settings.
    EXPECT_EQ(monitor.Count("config_write"), 1);
}

TEST_F(OptionsLogic, MonitorButtons) {
    Create();
    logic.Button4Click();
    // The button takes its caption from the monitor after the toggle, so a hidden monitor is
    // offered to be shown, and a second click brings the first caption back.
    EXPECT_EQ(controls.Caption("Button4"), "S&how");
    logic.Button4Click();
    EXPECT_EQ(controls.Caption("Button4"), "&Hide");
    logic.Button6Click();
    logic.Button7Click();
    // Comparing the whole list checks the order and also that the two clicks on Button4 recorded
    // no call.
    EXPECT_EQ(monitor.calls, (std::vector<std::string>{"ResetGraph", "SmoothPeaks"}));
}

} // namespace
