/*
 * Finds the font database entry and style the font dialog opens on for a stored face, and turns
 * its choice back into a face name, with foundry suffixes left out of both comparing and storing.
 */
#include "options/qt/FontChoice.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <cstdlib>
#include <limits>

namespace brennix {

std::string WithoutFoundry(std::string_view family) {
    if (!family.ends_with(']')) {
        return std::string(family);
    }
    const std::size_t open = family.rfind(" [");
    // A name that is nothing but a bracketed part stays whole, as cutting it would leave an empty
    // name.
    if (open == std::string_view::npos || open == 0) {
        return std::string(family);
    }
    return std::string(family.substr(0, open));
}

QFont FontDialogStart(const QString& face, int pointSize, bool bold) {
    QFont wanted(face, pointSize);
    wanted.setBold(bold);
    // QFontInfo tells the family really used, which differs from `face` when that is not
    // installed.
    const std::string family = WithoutFoundry(QFontInfo(wanted).family().toStdString());
    const int weight = bold ? QFont::Bold : QFont::Normal;
    QString bestEntry;
    QString bestStyle;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QString& entry : QFontDatabase::families()) {
        if (WithoutFoundry(entry.toStdString()) != family ||
            !QFontDatabase::isSmoothlyScalable(entry)) {
            continue;
        }
        for (const QString& style : QFontDatabase::styles(entry)) {
            if (QFontDatabase::italic(entry, style)) {
                continue;
            }
            // For bold (700), weights 600 and 800 both lie 100 away. The shorter style name wins
            // within one entry; between entries the earlier one stays.
            const int distance = std::abs(QFontDatabase::weight(entry, style) - weight);
            // Of two styles of the same weight the plainer name ("Bold", not "Condensed Bold").
            if (distance < bestDistance || (distance == bestDistance && entry == bestEntry &&
                                            style.size() < bestStyle.size())) {
                bestDistance = distance;
                bestEntry = entry;
                bestStyle = style;
            }
        }
    }
    // No upright, scalable style matched, so Qt is left to resolve the plain request.
    if (bestEntry.isEmpty()) {
        return wanted;
    }
    QFont start(bestEntry, pointSize);
    start.setStyleName(bestStyle);
    return start;
}

std::string StoredFaceName(const QFont& chosen) {
    return WithoutFoundry(chosen.family().toStdString());
}

} // namespace brennix
