/*
 * Checks the decision taken at each tick from three facts: cursor inside, window visible, menu
 * open. The eight rows cover every combination, so a change to the outcome of any one of them
 * shows up here.
 */
#include "window/MouseOverHiding.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(MouseOverHiding, EachTick) {
    using S = MouseOverStep;
    struct Case {
        bool inside;
        bool visible;
        bool menuOpen;
        MouseOverStep expected;
    };
    const Case cases[] = {
        {true, true, false, S::Hide},
        {true, false, false, S::Nothing}, // no flicker while the cursor rests there
        {false, false, false, S::Show},
        {false, true, false, S::Redraw},
        // An open menu holds everything until it closes.
        {false, false, true, S::Nothing},
        {false, true, true, S::Nothing},
        {true, true, true, S::Nothing},
        {true, false, true, S::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MouseOverTick(c.inside, c.visible, c.menuOpen), c.expected)
            << "inside " << c.inside << ", visible " << c.visible << ", menu " << c.menuOpen;
    }
}

} // namespace
