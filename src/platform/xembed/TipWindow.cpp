/*
 * Renders a tip into a memory image and copies that image to a small X window. Show does the whole
 * work: it converts the text, measures the lines, paints the image, places and maps the window and
 * then calls Draw. Draw only sends the kept image again, so an expose event needs no new text
 * layout. Requests are queued on the shared connection and not flushed here, which is left to the
 * caller.
 */
#include "platform/xembed/TipWindow.h"

#include "graph/Canvas.h"
#include "graph/freetype/FreeTypeGlyphRasteriser.h"
#include "platform/xembed/TipText.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace brennix {

namespace {

constexpr TColor kBackground = 0xDCFFFF; // pale yellow (0x00BBGGRR)
constexpr TColor kText = 0x000000;
constexpr int kPadding = 4;

// Splits at line feeds and keeps empty lines, so "a\n" gives "a" and "". Empty text still gives
// one empty line, so the result is never empty.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

void SetString(xcb_connection_t* c, std::uint32_t window, xcb_atom_t property, xcb_atom_t type,
               const char* text, std::size_t length) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(length), text);
}

} // namespace

void PutPixels(xcb_connection_t* connection, std::uint32_t window, std::uint32_t gc,
               const std::uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Each piece holds at most 65536 bytes of pixels: a width of 300 takes 1200 bytes a row, so 54
    // rows go at once. Rows wider than 16384 pixels would divide to 0, hence the minimum of one
    // row.
    const int rows = std::max(1, 65536 / (width * 4));
    for (int y = 0; y < height; y += rows) {
        const int n = std::min(rows, height - y);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(n), 0,
                      static_cast<std::int16_t>(y), 0, 24,
                      static_cast<std::uint32_t>(width * n * 4),
                      reinterpret_cast<const std::uint8_t*>(pixels + y * width));
    }
}

TTipWindow::TTipWindow(xcb_connection_t* connection, std::uint32_t root, std::uint32_t visual)
    : connection_(connection), root_(root) {
    window_ = xcb_generate_id(connection_);
    // The values have to follow the order of the mask bits: background, override-redirect, events.
    // Override-redirect keeps the window manager from placing or framing the window.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(connection_, 24, window_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    // WM_CLASS holds two strings, each closed by a NUL; sizeof counts the last one as well, which
    // makes 16 bytes.
    static constexpr char kClass[] = "brennix\0brennix";
    SetString(connection_, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, kClass, sizeof kClass);
    SetString(connection_, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "brennix", 7);
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, window_, 0, nullptr);
}

// Both requests go through the connection, so the owner has to destroy this object before it
// disconnects.
TTipWindow::~TTipWindow() {
    xcb_free_gc(connection_, gc_);
    xcb_destroy_window(connection_, window_);
}

void TTipWindow::Show(const std::string& text, int x, int y, int w, int h, int screenWidth,
                      int screenHeight) {
    if (!glyphs_) {
        // Fonts are looked up only once a tip is first shown.
        rasteriser_ = std::make_unique<TFreeTypeGlyphRasteriser>();
        glyphs_ = std::make_unique<TGlyphCache>(*rasteriser_);
    }
    text_ = TipGlyphText(text);
    const TFontKey font{"Sans", 9, false};
    const TFontFace& face = glyphs_->Face(font);
    const std::vector<std::string> lines = Lines(text_);
    int width = 0;
    // The minimum of 1 keeps the lines apart and the image height positive even if the face
    // reports no height.
    const int lineHeight = std::max(1, face.Height);
    for (const std::string& line : lines) {
        width = std::max(width, face.Extent(line).cx);
    }
    width += 2 * kPadding;
    // Two lines of 14 pixels with the padding above and below make 2 * 14 + 8 = 36.
    const int height = static_cast<int>(lines.size()) * lineHeight + 2 * kPadding;
    image_.Resize(width, height);
    TCanvas canvas(&image_, glyphs_.get());
    static_cast<TFontKey&>(canvas.Font) = font;
    canvas.Font.Color = kText;
    canvas.FillRect(0, 0, width, height, kBackground);
    canvas.Pen.Color = kText;
    // With a clear brush Rectangle draws just the frame and leaves the background filled above
    // intact.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Rectangle(0, 0, width, height);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        canvas.TextOut(kPadding, kPadding + static_cast<int>(i) * lineHeight, lines[i]);
    }
    rasteriser_->EndLookups();
    // Centred on the icon, then pushed back onto the screen: for an icon at x 1890, 22 wide, a tip
    // of 120 starts at 1901 - 60 = 1841, which a screen of 1920 limits to 1800. The inner max
    // keeps the upper bound from falling below 0 when the tip is wider than the screen.
    int left = std::clamp(x + w / 2 - width / 2, 0, std::max(0, screenWidth - width));
    // The middle of the icon decides the side, with a gap of 2 pixels. At y 1050 and height 22 on
    // a screen of 1080, a tip 36 high starts at 1050 - 36 - 2 = 1012.
    int top = y + h / 2 < screenHeight / 2 ? y + h + 2 : y - height - 2;
    top = std::clamp(top, 0, std::max(0, screenHeight - height));
    const std::uint32_t geometry[] = {static_cast<std::uint32_t>(left),
                                      static_cast<std::uint32_t>(top),
                                      static_cast<std::uint32_t>(width),
                                      static_cast<std::uint32_t>(height), XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_, window_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                         geometry);
    // A tip that is already visible is just moved, resized and redrawn, so changing its text does
    // not make it vanish in between.
    if (!visible_) {
        xcb_map_window(connection_, window_);
        visible_ = true;
    }
    Draw();
}

void TTipWindow::Hide() {
    if (visible_) {
        xcb_unmap_window(connection_, window_);
        visible_ = false;
    }
}

void TTipWindow::Draw() {
    // Before the first Show there is no image, and while hidden there is nothing to paint; Show
    // therefore sets visible_ before it calls this.
    if (visible_ && !image_.IsNull()) {
        PutPixels(connection_, window_, gc_, image_.Bits(), image_.Width(), image_.Height());
    }
}

} // namespace brennix
