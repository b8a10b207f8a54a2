#include "graph/win/GdiGlyphRasteriser.h"
#include "graph/ColorConvert.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <windows.h>

using namespace brennix;
using namespace brennix::test;

namespace {

// The picture as a top-down 32-bit BMP file: the pixel rows go in unchanged, as they go to
// SetDIBitsToDevice.
void WriteBmp(const TPixelImage& image, const std::string& path) {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = image.Width();
    info.biHeight = -image.Height();
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const auto pixelBytes = static_cast<DWORD>(image.BytesPerLine() * image.Height());
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(image.Bits()), pixelBytes);
}

} // namespace

// A frame with text in the default look: the text is drawn in the font colour only (no
// anti-aliased fringe), and the picture is left in the test's folder to be looked at.
TEST(GdiGlyphRasteriser, FrameTextHasNoFringe) {
    TGdiGlyphRasteriser glyphs;
    TGlyphCache fonts(glyphs);
    TSettingsFields s;
    s.iFontState = 1;
    s.ShadowMode = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> samples(150, {180000, 40000});
    const TIfObj obj = History(samples, 1920);
    TPixelImage display(240, 90);
    TPixelImage tray(32, 32);
    TCanvas canvas(&display, &fonts);
    TGraphRenderer renderer;
    TGraphState g;
    const TFrameInput in{&obj, 150, false, 1920, 1080, true};
    renderer.MakeShadedPalettes(s, g, in, canvas);
    ASSERT_EQ(renderer.DrawGraph(s, g, in, canvas, tray).end, TFrameEnd::Complete);

    std::set<TPixel> colours;
    for (int y = 0; y < display.Height(); ++y) {
        for (int x = 0; x < display.Width(); ++x) {
            colours.insert(display.Pixel(x, y));
        }
    }
    const std::set<TPixel> allowed = {
        ToPixel(s.ColBG),    ToPixel(s.ColDL),    ToPixel(s.ColUL),   ToPixel(s.ColComb),
        ToPixel(s.ColDLAvg), ToPixel(s.ColULAvg), ToPixel(s.ColFont), ToPixel(s.ColSeparate)};
    for (const TPixel colour : colours) {
        EXPECT_TRUE(allowed.count(colour) > 0) << std::hex << colour;
    }
    int text = 0;
    for (int y = 0; y < display.Height(); ++y) {
        for (int x = 0; x < display.Width(); ++x) {
            text += display.Pixel(x, y) == ToPixel(s.ColFont) ? 1 : 0;
        }
    }
    EXPECT_GT(text, 50) << "the values are written";
    const char* artifacts = std::getenv("BRENNIX_ARTIFACTS");
    WriteBmp(display, std::string(artifacts != nullptr ? artifacts : ".") + "/gdi-frame.bmp");
}
