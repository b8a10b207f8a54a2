/*
 * Checks that a QImage laid over a TPixelImage reads the same memory, with size, scale and colours
 * intact, and that an empty image gives a null QImage.
 */
#include "app/qt/QtPixelImage.h"
#include "graph/ColorConvert.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace brennix;

TEST(QtImageOver, ShowsThePixelsWithoutACopy) {
    TPixelImage image(5, 3);
    image.Fill(ToPixel(0x563412)); // settings order 0x00BBGGRR: red 0x12
    // Only the low byte is set, which is red in this order; swapped channels would show as blue.
    image.SetPixel(4, 2, ToPixel(0x0000FF));
    const QImage view = QtImageOver(image, 2.0);
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(image.Bits()));
    EXPECT_EQ(view.size(), QSize(5, 3));
    EXPECT_EQ(view.devicePixelRatio(), 2.0);
    EXPECT_EQ(view.pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(view.pixelColor(4, 2), QColor(255, 0, 0));
    EXPECT_TRUE(QtImageOver(TPixelImage()).isNull());
}
