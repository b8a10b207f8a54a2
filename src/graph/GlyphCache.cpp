/*
 * Looks up rasterised faces by font and scale, and rasterises one only when no entry matches. The
 * last face used is tried first, then the list. Entries are held by pointer, so a returned face
 * stays put while the list grows, but only until its entry is evicted.
 */
#include "graph/GlyphCache.h"

#include <algorithm>
#include <cmath>

namespace brennix {
namespace {

// Enough faces for the sizes the label fitting walks through in one window; the oldest
// goes first.
constexpr std::size_t kCacheLimit = 48;

bool SameKey(const TFontKey& a, const TFontKey& b) {
    return a.Size == b.Size && a.Bold == b.Bold && a.Name == b.Name;
}

} // namespace

int PointsToPixels(int points, double scale) {
    const int pixels = (points * 96 + 36) / 72;
    return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

void TGlyphCache::SetScale(double scale) {
    // Faces of the former scale stay cached, since the scale is compared in each lookup; going
    // back to it can reuse them.
    scale_ = scale > 0 ? scale : 1.0;
}

const TFontFace& TGlyphCache::Face(const TFontKey& font) {
    if (last_ != nullptr && last_->scale == scale_ && SameKey(last_->key, font)) {
        return last_->face;
    }
    for (auto& entry : cache_) {
        if (entry->scale == scale_ && SameKey(entry->key, font)) {
            last_ = entry.get();
            return last_->face;
        }
    }
    if (cache_.size() >= kCacheLimit) {
        // last_ may point at the entry about to be destroyed, so it is cleared first.
        last_ = nullptr;
        cache_.erase(cache_.begin());
    }
    TFontFace face = rasteriser_.Rasterise(font, PointsToPixels(font.Size, scale_));
    cache_.push_back(std::make_unique<Entry>(Entry{font, scale_, std::move(face)}));
    last_ = cache_.back().get();
    return last_->face;
}

} // namespace brennix
