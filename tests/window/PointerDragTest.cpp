#include "window/PointerDrag.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// The monitor's drag: the window moves so that the point under the pointer stays where the
// button went down.
struct Window {
    int left;
    int top;
    void Drag(int x, int y, int startX, int startY) {
        left += x - startX;
        top += y - startY;
    }
};

} // namespace

TEST(PointerDrag, MovesTheWindowByExactlyThePointersWayWhereverTheWindowIs) {
    struct Step {
        double dx;
        double dy;
        int left; // where the window is after the step
        int top;
    };
    const Step steps[] = {
        {0, 0, 100, 50},    {5, 3, 105, 53},    {5, 3, 110, 56},     {-70, -40, 40, 16},
        {0.4, 0.4, 40, 16}, {0.4, 0.4, 41, 17}, {-50, -30, -9, -13},
    };
    TPointerDrag drag;
    Window window{100, 50};
    drag.Start(window.left, window.top, 10, 5);
    for (const auto& step : steps) {
        drag.Moved(step.dx, step.dy);
        window.Drag(drag.XOn(window.left), drag.YOn(window.top), 10, 5);
        EXPECT_EQ(window.left, step.left);
        EXPECT_EQ(window.top, step.top);
    }
}

TEST(PointerDrag, StartsAnewAtEachPress) {
    TPointerDrag drag;
    drag.Start(0, 0, 1, 1);
    drag.Moved(30, 30);
    drag.Start(200, 100, 7, 8);
    EXPECT_EQ(drag.XOn(200), 7);
    EXPECT_EQ(drag.YOn(100), 8);
    EXPECT_EQ(drag.XOn(190), 17);
}
