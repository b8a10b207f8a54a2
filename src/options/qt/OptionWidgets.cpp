/*
 * Small widgets for the options window, and the conversions between the program's colour and check
 * state types and Qt's. The swatch and the link label turn a left-button release into clicked(),
 * leaving the action to whoever connects. The track bar draws its allowed band over Qt's own
 * painting; the band is display only and does not limit the value.
 */
#include "options/qt/OptionWidgets.h"

#include "graph/ColorConvert.h"
#include "platform/qt/QtText.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace brennix {

QColor ToQColor(TColor colour) {
    // fromRgb ignores alpha bits, so the colour is opaque.
    return QColor::fromRgb(ToPixel(colour));
}

TColor FromQColor(const QColor& colour) {
    return FromPixel(colour.rgb());
}

Qt::CheckState ToQt(TCheckState state) {
    switch (state) {
    case TCheckState::Checked:
        return Qt::Checked;
    case TCheckState::Greyed:
        return Qt::PartiallyChecked;
    case TCheckState::Unchecked:
        break;
    }
    return Qt::Unchecked;
}

TCheckState FromQt(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked:
        return TCheckState::Checked;
    case Qt::PartiallyChecked:
        return TCheckState::Greyed;
    case Qt::Unchecked:
        break;
    }
    return TCheckState::Unchecked;
}

TColourSwatch::TColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    SetColour(0);
}

QSize TColourSwatch::sizeHint() const {
    return {19, 13};
}

void TColourSwatch::SetColour(TColor colour) {
    colour_ = colour;
    QPalette p = palette();
    // The frame fills itself with the Window role because the constructor turned on
    // autoFillBackground. No signal goes out.
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
}

void TColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the swatch cancels the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void TTripleStateBox::nextCheckState() {
    setCheckState(ToQt(NextClickState(FromQt(checkState()))));
}

TNumberBox::TNumberBox(QWidget* parent) : QSpinBox(parent) {
    // The inner line edit alone is read-only; making the whole spin box read-only would disable
    // its arrows too.
    lineEdit()->setReadOnly(true);
}

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TTrackBar::SetSelection(int low, int high) {
    if (low != low_ || high != high_) {
        low_ = low;
        high_ = high;
        update();
    }
}

void TTrackBar::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels this far, not the full groove. With a groove 110 wide, a handle
    // 10 wide and a range of 0 to 100, span is 100 and value 50 lands 5 + 50 = 55 pixels from the
    // groove's left, under the handle's centre.
    const int span = groove.width() - handle.width();
    const auto x = [&](int value) {
        return groove.left() + handle.width() / 2 +
               QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
    };
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(x(low_), height() - 3), QPoint(x(high_), height() - 2)),
                     palette().color(QPalette::Highlight));
}

TLinkLabel::TLinkLabel(const QString& address, QWidget* parent) : QLabel(address, parent) {
    setCursor(Qt::PointingHandCursor);
    SetUnderline(true);
}

void TLinkLabel::SetUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void TLinkLabel::enterEvent(QEnterEvent* /*event*/) {
    SetUnderline(false);
}

void TLinkLabel::leaveEvent(QEvent* /*event*/) {
    SetUnderline(true);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
}

} // namespace brennix
