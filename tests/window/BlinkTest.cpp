/*
 * Checks the blink sequence by writing each step as i (inverted) or n (not inverted) followed by
 * its milliseconds.
 */
#include "window/Blink.h"

#include <gtest/gtest.h>
#include <string>

using namespace brennix;

namespace {

std::string Describe(const std::vector<BlinkStep>& steps) {
    std::string text;
    for (const auto& step : steps) {
        text += (step.inverted ? "i" : "n") + std::to_string(step.ms) + " ";
    }
    return text;
}

TEST(Blink, PeriodsHalveWhileAbove25) {
    // Each period gives an inverted step of half its length and a pause of a quarter of that: 666
    // gives 333 and 83. The next period is 333, and so on down to 41; 20 is no longer above 25 and
    // ends the list.
    EXPECT_EQ(Describe(BlinkSteps(666)), "i333 n83 i166 n41 i83 n20 i41 n10 i20 n5 ");
    EXPECT_EQ(Describe(BlinkSteps(26)), "i13 n3 ");
    EXPECT_EQ(Describe(BlinkSteps(25)), "");
    EXPECT_EQ(Describe(BlinkSteps(0)), "");
}

} // namespace
