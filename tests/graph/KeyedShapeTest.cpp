/*
 * Checks the two steps that turn a picture with a key colour into a window shape.
 * UnkeyedRectangles is given small pictures drawn as text and must return the rectangles covering
 * every pixel that differs from the key. LogicalRectangles is given rectangles in device pixels
 * and must return them in logical pixels for a scale. Results are compared as whole vectors, so
 * the order of the rectangles counts too: bands from top to bottom, and left to right within a
 * band.
 */
#include "graph/KeyedShape.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

namespace {

constexpr std::uint32_t kKey = 0x303030;        // 0x00BBGGRR
constexpr std::uint32_t kKeyPixel = 0xFF303030; // the same colour as the picture holds it
constexpr std::uint32_t kNearKey = 0xFF303031;  // one step of blue away: drawn
constexpr std::uint32_t kDrawn = 0xFF00FF00;

// '.' is the key colour, 'n' a colour next to it, '#' a drawn colour.
std::vector<std::uint32_t> Picture(const std::vector<std::string>& rows, int stride) {
    // The padding past each row's text keeps the drawn colour, so code that read beyond the width
    // would report extra rectangles and fail the test.
    std::vector<std::uint32_t> pixels(rows.size() * static_cast<std::size_t>(stride), kDrawn);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            pixels[y * static_cast<std::size_t>(stride) + x] =
                c == '.' ? kKeyPixel : (c == 'n' ? kNearKey : kDrawn);
        }
    }
    return pixels;
}

TEST(UnkeyedRectangles, CoverExactlyThePixelsThatAreNotTheKey) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<ShapeRect> expected;
    };
    const Case cases[] = {
        {"all keyed", {"....", "...."}, {}},
        {"nothing keyed: one band", {"####", "####"}, {{0, 0, 4, 2}}},
        {"a colour next to the key is drawn", {"..n."}, {{2, 0, 1, 1}}},
        {"two runs in a row", {"#..##"}, {{0, 0, 1, 1}, {3, 0, 2, 1}}},
        {"equal rows join, a different one starts a new band",
         {".##.", ".##.", "#..#", "#..#"},
         {{1, 0, 2, 2}, {0, 2, 1, 2}, {3, 2, 1, 2}}},
        {"a keyed row breaks the band", {"##..", "....", "##.."}, {{0, 0, 2, 1}, {0, 2, 2, 1}}},
    };
    for (const auto& c : cases) {
        // Takes the width from the first row, so each case needs at least one row and rows of
        // equal length.
        const int width = static_cast<int>(c.rows[0].size());
        const int stride = width + 3; // rows padded, as images are
        const auto pixels = Picture(c.rows, stride);
        const PixelRows picture{pixels.data(), width, static_cast<int>(c.rows.size()), stride};
        EXPECT_EQ(UnkeyedRectangles(picture, kKey), c.expected) << c.name;
    }
}

TEST(UnkeyedRectangles, TheKeyIsReadAsBlueGreenRed) {
    const std::uint32_t red = 0xFFFF0000; // as the picture holds red
    const PixelRows picture{&red, 1, 1, 1};
    // As 0x00BBGGRR, 0x0000FF is red and matches the pixel, leaving nothing to cover; 0xFF0000 is
    // blue, so the red pixel remains as one rectangle.
    EXPECT_TRUE(UnkeyedRectangles(picture, 0x0000FF).empty());
    EXPECT_EQ(UnkeyedRectangles(picture, 0xFF0000).size(), 1u);
}

TEST(LogicalRectangles, GrowToTheLogicalPixelsTheyTouch) {
    struct Case {
        const char* name;
        double scale;
        std::vector<ShapeRect> pixels;
        std::vector<ShapeRect> expected;
    };
    // Left and top edges round down, right and bottom edges round up. At scale 2, x 3 with width 2
    // spans 1.5 to 2.5 and grows to 1 to 3: x 1, width 2. Rectangles are converted one by one and
    // not merged.
    const Case cases[] = {
        {"scale 1 keeps them", 1, {{3, 1, 5, 7}}, {{3, 1, 5, 7}}},
        {"aligned ones halve", 2, {{4, 2, 6, 8}}, {{2, 1, 3, 4}}},
        {"odd edges grow outwards", 2, {{3, 1, 2, 2}}, {{1, 0, 2, 2}}},
        {"one device pixel is one logical pixel", 3, {{7, 8, 1, 1}}, {{2, 2, 1, 1}}},
        {"each rectangle alone", 2, {{0, 0, 1, 1}, {5, 0, 1, 1}}, {{0, 0, 1, 1}, {2, 0, 1, 1}}},
        {"a fractional scale: 3 device pixels are 2 logical ones",
         1.5,
         {{3, 3, 3, 6}},
         {{2, 2, 2, 4}}},
        {"a fractional scale grows outwards", 1.5, {{1, 0, 1, 1}}, {{0, 0, 2, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogicalRectangles(c.pixels, c.scale), c.expected) << c.name;
    }
}

} // namespace
