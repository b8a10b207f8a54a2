#include "platform/qt/QtTray.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

namespace brennix {

QtTray::QtTray() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
}

void QtTray::Add() {
    icon_.show();
}

void QtTray::Remove() {
    icon_.hide();
}

void QtTray::Update(const std::uint32_t* pixels, std::string_view tip) {
    // The rows are 0x00RRGGBB, which Qt's RGB32 reads as opaque.
    const QImage picture(reinterpret_cast<const uchar*>(pixels), kSize, kSize,
                         kSize * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    icon_.setIcon(QIcon(QPixmap::fromImage(picture)));
    icon_.setToolTip(QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())));
}

void QtTray::OnEvent(std::function<void(TrayEvent, int, int)> handler) {
    handler_ = std::move(handler);
}

void QtTray::Activated(QSystemTrayIcon::ActivationReason reason) {
    const QPoint cursor = QCursor::pos();
    // Answered from the event loop, not inside the tray's own mouse handling: the answer may
    // open the menu and re-create the icon, which deletes the widget that reported the click.
    const auto later = [this, cursor](TrayEvent event) {
        QTimer::singleShot(0, &icon_, [this, cursor, event] {
            if (handler_) {
                handler_(event, cursor.x(), cursor.y());
            }
        });
    };
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        later(TrayEvent::LeftRelease);
        break;
    case QSystemTrayIcon::DoubleClick:
        later(TrayEvent::DoubleClick);
        later(TrayEvent::LeftRelease);
        break;
    case QSystemTrayIcon::Context:
        later(TrayEvent::RightRelease);
        break;
    default:
        break;
    }
}

} // namespace brennix
