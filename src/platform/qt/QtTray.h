#pragma once

#include "platform/Tray.h"

#include <QSystemTrayIcon>

#include <array>
#include <cstdint>
#include <string>

namespace brennix {

// The tray icon through Qt: a StatusNotifier item where a host listens on the session bus,
// else an XEmbed icon. Qt reports a press as Trigger and the second press of a double click
// as DoubleClick; they stand for the left release and the double click, and a double click
// is followed by the release of its second click, so the click counting sees the same
// sequence on every desktop.
class QtTray final : public ITray {
public:
    QtTray();
    void Add() override;
    void Remove() override;
    void Update(const std::uint32_t* pixels, std::string_view tip) override;
    void OnEvent(std::function<void(TrayEvent, int, int)> handler) override;
    void ShowMessage(std::string_view title, std::string_view text) override;
    // What the tray shows now.
    QIcon Icon() const { return icon_.icon(); }
    bool Shown() const { return icon_.isVisible(); }

private:
    // Long enough to be read by someone who looks up a little later.
    static constexpr int kMessageShownMs = 20000;

    void Activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon icon_;
    bool removePending_ = false;
    // What was last sent; the first update always goes out.
    std::array<std::uint32_t, kSize * kSize> shown_{};
    bool shownAny_ = false;
    std::string tip_;
    std::function<void(TrayEvent, int, int)> handler_;
};

} // namespace brennix
