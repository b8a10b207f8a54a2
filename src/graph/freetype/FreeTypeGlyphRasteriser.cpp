#include "graph/freetype/FreeTypeGlyphRasteriser.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace brennix {

struct TFreeTypeGlyphRasteriser::Library {
    FT_Library ft = nullptr;
    // Our own configuration rather than fontconfig's default one, which a process keeps
    // (parsed rules, font lists, mapped caches) until it ends: this one goes once the font
    // files are known. A toolkit loaded later has the default configuration to itself.
    FcConfig* fonts = nullptr;
    ~Library() {
        EndLookups();
        if (ft != nullptr) {
            FT_Done_FreeType(ft);
        }
    }
    void EndLookups() {
        if (fonts == nullptr) {
            return;
        }
        FcConfigDestroy(fonts);
        fonts = nullptr;
#ifdef __GLIBC__
        // The configuration is the largest thing the start frees (a font change frees it
        // again): many small blocks among blocks that stay. free() gives back only
        // the top of the heap, so the pages of those holes would stay resident for good.
        malloc_trim(0);
#endif
    }
};

namespace {

// The font file fontconfig chooses for a family and weight, with the substitutions the
// desktop set up (a family that is not installed gets its configured stand-in).
struct FontFile {
    std::string path;
    int index = 0;
    bool embolden = false; // no bold face of the family: fontconfig asks for a synthetic one
    bool hinting = true;
    int hintStyle = FC_HINT_SLIGHT;
};

FontFile FindFont(FcConfig* fonts, const TFontKey& key, int pixelSize) {
    FontFile found;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return found;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.Name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, key.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(fonts, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fonts, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return found;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        found.path = reinterpret_cast<const char*>(file);
    }
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
        found.index = index;
    }
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
        found.embolden = embolden == FcTrue;
    }
    FcBool hinting = FcTrue;
    if (FcPatternGetBool(match, FC_HINTING, 0, &hinting) == FcResultMatch) {
        found.hinting = hinting == FcTrue;
    }
    int hintStyle = FC_HINT_SLIGHT;
    if (FcPatternGetInteger(match, FC_HINT_STYLE, 0, &hintStyle) == FcResultMatch) {
        found.hintStyle = hintStyle;
    }
    FcPatternDestroy(match);
    return found;
}

// Whole pixels of a 26.6 fixed-point length.
int Pixels(FT_Pos length) {
    return static_cast<int>((length + 32) >> 6);
}

void AddGlyphPixels(const FT_GlyphSlot slot, int ascent, TFontFace::Glyph& glyph) {
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            if ((line[column / 8] & (0x80 >> (column % 8))) != 0) {
                glyph.Pixels.push_back(
                    {static_cast<std::int16_t>(slot->bitmap_left + static_cast<int>(column)),
                     static_cast<std::int16_t>(ascent - slot->bitmap_top + static_cast<int>(row))});
            }
        }
    }
}

} // namespace

TFreeTypeGlyphRasteriser::TFreeTypeGlyphRasteriser() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->ft) != 0) {
        library_->ft = nullptr;
    }
}

TFreeTypeGlyphRasteriser::~TFreeTypeGlyphRasteriser() = default;

void TFreeTypeGlyphRasteriser::EndLookups() {
    library_->EndLookups();
}

void TFreeTypeGlyphRasteriser::PictureDrawn() {
    if (!lookedUp_) {
        library_->EndLookups();
    }
    lookedUp_ = false;
}

TFontFace TFreeTypeGlyphRasteriser::Rasterise(const TFontKey& key, int pixelSize) {
    TFontFace result;
    if (library_->ft == nullptr) {
        return result;
    }
    lookedUp_ = true;
    if (library_->fonts == nullptr) {
        // Read afresh, it also knows the fonts installed since the last lookups.
        library_->fonts = FcInitLoadConfigAndFonts();
        if (library_->fonts == nullptr) {
            return result;
        }
    }
    const FontFile font = FindFont(library_->fonts, key, pixelSize);
    FT_Face face = nullptr;
    if (font.path.empty() || FT_New_Face(library_->ft, font.path.c_str(), font.index, &face) != 0) {
        return result;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        return result;
    }
    // The cell is the font's own ascent and descent at this size, each rounded to the nearest
    // whole pixel as the desktop's toolkits measure it; FreeType's size metrics round both
    // outwards, which makes a cell taller than the same font has elsewhere.
    const bool hinted = font.hinting && font.hintStyle != FC_HINT_NONE;
    const bool scalable = FT_IS_SCALABLE(face) != 0;
    const FT_Fixed yScale = face->size->metrics.y_scale;
    const int ascent =
        scalable ? Pixels(FT_MulFix(face->ascender, yScale)) : Pixels(face->size->metrics.ascender);
    const int descent = scalable ? Pixels(FT_MulFix(-face->descender, yScale))
                                 : -Pixels(face->size->metrics.descender);
    result.Height = ascent + descent;
    // Slight or no hinting keeps the font's designed advances (rounded once per glyph);
    // stronger hinting fits them to the pixel grid.
    const bool designAdvances = font.hintStyle <= FC_HINT_SLIGHT || !hinted;
    const FT_Int32 load = hinted ? FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING;
    for (int i = 0; i < TFontFace::kCount; ++i) {
        TFontFace::Glyph& glyph = result.Glyphs[static_cast<std::size_t>(i)];
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(TFontFace::kFirst + i));
        if (FT_Load_Glyph(face, index, load) != 0) {
            continue;
        }
        if (font.embolden) {
            FT_GlyphSlot_Embolden(face->glyph);
        }
        glyph.Advance =
            designAdvances && scalable
                ? static_cast<int>(std::lround(face->glyph->linearHoriAdvance / 65536.0))
                : Pixels(face->glyph->advance.x);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
            AddGlyphPixels(face->glyph, ascent, glyph);
        }
    }
    FT_Done_Face(face);
    return result;
}

} // namespace brennix
