/*
 * Pins down the memory layout of the pixel buffer and when resizing keeps, replaces or drops it.
 */
#include "graph/PixelImage.h"

#include <gtest/gtest.h>

using namespace brennix;

TEST(PixelImage, RowsFollowEachOtherWithoutPadding) {
    TPixelImage image(3, 2);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(image.BytesPerLine(), 12);
    EXPECT_EQ(image.Row(1), image.Bits() + 3);
    image.Fill(0xFF010203u);
    image.SetPixel(2, 1, 0xFFA0B0C0u);
    // Row 1 starts at index 3, so column 2 of it is 3 + 2 = 5.
    EXPECT_EQ(image.Bits()[5], 0xFFA0B0C0u);
    EXPECT_EQ(image.Pixel(0, 0), 0xFF010203u);
}

TEST(PixelImage, KeepsItsBufferUntilTheSizeChanges) {
    TPixelImage image(160, 67);
    const TPixel* bits = image.Bits();
    image.Resize(160, 67);
    EXPECT_EQ(image.Bits(), bits) << "a canvas over it stays valid";
    image.Resize(200, 80);
    EXPECT_EQ(image.Width(), 200);
    EXPECT_EQ(image.Height(), 80);
    // One side of zero or less empties the image, and both sides then read 0, even the valid one.
    for (const auto& size : {std::pair{0, 80}, std::pair{200, 0}, std::pair{-1, 5}}) {
        TPixelImage other(4, 4);
        other.Resize(size.first, size.second);
        EXPECT_TRUE(other.IsNull());
        EXPECT_EQ(other.Width(), 0);
        EXPECT_EQ(other.Height(), 0);
    }
    image.Reset();
    EXPECT_TRUE(image.IsNull());
}
