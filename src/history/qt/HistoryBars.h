#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace brennix::history {

// Item data of the bar column: the download and the upload share of the widest bar.
inline constexpr int kDownFractionRole = Qt::UserRole;
inline constexpr int kUpFractionRole = Qt::UserRole + 1;

// Paints a cell as a stacked bar: download from the left, upload after it.
class THistoryBarDelegate final : public QStyledItemDelegate {
public:
    THistoryBarDelegate(QColor down, QColor up, QObject* parent)
        : QStyledItemDelegate(parent), down_(down), up_(up) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    void SetColours(QColor down, QColor up) {
        down_ = down;
        up_ = up;
    }

private:
    QColor down_;
    QColor up_;
};

} // namespace brennix::history
