// The "Start with Windows" box shows the system's record and a click changes the record; a
// refused change shows as not made.
#include "options/StartAtLoginBox.h"
#include "options/FakeControls.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// Keeps the login record in memory: an empty string from Set means the change was made, any other
// text is the reason it was not.
class RecordedStart final : public IStartAtLogin {
public:
    bool Enabled() const override { return on; }
    std::string Set(bool wanted) override {
        // Counted before the refusal is looked at, so a refused attempt counts too.
        ++sets;
        if (!refusal.empty()) {
            return refusal;
        }
        on = wanted;
        return {};
    }

    bool on = false;
    int sets = 0;
    std::string refusal;
};

TEST(StartAtLoginBox, ShowsTheRecordAndAClickChangesIt) {
    FakeControls controls;
    RecordedStart start;
    start.on = true;
    ShowStartAtLogin(controls, start);
    EXPECT_EQ(controls.State(kStartAtLoginBox), TCheckState::Checked);
    EXPECT_EQ(start.sets, 0) << "showing changes nothing";
    // The record starts on, so the three clicks take it off, on and off again, each from the state
    // the last one left.
    for (const bool expected : {false, true, false}) {
        controls.Click(kStartAtLoginBox);
        EXPECT_EQ(StartAtLoginClicked(controls, start), "");
        EXPECT_EQ(start.on, expected);
        EXPECT_EQ(controls.State(kStartAtLoginBox),
                  expected ? TCheckState::Checked : TCheckState::Unchecked);
    }
    // The loop left the record off, so the box is out of date until it is shown again.
    start.on = true; // changed outside, e.g. by --autostart on
    ShowStartAtLogin(controls, start);
    EXPECT_EQ(controls.State(kStartAtLoginBox), TCheckState::Checked);
}

TEST(StartAtLoginBox, ARefusedChangeShowsTheRecordAsItIs) {
    FakeControls controls;
    RecordedStart start;
    start.refusal = "cannot write the value: access denied";
    ShowStartAtLogin(controls, start);
    controls.Click(kStartAtLoginBox);
    // Set returns before it assigns, so the record is still off and the box must end unchecked
    // despite the click.
    EXPECT_EQ(StartAtLoginClicked(controls, start), start.refusal);
    EXPECT_EQ(controls.State(kStartAtLoginBox), TCheckState::Unchecked);
}

} // namespace
