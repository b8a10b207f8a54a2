#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// Font state of the canvas that selects the glyphs (the colour is the canvas's own).
struct TFontKey {
    std::string Name = "Tahoma";
    int Size = 8; // points, as the settings give it
    bool Bold = false;
};

struct TTextSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TTextSize&) const = default;
};

// A rasterised font: per printable ASCII character its advance and the pixels it sets,
// relative to the top-left corner of its text cell. Text is drawn by setting these pixels,
// which keeps drawing free of allocations and of anti-aliased fringes near the key colour.
struct TFontFace {
    struct Pixel {
        std::int16_t x;
        std::int16_t y;
    };
    struct Glyph {
        int Advance = 0;
        std::vector<Pixel> Pixels;
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;

    int Height = 0;
    std::array<Glyph, kCount> Glyphs;

    // Characters outside printable ASCII are drawn as '?'.
    const Glyph& GlyphOf(char c) const {
        const int code = static_cast<unsigned char>(c);
        const int index = code >= kFirst && code < kFirst + kCount ? code - kFirst : '?' - kFirst;
        return Glyphs[static_cast<std::size_t>(index)];
    }
    TTextSize Extent(std::string_view text) const {
        int width = 0;
        for (char c : text) {
            width += GlyphOf(c).Advance;
        }
        return {width, Height};
    }
};

// Where the canvas gets its faces from: the system's fonts in the program, a fixed
// synthetic font in tests.
class IFontSource {
public:
    virtual ~IFontSource() = default;
    virtual const TFontFace& Face(const TFontKey& font) = 0;
};

} // namespace brennix
