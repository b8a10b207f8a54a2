#include "platform/qt/QtTray.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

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
    if (!handler_) {
        return;
    }
    const QPoint cursor = QCursor::pos();
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        handler_(TrayEvent::LeftRelease, cursor.x(), cursor.y());
        break;
    case QSystemTrayIcon::DoubleClick:
        handler_(TrayEvent::DoubleClick, cursor.x(), cursor.y());
        handler_(TrayEvent::LeftRelease, cursor.x(), cursor.y());
        break;
    case QSystemTrayIcon::Context:
        handler_(TrayEvent::RightRelease, cursor.x(), cursor.y());
        break;
    default:
        break;
    }
}

} // namespace brennix
