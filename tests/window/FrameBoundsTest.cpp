/*
 * Checks the conversion between a window's own bounds and the outer bounds that include the window
 * manager's frame, in both directions. The frame extents run left, right, top, bottom. With left
 * 1, right 2, top 20 and bottom 3, a client at 10, 30 of 100 by 50 becomes 9, 10 of 103 by 73.
 */
#include "window/FrameBounds.h"

#include <gtest/gtest.h>

using namespace brennix;

TEST(FrameBounds, OuterBoundsCountOnlyTheFrameTheWindowManagerTells) {
    struct Case {
        const char* name;
        WindowBounds client;
        std::optional<FrameExtents> frame;
        WindowBounds outer;
    };
    const Case cases[] = {
        {"no frame told: the window's own bounds",
         {232, 182, 160, 67},
         std::nullopt,
         {232, 182, 160, 67}},
        {"a frame of nothing",
         {200, 150, 300, 120},
         FrameExtents{0, 0, 0, 0},
         {200, 150, 300, 120}},
        {"caption and border",
         {204, 173, 292, 93},
         FrameExtents{4, 4, 23, 4},
         {200, 150, 300, 120}},
        {"uneven sides", {10, 30, 100, 50}, FrameExtents{1, 2, 20, 3}, {9, 10, 103, 73}},
        {"partly off the screen's corner",
         {-2, 19, 160, 67},
         FrameExtents{2, 2, 21, 2},
         {-4, -2, 164, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OuterOfClient(c.client, c.frame), c.outer);
        // The stored outer bounds bring the window back where it was.
        EXPECT_EQ(ClientOfOuter(c.outer, c.frame), c.client);
    }
}

TEST(FrameBounds, AFrameLargerThanTheBoundsLeavesAWindowOfOnePixel) {
    // Width 6 - 8 and height 20 - 27 are negative and each becomes 1, while the position still
    // moves by the frame: 5 + 4 = 9 and 6 + 23 = 29.
    EXPECT_EQ(ClientOfOuter({5, 6, 6, 20}, FrameExtents{4, 4, 23, 4}), (WindowBounds{9, 29, 1, 1}));
    EXPECT_EQ(ClientOfOuter({5, 6, 0, -3}, std::nullopt), (WindowBounds{5, 6, 1, 1}));
}
