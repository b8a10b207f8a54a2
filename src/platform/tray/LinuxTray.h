#pragma once

#include "platform/Tray.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix {

class IEventLoop;
class TSessionBus;
class TStatusNotifierItem;
class TXEmbedIcon;
class DBusNotifier;

// The tray icon on a Linux desktop: a StatusNotifier item with its exported menu where a
// watcher is on the session bus, else an XEmbed icon in the screen's system tray; it moves
// from one to the other as the watcher comes and goes. Both report a click as the left
// release, the second press of a double click as DoubleClick followed by its release, and
// the right button as RightRelease, from the loop.
class LinuxTray final : public ITray {
public:
    // The session's bus and X server, where there are.
    explicit LinuxTray(IEventLoop& loop);
    // On the given bus (tests); `useX` whether an XEmbed icon may be shown.
    LinuxTray(IEventLoop& loop, std::unique_ptr<TSessionBus> bus, bool useX);
    ~LinuxTray() override;

    void Add() override;
    void Remove() override;
    void Update(const std::uint32_t* pixels, std::string_view tip) override;
    void OnEvent(std::function<void(TrayEvent, int, int)> handler) override;
    void ShowMessage(std::string_view title, std::string_view text) override;
    void SetMenu(const std::vector<TrayMenuEntry>& entries) override;
    void OnMenuChosen(std::function<void(std::size_t)> handler) override;

    bool Shown() const { return shown_; }
    // Whether the icon is a StatusNotifier item now (and exports the menu).
    bool ExportsMenu() const;
    // The item's name on the bus; empty without a bus.
    std::string ItemName() const;

private:
    void Apply();
    void Report(TrayEvent event, int x, int y);
    void BusLost();

    IEventLoop& loop_;
    std::unique_ptr<TSessionBus> bus_;
    std::unique_ptr<TStatusNotifierItem> item_;
    std::unique_ptr<DBusNotifier> notifier_;
    bool useX_;
    std::unique_ptr<TXEmbedIcon> xembed_;
    bool triedX_ = false;
    bool shown_ = false;
    bool removePending_ = false;
    std::uint32_t removal_ = 0;
    std::uint32_t teardown_ = 0;
    // What was last sent; the first update always goes out.
    std::array<std::uint32_t, kSize * kSize> picture_{};
    bool pictureSet_ = false;
    std::string tip_;
    std::string hostTip_;
    std::vector<TrayMenuEntry> menu_;
    std::function<void(TrayEvent, int, int)> handler_;
    std::function<void(std::size_t)> chosen_;
};

} // namespace brennix
