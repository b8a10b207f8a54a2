/*
 * Connects a Qt widget to the monitor in both directions: paint, resize, key, mouse and activation
 * events become calls on the monitor, and the monitor's requests become widget operations. The
 * monitor draws its picture in device pixels, while Qt places the widget in logical ones, so sizes
 * are converted on the way. Outer bounds depend on the frame reported by the window manager;
 * bounds set before that report are kept and applied again later. Attach must come before
 * SetOuterBounds on a hidden window and before key or mouse input.
 */
#include "app/qt/QtMonitorWindow.h"

#include "app/qt/QtKeys.h"
#include "app/qt/QtPixelImage.h"
#include "monitor/TForm1.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace brennix {

TQtMonitorWindow::TQtMonitorWindow()
    : frameWatch_([this](WindowHandle window) {
          // The watch names the window concerned, and reports for other windows are ignored.
          if (window == internalWinId()) {
              // Once Qt has seen the frame's configure as well.
              QMetaObject::invokeMethod(
                  this, [this] { ApplyBoundsAwaitingFrame(); }, Qt::QueuedConnection);
          }
      }) {
    setMinimumSize(8, 8);
    // Every paint covers the whole window (the picture, or the background before there is
    // one), so Qt need not fill it first: at a screen-wide window that fill is a sixth of a
    // tick.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TQtMonitorWindow::~TQtMonitorWindow() = default;

void TQtMonitorWindow::SetTitle(std::string_view title) {
    setWindowTitle(QText(title));
}

std::optional<FrameExtents> TQtMonitorWindow::KnownFrame() const {
    // internalWinId: asking must not make the native window before its flags are set.
    if (const auto reported = ReportedFrameExtents(internalWinId())) {
        // The window manager counts device pixels.
        const double ratio = devicePixelRatioF();
        // At a ratio of 1.25, a title bar of 37 device pixels is 29.6 logical ones, rounded to 30.
        const auto logical = [ratio](int pixels) {
            return static_cast<int>(std::lround(pixels / ratio));
        };
        knownFrame_ = FrameExtents{logical(reported->left), logical(reported->right),
                                   logical(reported->top), logical(reported->bottom)};
    }
    // Stays empty until the first report; after that the last known frame is returned.
    return knownFrame_;
}

WindowBounds TQtMonitorWindow::OuterBounds() const {
    // geometry leaves out the frame, which OuterOfClient is given separately.
    const QRect client = geometry();
    return OuterOfClient({client.x(), client.y(), client.width(), client.height()}, KnownFrame());
}

void TQtMonitorWindow::SetClientBounds(const WindowBounds& client) {
    setGeometry(client.left, client.top, client.width, client.height);
}

void TQtMonitorWindow::SetOuterBounds(const WindowBounds& bounds) {
    const auto frame = KnownFrame();
    const WindowBounds client = ClientOfOuter(bounds, frame);
    if (frame) {
        // The frame's corner goes where asked.
        move(bounds.left, bounds.top);
        // move counts from the frame's corner but resize sets the inside only, hence the client
        // size here.
        resize(client.width, client.height);
        boundsAwaitingFrame_.reset();
    } else {
        SetClientBounds(client);
        // The full outer bounds are kept, not the client's, so that they can be worked out anew
        // with the real frame.
        boundsAwaitingFrame_ = bounds;
    }
    if (!isVisible()) {
        // Qt defers the resize event of a hidden window until it is shown.
        const QSize pixels = size() * devicePixelRatioF();
        // The monitor is told directly, in device pixels: 200 x 101 at a ratio of 1.5 becomes 300
        // x 152.
        monitor_->FormResize(pixels.width(), pixels.height(), devicePixelRatioF());
    }
}

void TQtMonitorWindow::MoveTo(int left, int top) {
    boundsAwaitingFrame_.reset(); // the window has been moved on from there
    if (KnownFrame()) {
        move(left, top);
    } else {
        SetClientBounds({left, top, width(), height()});
    }
}

void TQtMonitorWindow::ApplyBoundsAwaitingFrame() {
    // Tried from the frame watch and from resize and move events; it does nothing until bounds are
    // waiting, the window is visible and the frame is known.
    if (boundsAwaitingFrame_ && isVisible() && KnownFrame()) {
        // A copy, because SetOuterBounds takes a reference and clears the optional it would point
        // into.
        const auto bounds = *boundsAwaitingFrame_;
        SetOuterBounds(bounds);
    }
}

void TQtMonitorWindow::SetFramelessBeforeShow(bool frameless) {
    // Changing the flag of a shown window would hide it, so the request is ignored once the window
    // is visible or its native window exists. NativeHandle creates the native window, so this has
    // to be called before it.
    if (!isVisible() && !testAttribute(Qt::WA_WState_Created)) {
        setWindowFlag(Qt::FramelessWindowHint, frameless);
    }
}

void TQtMonitorWindow::Show(bool activate) {
    if (activate) {
        show();
        return;
    }
    // Set for this one show only, so that a later show may activate the window again.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TQtMonitorWindow::Quit() {
    QCoreApplication::quit();
}

ScreenPoint TQtMonitorWindow::CursorPosition() const {
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
}

void TQtMonitorWindow::ProcessPendingEvents() {
    QApplication::processEvents();
}

void TQtMonitorWindow::ShowHistoryAbove(QWidget* opener) {
    parts_.ShowHistoryAbove(opener != nullptr ? opener : this);
}

void TQtMonitorWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Until the monitor has drawn, the background is painted instead, because Qt does not clear an
    // opaque widget. This early return also keeps firstFramePainted for a real picture.
    if (monitor_ == nullptr || !monitor_->bdrawn) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const double ratio = monitor_->DisplayRatio;
    // The source is counted in the picture's pixels: a widget 200 wide at a ratio of 1.5 takes 300
    // of them.
    const QRectF source(0, 0, width() * ratio, height() * ratio);
    const QImage picture = QtImageOver(monitor_->Display, ratio);
    if (monitor_->BlinkInverted()) {
        // The view lies over the monitor's own pixels, which must stay as drawn, so a copy is
        // inverted.
        QImage inverted = picture.copy(); // only while blinking
        inverted.invertPixels();
        painter.drawImage(QRectF(0, 0, width(), height()), inverted, source);
    } else {
        painter.drawImage(QRectF(0, 0, width(), height()), picture, source);
    }
    if (!firstFramePainted_) {
        firstFramePainted_ = true;
        emit firstFramePainted();
    }
}

void TQtMonitorWindow::resizeEvent(QResizeEvent* /*event*/) {
    if (monitor_ == nullptr) {
        return;
    }
    // Comes before the size is read, since it may resize the window.
    ApplyBoundsAwaitingFrame();
    const QSize pixels = size() * devicePixelRatioF();
    monitor_->FormResize(pixels.width(), pixels.height(), devicePixelRatioF());
}

void TQtMonitorWindow::moveEvent(QMoveEvent* event) {
    if (monitor_ != nullptr) {
        ApplyBoundsAwaitingFrame();
    }
    QWidget::moveEvent(event);
}

void TQtMonitorWindow::closeEvent(QCloseEvent* event) {
    // Accepting lets the window close; the monitor is then told, whether the user or Close asked
    // for it.
    event->accept();
    if (monitor_ != nullptr) {
        monitor_->FormClose();
    }
}

void TQtMonitorWindow::keyPressEvent(QKeyEvent* event) {
    // The monitor gets both Qt's code and the virtual-key code, which is 0 for a key without a
    // counterpart, such as F1.
    monitor_->KeyPressed(event->key(), VirtualKeyOf(event->key()),
                         KeyModifiersOf(event->modifiers()));
}

void TQtMonitorWindow::keyReleaseEvent(QKeyEvent* event) {
    // A held key may repeat as release and press pairs; only the real release is passed on.
    if (!event->isAutoRepeat()) {
        monitor_->KeyReleased(event->key(), VirtualKeyOf(event->key()),
                              KeyModifiersOf(event->modifiers()));
    }
}

void TQtMonitorWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && monitor_ != nullptr) {
        // The same event type reports gaining and losing activation, so the current state tells
        // which it was.
        if (isActiveWindow()) {
            monitor_->FormActivate();
        } else {
            monitor_->FormDeactivate();
        }
    }
    QWidget::changeEvent(event);
}

void TQtMonitorWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // button names the one that caused this press, so a right press is passed as false even while
    // the left is held.
    monitor_->FormMouseDown(event->button() == Qt::LeftButton, at.x(), at.y());
}

void TQtMonitorWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A move is caused by no button, so the set of buttons held down is asked instead.
    monitor_->FormMouseMove(event->buttons().testFlag(Qt::LeftButton), at.x(), at.y());
}

void TQtMonitorWindow::mouseReleaseEvent(QMouseEvent* /*event*/) {
    monitor_->FormMouseUp();
}

// QWidget's own handler would treat this as another press; overriding it keeps the second click
// from reaching FormMouseDown.
void TQtMonitorWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        monitor_->ScrDblClick();
    }
}

void TQtMonitorWindow::contextMenuEvent(QContextMenuEvent* event) {
    // Screen coordinates, unlike the window coordinates of the mouse handlers, because a menu is
    // placed on the screen.
    monitor_->ContextMenu(event->globalPos().x(), event->globalPos().y());
}

} // namespace brennix
