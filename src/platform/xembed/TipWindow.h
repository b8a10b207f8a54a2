#pragma once

#include "graph/GlyphCache.h"
#include "graph/PixelImage.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct xcb_connection_t xcb_connection_t;

namespace brennix {

class TFreeTypeGlyphRasteriser;

// A small override-redirect window with lines of text in the program's own glyphs, the way
// a toolkit shows a tip: black on pale yellow in a thin frame.
class TTipWindow {
public:
    TTipWindow(xcb_connection_t* connection, std::uint32_t root, std::uint32_t visual);
    ~TTipWindow();
    TTipWindow(const TTipWindow&) = delete;
    TTipWindow& operator=(const TTipWindow&) = delete;

    // Shows the text near the rectangle (the icon, in screen coordinates), above it when it
    // lies in the lower half of the screen, kept on a screen of the given size.
    void Show(const std::string& text, int x, int y, int w, int h, int screenWidth,
              int screenHeight);
    void Hide();
    bool Visible() const { return visible_; }
    std::uint32_t Window() const { return window_; }
    void Draw();

private:
    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint32_t window_ = 0;
    std::uint32_t gc_ = 0;
    bool visible_ = false;
    std::unique_ptr<TFreeTypeGlyphRasteriser> rasteriser_;
    std::unique_ptr<TGlyphCache> glyphs_;
    TPixelImage image_;
    std::string text_;
};

// Puts a 0x00RRGGBB image into a window of depth 24, in pieces the server takes.
void PutPixels(xcb_connection_t* connection, std::uint32_t window, std::uint32_t gc,
               const std::uint32_t* pixels, int width, int height);

} // namespace brennix
