// The presets and the ghost toggle as the user meets them: each preset's settings after one
// click, and the ghost button's states from start-up.
#include "FakeControls.h"
#include "FakeMonitor.h"
#include "options/OptionsLogic.h"

#include <gtest/gtest.h>
#include <optional>

using namespace brennix;

namespace {

// Applies the presets and the ghost button to the options logic and compares the monitor's
// settings with what each should leave behind. The table test starts every preset from the same
// scrambled settings, so an unwanted change shows up as well as a missing one. The ghost tests
// follow the button's caption, which decides what the next click does. Changes travel from the
// controls through ControlChanged into the monitor's fields, and the list of calls shows how often
// they were applied.
class Presets : public ::testing::Test {
protected:
    Presets() {
        controls.changed = [this](std::string_view name) { logic.ControlChanged(name); };
    }
    // The fields must be in place before FormCreate, which fills the controls from them. Set
    // later, they would be overwritten from the stale controls at the next apply.
    void Start(const TSettingsFields& fields) {
        monitor.fields = fields;
        logic.FormCreate();
        monitor.calls.clear();
    }

    FakeMonitor monitor;
    FakeControls controls;
    TOptionsLogic logic{controls, monitor};
};

// Settings as far apart from every preset as they can be.
TSettingsFields Scrambled() {
    TSettingsFields f;
    for (TColor* c : {&f.ColBG, &f.ColBorder, &f.ColFont, &f.ColShadow, &f.ColComb, &f.ColDL,
                      &f.ColDLAvg, &f.ColUL, &f.ColULAvg, &f.ColSeparate, &f.ColGrid}) {
        *c = 0x0A0B0C;
    }
    f.avg_value = 15;
    // Well above the floor of 20 that click-through imposes, so the floor does not disturb the
    // comparison although bClickThrough is on.
    f.tpCount = 90;
    f.bClickThrough = true;
    f.bFilledGraph = f.bDL = f.bUL = f.bDLAvg = f.bULAvg = false;
    f.bBold = true;
    // A boolean cannot differ from every preset at once. True equals what the default preset sets,
    // but nice and minimal set false, so their change becomes visible.
    f.bBG = true;
    f.bOnTop = false;
    f.bValuesInColor = false;
    f.PixelWidth = 5;
    f.LevelWidth = 20;
    f.FontSize = 20;
    f.FontName = "Courier";
    f.drawmode = 2;
    f.bAverage = true;
    f.iFancyState = 2;
    f.bSeparate = f.bScaleEqually = true;
    f.iBorderLines = 2;
    f.bGridunits = true;
    f.gridunit = 50;
    f.iFontState = 0;
    f.bHideCaption = false;
    f.bHideBorder = false;
    f.bShowInaltTab = false;
    f.bShowInTaskbar = true;
    f.bHideOnMouseOver = true;
    f.LinkedWindow = "xterm";
    f.ShadowMode = 0;
    return f;
}

TEST_F(Presets, EachPresetSetsItsColumnAndNothingElse) {
    const auto none = std::nullopt;
    using O = std::optional<std::int64_t>;
    // Column values; nothing where the preset leaves the setting alone.
    const struct Row {
        // Printed when a row fails, since the getter cannot name the field it reads.
        const char* what;
        // Colours, booleans and integers are all widened to one 64-bit type, so a single table and
        // a single comparison serve them all.
        std::function<std::int64_t(const TSettingsFields&)> get;
        // The positions stand for default, nice and minimal. They must keep the order of the
        // presets array below, because the same index is used for both.
        O preset[3];
    } rows[] = {
        {"ColBG", [](auto& f) { return f.ColBG; }, {0x303030, none, none}},
        {"ColBorder", [](auto& f) { return f.ColBorder; }, {0xC0C0C0, none, none}},
        {"ColFont", [](auto& f) { return f.ColFont; }, {0xFFFFFF, none, none}},
        {"ColShadow", [](auto& f) { return f.ColShadow; }, {0, none, none}},
        {"ColComb", [](auto& f) { return f.ColComb; }, {0x00FFFF, none, none}},
        {"ColDL", [](auto& f) { return f.ColDL; }, {0x008000, none, none}},
        {"ColDLAvg", [](auto& f) { return f.ColDLAvg; }, {0x00FF00, none, none}},
        {"ColUL", [](auto& f) { return f.ColUL; }, {0x000080, none, none}},
        {"ColULAvg", [](auto& f) { return f.ColULAvg; }, {0x0000FF, none, none}},
        {"ColSeparate", [](auto& f) { return f.ColSeparate; }, {0, none, none}},
        {"ColGrid", [](auto& f) { return f.ColGrid; }, {none, none, none}},
        {"avg_value", [](auto& f) { return f.avg_value; }, {3, 3, 3}},
        {"tpCount", [](auto& f) { return f.tpCount; }, {30, 50, 50}},
        {"bClickThrough", [](auto& f) { return f.bClickThrough; }, {0, none, none}},
        {"bFilledGraph", [](auto& f) { return f.bFilledGraph; }, {1, 1, 1}},
        {"bDL", [](auto& f) { return f.bDL; }, {1, 1, 1}},
        {"bUL", [](auto& f) { return f.bUL; }, {1, 1, 1}},
        {"bDLAvg", [](auto& f) { return f.bDLAvg; }, {1, 1, 1}},
        {"bULAvg", [](auto& f) { return f.bULAvg; }, {1, 1, 1}},
        {"bBold", [](auto& f) { return f.bBold; }, {0, none, none}},
        {"bBG", [](auto& f) { return f.bBG; }, {1, 0, 0}},
        {"bOnTop", [](auto& f) { return f.bOnTop; }, {1, none, none}},
        {"bValuesInColor", [](auto& f) { return f.bValuesInColor; }, {1, 1, 1}},
        {"PixelWidth", [](auto& f) { return f.PixelWidth; }, {1, 2, 2}},
        {"LevelWidth", [](auto& f) { return f.LevelWidth; }, {0, 8, 8}},
        {"FontSize", [](auto& f) { return f.FontSize; }, {12, none, none}},
        {"drawmode", [](auto& f) { return f.drawmode; }, {1, none, none}},
        {"bAverage", [](auto& f) { return f.bAverage; }, {0, 1, 1}},
        {"iFancyState", [](auto& f) { return f.iFancyState; }, {0, 1, 1}},
        {"bSeparate", [](auto& f) { return f.bSeparate; }, {1, 0, 0}},
        {"bScaleEqually", [](auto& f) { return f.bScaleEqually; }, {1, 0, 0}},
        {"iBorderLines", [](auto& f) { return f.iBorderLines; }, {0, 1, 0}},
        {"bGridunits", [](auto& f) { return f.bGridunits; }, {0, 0, 0}},
        {"gridunit", [](auto& f) { return f.gridunit; }, {none, none, none}},
        {"iFontState", [](auto& f) { return f.iFontState; }, {1, 1, 2}},
        {"bHideCaption", [](auto& f) { return f.bHideCaption; }, {1, 1, 1}},
        {"bHideBorder", [](auto& f) { return f.bHideBorder; }, {none, none, none}},
        {"bShowInaltTab", [](auto& f) { return f.bShowInaltTab; }, {none, none, none}},
        {"bShowInTaskbar", [](auto& f) { return f.bShowInTaskbar; }, {none, none, none}},
        {"bHideOnMouseOver", [](auto& f) { return f.bHideOnMouseOver; }, {none, none, none}},
        {"ShadowMode", [](auto& f) { return f.ShadowMode; }, {2, 1, 1}},
    };
    const struct {
        const char* name;
        std::span<const TPresetStep> steps;
    } presets[] = {
        {"default", PresetDefault()}, {"nice", PresetNice()}, {"minimal", PresetMinimal()}};
    for (std::size_t p = 0; p < 3; ++p) {
        // Each preset starts from fresh objects. On shared ones, nice would begin with what
        // default had left, and the values of the untouched rows would be wrong.
        FakeMonitor m;
        FakeControls c;
        TOptionsLogic l{c, m};
        c.changed = [&l](std::string_view name) { l.ControlChanged(name); };
        const TSettingsFields before = Scrambled();
        m.fields = before;
        l.FormCreate();
        l.ApplyPreset(presets[p].steps);
        for (const Row& r : rows) {
            // An empty column means that the setting must keep its old value. For nice, gridunit
            // is empty and 50 is expected, while PixelWidth must go from 5 to 2.
            const std::int64_t expected = r.preset[p].value_or(r.get(before));
            EXPECT_EQ(r.get(m.fields), expected) << presets[p].name << " " << r.what;
        }
        // The two text settings do not fit the numeric rows, so they are checked by hand. Only the
        // default preset changes the font name.
        EXPECT_EQ(m.fields.LinkedWindow, "xterm");
        EXPECT_EQ(m.fields.FontName, p == 0 ? "Tahoma" : "Courier") << presets[p].name;
        // A preset changes many controls, yet the monitor may be redrawn only once. The list is
        // not cleared after FormCreate, so the count also includes anything that filling the
        // window might have applied.
        EXPECT_EQ(m.Count("DrawGraph"), 1) << presets[p].name << " applies once";
        EXPECT_EQ(m.Count("SetFormStyle"), 1) << presets[p].name << " with the window style";
        EXPECT_EQ(m.Count("config_write"), 0) << "the file waits for the window to hide";
    }
}

TEST_F(Presets, GhostToggleFromStartUp) {
    TSettingsFields f;
    f.tpCount = 10;
    f.bOnTop = false;
    f.bHideCaption = false;
    f.bHideBorder = false;
    Start(f);
    // The caption is the button's state, and the start caption differs from "&Ghost" only in its
    // small g. All the steps below depend on it, so the test stops here if it is different.
    ASSERT_EQ(controls.Caption("btPresetGhost"), "&ghost");

    logic.btPresetGhostClick(); // the start caption un-ghosts first
    EXPECT_EQ(controls.Caption("btPresetGhost"), "&Ghost");
    EXPECT_FALSE(monitor.fields.bClickThrough);
    EXPECT_TRUE(monitor.fields.bBG);
    // Un-ghosting sets the transparency to 0 whatever it was, here from 10.
    EXPECT_EQ(monitor.fields.tpCount, 0);

    logic.btPresetGhostClick();
    EXPECT_EQ(controls.Caption("btPresetGhost"), "Un&ghost");
    EXPECT_TRUE(monitor.fields.bClickThrough);
    EXPECT_FALSE(monitor.fields.bBG);
    // These three started as false, so their being true now is the work of the ghosting click.
    EXPECT_TRUE(monitor.fields.bOnTop);
    EXPECT_TRUE(monitor.fields.bHideCaption);
    EXPECT_TRUE(monitor.fields.bHideBorder);
    // Ghosting turns on click-through, whose floor lifts the 0 left by the first click to 20.
    EXPECT_EQ(monitor.fields.tpCount, 20);

    logic.btPresetGhostClick();
    EXPECT_EQ(controls.Caption("btPresetGhost"), "&Ghost");
    EXPECT_FALSE(monitor.fields.bClickThrough);
    EXPECT_TRUE(monitor.fields.bBG);
    EXPECT_EQ(monitor.fields.tpCount, 0);
    EXPECT_TRUE(monitor.fields.bOnTop) << "un-ghosting leaves what ghosting set";
    EXPECT_TRUE(monitor.fields.bHideCaption);
    EXPECT_TRUE(monitor.fields.bHideBorder);
}

TEST_F(Presets, GhostingKeepsAHigherTransparency) {
    TSettingsFields f;
    f.tpCount = 60;
    Start(f);
    // Sets the caption by hand so that the first click ghosts. With the start caption it would
    // un-ghost first and reset the transparency to 0, losing the 60 under test.
    controls.SetCaption("btPresetGhost", "&Ghost");
    logic.btPresetGhostClick();
    // The floor only raises: 60 is already above 20 and stays.
    EXPECT_EQ(monitor.fields.tpCount, 60);
}

TEST_F(Presets, DefaultWhileGhostedMakesTheNextClickGhost) {
    Start(TSettingsFields{});
    controls.SetCaption("btPresetGhost", "&Ghost");
    logic.btPresetGhostClick();
    ASSERT_TRUE(monitor.fields.bClickThrough);
    // The default preset turns click-through off while the button still reads "Un&ghost", so the
    // caption has to follow. Otherwise the next click would un-ghost a window that is no longer
    // ghosted.
    logic.ApplyPreset(PresetDefault());
    EXPECT_FALSE(monitor.fields.bClickThrough);
    EXPECT_EQ(monitor.fields.tpCount, 30);
    EXPECT_TRUE(monitor.fields.bBG);
    EXPECT_TRUE(monitor.fields.bOnTop);
    EXPECT_EQ(controls.Caption("btPresetGhost"), "&Ghost");
    // The box is disabled while click-through is on, so this shows that the enabling rules ran
    // after the preset too.
    EXPECT_TRUE(controls.Enabled("HideBorder"));
    logic.btPresetGhostClick();
    EXPECT_TRUE(monitor.fields.bClickThrough);
}

TEST_F(Presets, NiceAboveTheFloorHidesTheBackground) {
    TSettingsFields f;
    // Click-through together with a transparency below its floor is the awkward start. The preset
    // leaves click-through on and sets 50, which is above 20 and so stands as it is.
    f.tpCount = 0;
    f.bClickThrough = true;
    Start(f);
    logic.ApplyPreset(PresetNice());
    EXPECT_EQ(monitor.fields.tpCount, 50);
    EXPECT_FALSE(monitor.fields.bBG);
    EXPECT_TRUE(monitor.fields.bClickThrough);
}

} // namespace
