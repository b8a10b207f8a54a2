#pragma once

#include "platform/Tray.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brennix {

// The tray icon through Qt: a StatusNotifier item where a host listens on the session bus,
// else an XEmbed icon. Qt reports a press as Trigger and the second press of a double click
// as DoubleClick; they stand for the left release and the double click, and a double click
// is followed by the release of its second click, so the click counting sees the same
// sequence on every desktop. A StatusNotifier item also exports the menu (com.canonical.dbusmenu)
// for the hosts that show it themselves.
class QtTray final : public ITray {
public:
    QtTray();
    void Add() override;
    void Remove() override;
    void Update(const std::uint32_t* pixels, std::string_view tip) override;
    void OnEvent(std::function<void(TrayEvent, int, int)> handler) override;
    void ShowMessage(std::string_view title, std::string_view text) override;
    void SetMenu(const std::vector<TrayMenuEntry>& entries) override;
    void OnMenuChosen(std::function<void(std::size_t)> handler) override;
    // What the tray shows now.
    QIcon Icon() const { return icon_.icon(); }
    QString ToolTip() const { return icon_.toolTip(); }
    bool Shown() const { return icon_.isVisible(); }
    // The menu built from the entries, and whether the icon exports it.
    QMenu& Menu() { return menu_; }
    bool ExportsMenu() const { return icon_.contextMenu() != nullptr; }

private:
    // Long enough to be read by someone who looks up a little later.
    static constexpr int kMessageShownMs = 20000;

    void Activated(QSystemTrayIcon::ActivationReason reason);
    void Chosen(std::size_t index);

    // Before the icon, which refers to it until the icon is gone.
    QMenu menu_;
    std::vector<TrayMenuEntry> menuEntries_;
    std::function<void(std::size_t)> menuHandler_;
    QSystemTrayIcon icon_;
    bool removePending_ = false;
    // What was last sent; the first update always goes out.
    std::array<std::uint32_t, kSize * kSize> shown_{};
    bool shownAny_ = false;
    std::string tip_;
    std::function<void(TrayEvent, int, int)> handler_;
};

} // namespace brennix
