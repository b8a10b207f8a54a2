/*
 * Turns system fonts into lists of set pixels, one list per character, and keeps the results. Face
 * looks first at the entry used last, then through the cache, and calls Rasterise only when
 * neither matches. The scale is part of the match, so a change of scale needs no flush: older
 * faces stay until they are pushed out.
 */
#include "graph/QtFontSource.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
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

TFontFace Rasterise(const TFontKey& key, double scale) {
    QFont font(QString::fromStdString(key.Name));
    font.setPixelSize(PointsToPixels(key.Size, scale));
    font.setBold(key.Bold);
    // Without antialiasing the strokes come out black on white, which suits the plain threshold
    // used below.
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);

    TFontFace face;
    face.Height = metrics.height();
    // Room for glyphs that reach left of their cell or past their advance.
    const int pad = std::max(4, font.pixelSize() / 2);
    for (int i = 0; i < TFontFace::kCount; ++i) {
        const QChar c(TFontFace::kFirst + i);
        TFontFace::Glyph& glyph = face.Glyphs[static_cast<std::size_t>(i)];
        glyph.Advance = metrics.horizontalAdvance(c);
        QImage cell(glyph.Advance + 2 * pad, face.Height, QImage::Format_RGB32);
        cell.fill(Qt::white);
        {
            // The painter's scope ends before the pixels are read, so its drawing on the image is
            // finished.
            QPainter painter(&cell);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(pad, metrics.ascent(), QString(c));
        }
        for (int y = 0; y < cell.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            for (int x = 0; x < cell.width(); ++x) {
                if (qGray(line[x]) < 128) {
                    // Stored relative to the pen position, so x is negative for ink left of the
                    // cell.
                    glyph.Pixels.push_back(
                        {static_cast<std::int16_t>(x - pad), static_cast<std::int16_t>(y)});
                }
            }
        }
    }
    return face;
}

} // namespace

// Rounds to whole pixels before scaling: 10 points give 996 / 72 = 13, and a scale of 1.5 makes
// that 19.5, rounded to 20. The result is at least 1.
int PointsToPixels(int points, double scale) {
    const int pixels = (points * 96 + 36) / 72;
    return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

void TQtFontSource::SetScale(double scale) {
    scale_ = scale > 0 ? scale : 1.0;
}

// The reference stays good while its entry is cached, as entries live on the heap and do not move
// when the vector grows. A later call that evicts the entry ends it.
const TFontFace& TQtFontSource::Face(const TFontKey& font) {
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
        // last_ may point at the entry about to be erased.
        last_ = nullptr;
        cache_.erase(cache_.begin());
    }
    cache_.push_back(std::make_unique<Entry>(Entry{font, scale_, Rasterise(font, scale_)}));
    last_ = cache_.back().get();
    return last_->face;
}

} // namespace brennix
