/*
 * Copies a small picture into a memory bitmap through GDI and compares the outcome twice, by
 * colour through GetPixel and by raw memory. Two opposite corners in their own colours expose a
 * flipped or mirrored copy.
 */
#include "graph/ColorConvert.h"
#include "graph/PixelImage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <windows.h>

using namespace brennix;

// The picture goes to a device context as it is: SetDIBitsToDevice with a top-down 32-bit
// header puts every pixel where the picture has it, in its colour.
TEST(DibLayout, SetDIBitsToDeviceShowsThePictureAsItIs) {
    TPixelImage image(7, 4);
    // The low byte is red: 0x563412 is red 0x12, green 0x34 and blue 0x56, as GetPixel must report
    // below.
    image.Fill(ToPixel(0x563412));
    image.SetPixel(0, 0, ToPixel(0x0000FF));
    image.SetPixel(6, 3, ToPixel(0xFF0000));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.Width();
    // A negative height makes the rows run from the top down. The header describes both source and
    // target, so their pixels can be compared index by index.
    info.bmiHeader.biHeight = -image.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    void* bits = nullptr;
    HBITMAP target = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(target, nullptr);
    const HGDIOBJ old = ::SelectObject(dc, target);

    const int lines = ::SetDIBitsToDevice(
        dc, 0, 0, static_cast<DWORD>(image.Width()), static_cast<DWORD>(image.Height()), 0, 0, 0,
        static_cast<UINT>(image.Height()), image.Bits(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(lines, image.Height());
    ::GdiFlush();
    EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc, 6, 3), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(dc, 3, 1), RGB(0x12, 0x34, 0x56));
    const auto* shown = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < image.Width() * image.Height(); ++i) {
        // The top byte carries no colour in this format and is masked out.
        EXPECT_EQ(shown[i] & 0xFFFFFFu, image.Bits()[i] & 0xFFFFFFu) << "pixel " << i;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}
