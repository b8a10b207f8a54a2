// The options window's layout table, which the Win32 dialog is made from: every control of
// the control table has one place, inside its group and the window, clear of its neighbours,
// and an accelerator label comes right before the control it moves to.
#include "options/OptionsLayout.h"
#include "options/ControlTable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace brennix;

namespace {

// The comparisons are strict, so rectangles that only touch do not overlap: one from 0 with width
// 10 and one starting at 10 fail 10 < 10.
bool Overlap(const WindowBounds& a, const WindowBounds& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool IsLabel(TPlacedKind kind) {
    return kind == TPlacedKind::Label || kind == TPlacedKind::RightLabel;
}

} // namespace

TEST(OptionsLayout, EveryBoundControlHasOnePlaceAndEveryPlaceOneName) {
    std::set<std::string_view> names;
    for (const TPlacedControl& place : OptionsWindowLayout()) {
        // The insert reports false for a name already in the set, which is how a second place
        // shows up.
        EXPECT_TRUE(names.insert(place.name).second) << place.name << " is placed twice";
        // Only bound places need a row in the control table; groups and labels have none to look
        // for. The loop below checks the other direction, from each row to its place.
        if (place.kind == TPlacedKind::Bound) {
            EXPECT_NE(FindControl(place.name), nullptr) << place.name << " is bound to nothing";
        }
    }
    for (const TControlRow& row : OptionControlRows()) {
        const TPlacedControl* place = FindPlace(row.name);
        ASSERT_NE(place, nullptr) << row.name << " has no place in the window";
        EXPECT_EQ(place->kind, TPlacedKind::Bound) << row.name;
    }
}

TEST(OptionsLayout, ControlsLieInTheirGroupAndTheWindowWithoutOverlapping) {
    const auto layout = OptionsWindowLayout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const TPlacedControl& c = layout[i];
        // In window coordinates, while c.x and c.y count from the group's corner when there is a
        // group. The window limits therefore use this rectangle, and the group limits below use
        // the raw values.
        const WindowBounds at = WindowPlace(c);
        EXPECT_GE(at.left, 0) << c.name;
        EXPECT_GE(at.top, 0) << c.name;
        EXPECT_LE(at.left + at.width, kOptionsWidth) << c.name;
        EXPECT_LE(at.top + at.height, kOptionsHeight) << c.name;
        if (!c.group.empty()) {
            const TPlacedControl* group = FindPlace(c.group);
            ASSERT_NE(group, nullptr) << c.name;
            // The pointer difference is the group's index, which requires FindPlace to point into
            // this same table. A group has to come before its members.
            EXPECT_LT(group - layout.data(), static_cast<std::ptrdiff_t>(i))
                << c.group << " is made after " << c.name;
            EXPECT_LE(c.x + c.width, group->width) << c.name << " leaves " << c.group;
            EXPECT_LE(c.y + c.height, group->height) << c.name << " leaves " << c.group;
        }
        // Starting at i + 1 compares each pair once and no control with itself.
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            const TPlacedControl& d = layout[j];
            const bool nested = c.kind == TPlacedKind::Group || d.kind == TPlacedKind::Group;
            // The clear button lies on the panel it clears.
            const bool onPanel = c.name == "Button10" && d.name == "lbSession";
            // A group encloses its members, so pairs with a group are left out. The panel
            // exception matches in one order only: Button10 has to come before lbSession in the
            // table.
            if (!nested && !onPanel) {
                EXPECT_FALSE(Overlap(at, WindowPlace(d))) << c.name << " and " << d.name;
            }
        }
    }
}

TEST(OptionsLayout, AnAcceleratorLabelComesRightBeforeItsControl) {
    const struct {
        std::string_view label;
        std::string_view control;
    } cases[] = {{"Label9", "PixelWidth"},
                 {"Label5", "LevelWidth"},
                 {"Label7", "AverageDistance"},
                 {"Label1", "GridUnit"},
                 {"Label2", "tpCount"}};
    const auto layout = OptionsWindowLayout();
    for (const auto& c : cases) {
        const TPlacedControl* label = FindPlace(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        const TPlacedControl* next = label + 1;
        // The end of the table is tested before next is read, so a label in the last place stops
        // the walk there and fails the assertion below.
        while (next != layout.data() + layout.size() && IsLabel(next->kind)) {
            ++next; // labels take no focus: the accelerator passes them
        }
        ASSERT_NE(next, layout.data() + layout.size()) << c.label;
        EXPECT_EQ(next->name, c.control) << c.label;
    }
}
