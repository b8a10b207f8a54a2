#include "platform/tray/LinuxTray.h"

#include "platform/EventLoop.h"
#include "platform/TrayPicture.h"
#include "platform/dbus/DBusNotifier.h"
#include "platform/dbus/SessionBus.h"
#include "platform/dbus/StatusNotifierItem.h"
#include "platform/xembed/XEmbedIcon.h"

#include <algorithm>

namespace brennix {

namespace {

// Long enough to be read by someone who looks up a little later.
constexpr int kMessageShownMs = 20000;

} // namespace

LinuxTray::LinuxTray(IEventLoop& loop) : LinuxTray(loop, TSessionBus::OpenSession(loop), true) {}

LinuxTray::LinuxTray(IEventLoop& loop, std::unique_ptr<TSessionBus> bus, bool useX)
    : loop_(loop), bus_(std::move(bus)), useX_(useX) {
    if (bus_ == nullptr) {
        return;
    }
    item_ = std::make_unique<TStatusNotifierItem>(*bus_, loop_);
    notifier_ = std::make_unique<DBusNotifier>(*bus_);
    item_->onEvent = [this](TrayEvent event, int x, int y) { Report(event, x, y); };
    item_->onChosen = [this](std::size_t index) {
        if (chosen_) {
            chosen_(index);
        }
    };
    item_->OnWatcherChanged([this](bool) { Apply(); });
    bus_->OnLost([this] {
        // Not from inside the connection's own dispatch, which is what called.
        teardown_ = loop_.Post([this] {
            teardown_ = 0;
            BusLost();
        });
    });
}

LinuxTray::~LinuxTray() {
    loop_.Remove(removal_);
    loop_.Remove(teardown_);
    xembed_.reset();
    notifier_.reset();
    item_.reset();
    bus_.reset();
}

void LinuxTray::BusLost() {
    notifier_.reset();
    item_.reset();
    bus_.reset();
    Apply();
}

bool LinuxTray::ExportsMenu() const {
    return item_ != nullptr && item_->Registered();
}

std::string LinuxTray::ItemName() const {
    return item_ != nullptr ? item_->Name() : "";
}

void LinuxTray::Add() {
    removePending_ = false;
    loop_.Remove(removal_);
    removal_ = 0;
    shown_ = true;
    Apply();
}

void LinuxTray::Remove() {
    // Taken away at the next turn of the loop: a style change takes the icon away and adds
    // it again at once, and an XEmbed icon hidden and shown is a new window the tray embeds
    // anew (a flicker each time).
    if (removePending_) {
        return;
    }
    removePending_ = true;
    removal_ = loop_.Post([this] {
        removal_ = 0;
        if (removePending_) {
            removePending_ = false;
            shown_ = false;
            Apply();
        }
    });
}

void LinuxTray::Apply() {
    const bool asItem = shown_ && item_ != nullptr && item_->WatcherPresent();
    const bool asX = shown_ && !asItem && useX_;
    if (item_ != nullptr) {
        if (asItem) {
            item_->Register();
        } else {
            item_->Unregister();
        }
    }
    if (asX && xembed_ == nullptr && !triedX_) {
        // The X connection is opened only when an XEmbed icon is first wanted.
        triedX_ = true;
        xembed_ = TXEmbedIcon::Connect(loop_);
        if (xembed_ != nullptr) {
            xembed_->onEvent = [this](TrayEvent event, int x, int y) { Report(event, x, y); };
            if (pictureSet_) {
                xembed_->SetPicture(picture_.data());
            }
            xembed_->SetTip(hostTip_);
        }
    }
    if (xembed_ != nullptr) {
        if (asX) {
            xembed_->Show();
        } else {
            xembed_->Hide();
        }
    }
}

void LinuxTray::Report(TrayEvent event, int x, int y) {
    if (handler_) {
        handler_(event, x, y);
    }
}

void LinuxTray::Update(const std::uint32_t* pixels, std::string_view tip) {
    // An unchanged picture or tip is not sent again: the tray would repaint (or, over
    // D-Bus, be told of a new icon) for nothing.
    if (!pictureSet_ || !std::equal(pixels, pixels + picture_.size(), picture_.begin())) {
        pictureSet_ = true;
        std::copy(pixels, pixels + picture_.size(), picture_.begin());
        if (item_ != nullptr) {
            item_->SetPicture(picture_.data());
        }
        if (xembed_ != nullptr) {
            xembed_->SetPicture(picture_.data());
        }
    }
    if (tip != tip_) {
        tip_.assign(tip);
        hostTip_ = HostText(tip);
        if (item_ != nullptr) {
            item_->SetTip(hostTip_);
        }
        if (xembed_ != nullptr) {
            xembed_->SetTip(hostTip_);
        }
    }
}

void LinuxTray::OnEvent(std::function<void(TrayEvent, int, int)> handler) {
    handler_ = std::move(handler);
}

void LinuxTray::ShowMessage(std::string_view title, std::string_view text) {
    // A StatusNotifier host shows an item's messages as desktop notifications; an XEmbed
    // tray has no way of its own, so the message shows beside the icon.
    if (ExportsMenu() && notifier_ != nullptr) {
        notifier_->Notify("dialog-warning", title, text, kMessageShownMs);
    } else if (xembed_ != nullptr && xembed_->Shown()) {
        xembed_->ShowMessage(HostText(std::string(title) + "\n" + std::string(text)));
    } else if (notifier_ != nullptr) {
        notifier_->Notify("dialog-warning", title, text, kMessageShownMs);
    }
}

void LinuxTray::SetMenu(const std::vector<TrayMenuEntry>& entries) {
    menu_ = entries;
    if (item_ != nullptr) {
        item_->SetMenu(entries);
    }
}

void LinuxTray::OnMenuChosen(std::function<void(std::size_t)> handler) {
    chosen_ = std::move(handler);
}

} // namespace brennix
