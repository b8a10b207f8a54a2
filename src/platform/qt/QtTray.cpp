#include "platform/qt/QtTray.h"

#include "platform/qt/QtText.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace brennix {

namespace {

// Draws the tray picture at whatever size the panel asks for, straight from the image. An
// icon made from a pixmap would leave a scaled copy in the application's pixmap cache on
// every paint, and a new icon every second tick fills that cache to its limit.
class TrayPictureEngine final : public QIconEngine {
public:
    explicit TrayPictureEngine(QImage picture) : picture_(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(rect, picture_);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (size == picture_.size()) {
            return QPixmap::fromImage(picture_);
        }
        return QPixmap::fromImage(
            picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture_.size()}; }

    QIconEngine* clone() const override { return new TrayPictureEngine(picture_); }

    QString key() const override { return QStringLiteral("brennix-tray-picture"); }

private:
    QImage picture_;
};

// The host reads the tip as plain text with line feeds; the core's texts break lines with CR LF.
QString HostText(std::string_view text) {
    QString host = QText(text);
    host.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    host.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return host;
}

// Entries with separators in the same places can be changed in place; the host then keeps
// the items it has and is told only of what changed.
bool SameShape(const std::vector<TrayMenuEntry>& a, const std::vector<TrayMenuEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.caption.empty() == y.caption.empty();
    });
}

} // namespace

QtTray::QtTray() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
    // Qt exports the menu where the icon is a StatusNotifier item, and gives it a platform menu
    // for that. An XEmbed icon would instead pop the menu up itself at the right button's
    // press, beside the program's own menu that RightRelease opens: there it gets none.
    icon_.setContextMenu(&menu_);
    if (menu_.platformMenu() == nullptr) {
        icon_.setContextMenu(nullptr);
    }
}

void QtTray::Add() {
    removePending_ = false;
    icon_.show();
}

void QtTray::Remove() {
    // Taken away at the next turn of the event loop: a style change takes the icon away and
    // adds it again at once, and an XEmbed icon hidden and shown is a new window the panel
    // embeds anew (a flicker, and ~10 ms of start-up each time).
    if (removePending_) {
        return;
    }
    removePending_ = true;
    QTimer::singleShot(0, &icon_, [this] {
        if (removePending_) {
            removePending_ = false;
            icon_.hide();
        }
    });
}

void QtTray::Update(const std::uint32_t* pixels, std::string_view tip) {
    // An unchanged picture or tip is not sent again: the panel would repaint (or, over
    // D-Bus, be told of a new icon) for nothing.
    if (!shownAny_ || !std::equal(pixels, pixels + shown_.size(), shown_.begin())) {
        shownAny_ = true;
        std::copy(pixels, pixels + shown_.size(), shown_.begin());
        // The top byte of the rows is not an alpha: Qt's RGB32 wants it 0xFF.
        QImage picture(kSize, kSize, QImage::Format_RGB32);
        for (int y = 0; y < kSize; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
            for (int x = 0; x < kSize; ++x) {
                line[x] = pixels[y * kSize + x] | 0xFF000000u;
            }
        }
        icon_.setIcon(QIcon(new TrayPictureEngine(std::move(picture))));
    }
    if (tip != tip_) {
        tip_.assign(tip);
        icon_.setToolTip(HostText(tip));
    }
}

void QtTray::OnEvent(std::function<void(TrayEvent, int, int)> handler) {
    handler_ = std::move(handler);
}

void QtTray::ShowMessage(std::string_view title, std::string_view text) {
    icon_.showMessage(QText(title), QText(text), QSystemTrayIcon::Warning, kMessageShownMs);
}

void QtTray::SetMenu(const std::vector<TrayMenuEntry>& entries) {
    if (entries == menuEntries_) {
        return;
    }
    if (!SameShape(entries, menuEntries_)) {
        menu_.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            QAction* action =
                entries[i].caption.empty() ? menu_.addSeparator() : menu_.addAction(QString());
            QObject::connect(action, &QAction::triggered, &menu_, [this, i] { Chosen(i); });
        }
    }
    const QList<QAction*> actions = menu_.actions();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TrayMenuEntry& entry = entries[i];
        QAction* action = actions[static_cast<qsizetype>(i)];
        if (!action->isSeparator()) {
            action->setText(QText(entry.caption));
            action->setCheckable(entry.checkable);
            action->setChecked(entry.checked);
            action->setEnabled(entry.enabled);
        }
    }
    menuEntries_ = entries;
}

void QtTray::OnMenuChosen(std::function<void(std::size_t)> handler) {
    menuHandler_ = std::move(handler);
}

void QtTray::Chosen(std::size_t index) {
    // Qt has turned the check mark over already; it shows what the program says, which it
    // says by setting the menu again once the command has run.
    QAction* action = menu_.actions()[static_cast<qsizetype>(index)];
    action->setChecked(menuEntries_[index].checked);
    // Answered from the event loop, not inside the host's D-Bus call: the command may close
    // the program or open a window.
    QTimer::singleShot(0, &menu_, [this, index] {
        if (menuHandler_) {
            menuHandler_(index);
        }
    });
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
