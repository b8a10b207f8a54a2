/*
 * Turns a font into lists of ink pixels, one list per character of the face's range. Each
 * character is painted black on white into its own padded image, which is then scanned row by row,
 * and the dark pixels are stored relative to the glyph's origin.
 */
#include "graph/qt/QtGlyphRasteriser.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace brennix {

TFontFace TQtGlyphRasteriser::Rasterise(const TFontKey& key, int pixelSize) {
    QFont font(QString::fromStdString(key.Name));
    font.setPixelSize(pixelSize);
    font.setBold(key.Bold);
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
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&cell);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // Qt places text by its baseline, so the ascent puts the top of the cell at row 0.
            painter.drawText(pad, metrics.ascent(), QString(c));
        }
        for (int y = 0; y < cell.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            for (int x = 0; x < cell.width(); ++x) {
                if (qGray(line[x]) < 128) {
                    // Subtracting pad makes x negative for ink left of the origin.
                    glyph.Pixels.push_back(
                        {static_cast<std::int16_t>(x - pad), static_cast<std::int16_t>(y)});
                }
            }
        }
    }
    return face;
}

} // namespace brennix
