/*
 * Draws the usual cell first, for its background and selection, then lays the two coloured parts
 * over it, sized by the fractions the item carries.
 */
#include "history/qt/HistoryBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brennix::history {

void THistoryBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QRect area = option.rect.adjusted(2, 3, -2, -3);
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    const double down = std::clamp(index.data(kDownFractionRole).toDouble(), 0.0, 1.0);
    // Upload gets at most what download leaves: 0.7 and 0.5 become 0.7 and 0.3.
    const double up = std::clamp(index.data(kUpFractionRole).toDouble(), 0.0, 1.0 - down);
    // Both ends are rounded from the running sum, so the two parts meet without a gap.
    const int downEnd = static_cast<int>(std::lround(down * area.width()));
    // At width 101, fractions 0.5 and 0.25 end at 51 and 76, so upload is 25 wide.
    const int upEnd = static_cast<int>(std::lround((down + up) * area.width()));
    painter->fillRect(QRect(area.left(), area.top(), downEnd, area.height()), down_);
    painter->fillRect(QRect(area.left() + downEnd, area.top(), upEnd - downEnd, area.height()),
                      up_);
}

} // namespace brennix::history
