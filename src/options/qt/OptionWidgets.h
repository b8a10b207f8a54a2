#pragma once

#include "options/OptionControls.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>
#include <string_view>

namespace brennix {

QColor ToQColor(TColor colour);
TColor FromQColor(const QColor& colour);
Qt::CheckState ToQt(TCheckState state);
TCheckState FromQt(Qt::CheckState state);

// A small lowered panel showing a colour; a click asks for another.
class TColourSwatch : public QFrame {
    Q_OBJECT
public:
    explicit TColourSwatch(QWidget* parent = nullptr);
    TColor Colour() const { return colour_; }
    void SetColour(TColor colour);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor colour_ = 0;
};

// A check box whose clicks go unchecked, greyed, checked.
class TTripleStateBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};

// A number box that changes only by its arrows.
class TNumberBox : public QSpinBox {
    Q_OBJECT
public:
    explicit TNumberBox(QWidget* parent = nullptr);
};

// A track bar that shows the allowed part of its range as a band under the groove.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);
    void SetSelection(int low, int high);
    int SelectionLow() const { return low_; }
    int SelectionHigh() const { return high_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int low_ = 0;
    int high_ = 100;
};

// An underlined web address that opens in the browser; the underline goes while the mouse
// is over it.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& address, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetUnderline(bool on);
};

} // namespace brennix
