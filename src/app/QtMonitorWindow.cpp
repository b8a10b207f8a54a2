/*
 * Hosts the monitor in a Qt widget: Qt's paint, size, input and timer events become calls on
 * monitor_, and the monitor's requests for bounds, menu, timers and further windows are carried
 * out on Qt objects. Sizes go to the monitor in device pixels, while outer bounds and mouse
 * positions stay in Qt's logical units. Before a monitor is set, painting shows only the
 * background and timer, resize and activation events are dropped; it must be set before input or a
 * call to SetOuterBounds arrives.
 */
#include "app/QtMonitorWindow.h"

#include "app/HistoryKeeper.h"
#include "app/QtKeys.h"
#include "app/QtPixelImage.h"
#include "history/qt/ShowHistory.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/qt/QtText.h"
#include "window/MenuModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

using namespace brennix;

TQtMonitorWindow::TQtMonitorWindow() {
    setMinimumSize(8, 8);
    // Every paint covers the whole window (the picture, or the background before there is
    // one), so Qt need not fill it first: at a screen-wide window that fill is a sixth of a
    // tick.
    setAttribute(Qt::WA_OpaquePaintEvent);
    displaypopup = new QMenu(this);
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // A timer's place in timers_ is its TimerId, and StartTimer and StopTimer index by the
        // same cast, so the order must match the enumeration.
        const auto id = static_cast<TimerId>(i);
        connect(&timers_[i], &QTimer::timeout, this, [this, id] {
            if (monitor_ != nullptr) {
                monitor_->TimerFired(id);
            }
        });
    }
}

TQtMonitorWindow::~TQtMonitorWindow() = default;

void TQtMonitorWindow::SetTitle(std::string_view title) {
    setWindowTitle(QText(title));
}

WindowBounds TQtMonitorWindow::OuterBounds() const {
    const QRect frame = frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void TQtMonitorWindow::SetOuterBounds(const WindowBounds& bounds) {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // Qt's resize counts the client area only, so the frame is taken off: a 210 by 130 frame
    // around a 200 by 100 client is 10 and 30 larger, and bounds of 310 by 230 give a client of
    // 300 by 200.
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();
    move(bounds.left, bounds.top);
    resize(std::max(bounds.width - frameWidth, 1), std::max(bounds.height - frameHeight, 1));
    // Equal sizes mean either that there is no frame or that its size is not known yet; Decorated
    // tells the two apart. In the second case the bounds are kept, and ApplyBoundsAwaitingFrame
    // sets them again with the real frame taken off.
    const bool frameUnknown = frame.size() == client.size();
    if (frameUnknown && monitor_->Decorated()) {
        boundsAwaitingFrame_ = bounds;
    } else {
        boundsAwaitingFrame_.reset();
    }
    if (!isVisible()) {
        // Qt defers the resize event of a hidden window until it is shown.
        const QSize pixels = size() * devicePixelRatioF();
        monitor_->FormResize(pixels.width(), pixels.height(), devicePixelRatioF());
    }
}

void TQtMonitorWindow::ApplyBoundsAwaitingFrame() {
    if (boundsAwaitingFrame_ && !monitor_->Decorated()) {
        boundsAwaitingFrame_.reset(); // no frame will come to wait for
    }
    if (boundsAwaitingFrame_ && isVisible() && frameGeometry().size() != geometry().size()) {
        // A copy, because SetOuterBounds takes a reference and changes the stored bounds while it
        // runs.
        const auto bounds = *boundsAwaitingFrame_;
        SetOuterBounds(bounds);
    }
}

void TQtMonitorWindow::SetFramelessBeforeShow(bool frameless) {
    // Only while there is no native window: Qt hides a window whose flags are changed later.
    if (!isVisible() && !testAttribute(Qt::WA_WState_Created)) {
        setWindowFlag(Qt::FramelessWindowHint, frameless);
    }
}

void TQtMonitorWindow::Show(bool activate) {
    if (activate) {
        show();
        return;
    }
    // Set around this one show, so that a later Show(true) activates the window as usual.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TQtMonitorWindow::Quit() {
    QCoreApplication::quit();
}

void TQtMonitorWindow::StartTimer(TimerId id, int ms) {
    timers_[static_cast<std::size_t>(id)].start(ms);
}

void TQtMonitorWindow::StopTimer(TimerId id) {
    timers_[static_cast<std::size_t>(id)].stop();
}

void TQtMonitorWindow::MenuChanged(const std::vector<TrayMenuEntry>& entries) {
    // Made once, then changed in place: an open menu keeps its items.
    for (std::size_t i = menuActions_.size(); i < entries.size(); ++i) {
        // An entry first seen without a caption becomes a separator and stays one. MenuChosen gets
        // the position i fixed here, so entries must keep their order from call to call.
        QAction* action = entries[i].caption.empty() ? displaypopup->addSeparator()
                                                     : displaypopup->addAction(QString());
        if (i < MenuItems().size()) {
            action->setObjectName(QText(MenuItems()[i].name));
        }
        connect(action, &QAction::triggered, this, [this, i] { monitor_->MenuChosen(i); });
        menuActions_.push_back(action);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* action = menuActions_[i];
        if (!action->isSeparator()) {
            action->setText(QText(entries[i].caption));
        }
        action->setCheckable(entries[i].checkable);
        action->setChecked(entries[i].checked);
        action->setEnabled(entries[i].enabled);
    }
}

void TQtMonitorWindow::PopupMenu(ScreenPoint at, bool wait) {
    // exec returns once the menu has closed, popup at once.
    if (wait) {
        displaypopup->exec(QPoint(at.x, at.y));
    } else {
        displaypopup->popup(QPoint(at.x, at.y));
    }
}

bool TQtMonitorWindow::MenuOpen() const {
    // True for any open popup of the application, not just this menu.
    return QApplication::activePopupWidget() != nullptr;
}

ScreenPoint TQtMonitorWindow::CursorPosition() const {
    const QPoint at = QCursor::pos();
    return {at.x(), at.y()};
}

void TQtMonitorWindow::ProcessPendingEvents() {
    QApplication::processEvents();
}

IOptionsWindow* TQtMonitorWindow::Options(bool make) {
    // Made at most once it succeeds; with make false this only tells whether the window exists,
    // and without a maker the answer stays null.
    if (options_ == nullptr && make && makeOptions_) {
        options_ = makeOptions_();
    }
    return options_;
}

void TQtMonitorWindow::ShowOptions() {
    if (Options(true) == nullptr) {
        return;
    }
    options_->show();
    options_->raise();
    options_->activateWindow();
}

void TQtMonitorWindow::ShowHistoryAbove(QWidget* opener) {
    // The cast also gives null when there is no history, and then no window opens.
    if (auto* keeper = dynamic_cast<THistoryKeeper*>(monitor_->History())) {
        history::ShowHistoryWindow(keeper->Store(), {monitor_->ColDL, monitor_->ColUL},
                                   opener != nullptr ? opener : this);
    }
}

void TQtMonitorWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (monitor_ == nullptr || !monitor_->bdrawn) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const double ratio = monitor_->DisplayRatio;
    // In picture pixels, while the target is in logical units: at a ratio of 1.5 a window 200 wide
    // takes 300 pixels of the picture.
    const QRectF source(0, 0, width() * ratio, height() * ratio);
    const QImage picture = QtImageOver(monitor_->Display, ratio);
    if (monitor_->BlinkInverted()) {
        // Inverts a copy, so the picture itself stays right for the paints between blinks.
        QImage inverted = picture.copy(); // only while blinking
        inverted.invertPixels();
        painter.drawImage(QRectF(0, 0, width(), height()), inverted, source);
    } else {
        painter.drawImage(QRectF(0, 0, width(), height()), picture, source);
    }
    // Background paints have returned above, so only a drawn picture counts as the first frame.
    if (!firstFramePainted_) {
        firstFramePainted_ = true;
        emit firstFramePainted();
    }
}

void TQtMonitorWindow::resizeEvent(QResizeEvent* /*event*/) {
    if (monitor_ == nullptr) {
        return;
    }
    // Comes before the size is read, since it may resize the window itself.
    ApplyBoundsAwaitingFrame();
    const QSize pixels = size() * devicePixelRatioF();
    monitor_->FormResize(pixels.width(), pixels.height(), devicePixelRatioF());
}

void TQtMonitorWindow::moveEvent(QMoveEvent* event) {
    if (monitor_ != nullptr) {
        // The frame's size may become known with a move and no resize, so waiting bounds are tried
        // here too.
        ApplyBoundsAwaitingFrame();
    }
    QWidget::moveEvent(event);
}

void TQtMonitorWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (monitor_ != nullptr) {
        monitor_->FormClose();
    }
}

void TQtMonitorWindow::keyPressEvent(QKeyEvent* event) {
    monitor_->KeyPressed(event->key(), VirtualKeyOf(event->key()),
                         KeyModifiersOf(event->modifiers()));
}

void TQtMonitorWindow::keyReleaseEvent(QKeyEvent* event) {
    // Qt sends repeated releases while a key is held; without them the monitor sees one release,
    // when the key really goes up.
    if (!event->isAutoRepeat()) {
        monitor_->KeyReleased(event->key(), VirtualKeyOf(event->key()),
                              KeyModifiersOf(event->modifiers()));
    }
}

void TQtMonitorWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && monitor_ != nullptr) {
        // Qt sends the same event for gaining and losing activation, so the window's present state
        // decides.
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
    monitor_->FormMouseDown(event->button() == Qt::LeftButton, at.x(), at.y());
}

void TQtMonitorWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A move event names no single button, so the held ones are asked.
    monitor_->FormMouseMove(event->buttons().testFlag(Qt::LeftButton), at.x(), at.y());
}

void TQtMonitorWindow::mouseReleaseEvent(QMouseEvent* /*event*/) {
    monitor_->FormMouseUp();
}

void TQtMonitorWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        monitor_->ScrDblClick();
    }
}

void TQtMonitorWindow::contextMenuEvent(QContextMenuEvent* event) {
    // Screen coordinates, unlike the window-relative points of the mouse handlers.
    monitor_->ContextMenu(event->globalPos().x(), event->globalPos().y());
}
