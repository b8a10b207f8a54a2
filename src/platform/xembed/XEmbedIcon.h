#pragma once

#include "platform/EventLoop.h"
#include "platform/Tray.h"
#include "platform/TrayPresses.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace brennix {

class TTipWindow;

// The tray icon in an XEmbed system tray (the freedesktop system tray protocol), on an X
// connection of its own: an icon window docked with the screen's tray manager, the picture
// drawn into it at whatever size the tray gives, and the tip drawn by the program while the
// pointer rests on the icon. A tray manager that starts later (or again) gets the icon.
class TXEmbedIcon {
public:
    // Null where no X server can be reached.
    static std::unique_ptr<TXEmbedIcon> Connect(IEventLoop& loop);
    ~TXEmbedIcon();
    TXEmbedIcon(const TXEmbedIcon&) = delete;
    TXEmbedIcon& operator=(const TXEmbedIcon&) = delete;

    void Show();
    void Hide();
    bool Shown() const { return shown_; }
    // Whether a tray manager has been asked to take the icon.
    bool Docked() const { return manager_ != 0 && window_ != 0; }

    // kSize × kSize, 0xXXRRGGBB; the tip with plain line feeds.
    void SetPicture(const std::uint32_t* pixels);
    void SetTip(const std::string& tip);
    // A message shown beside the icon for a while, or until it is clicked.
    void ShowMessage(const std::string& text);

    // The button events, with the pointer's place on the screen, from the loop.
    std::function<void(TrayEvent, int x, int y)> onEvent;

private:
    TXEmbedIcon(IEventLoop& loop, xcb_connection_t* connection, int screen);
    void Events();
    void Flush();
    void Dock();
    void MakeWindow();
    void DropWindow();
    void Draw();
    void ShowTip(const std::string& text, std::chrono::milliseconds forHow);
    void HideTip();

    IEventLoop& loop_;
    xcb_connection_t* connection_;
    int screenNumber_;
    std::uint32_t root_ = 0;
    std::uint32_t visual_ = 0;
    bool canDraw_ = false;
    IEventLoop::Id watch_ = 0;
    std::vector<std::uint32_t> atoms_;
    std::uint32_t window_ = 0;
    std::uint32_t manager_ = 0;
    int width_ = ITray::kSize;
    int height_ = ITray::kSize;
    bool shown_ = false;
    std::vector<std::uint32_t> picture_;
    std::string tip_;
    TTrayPresses presses_;
    std::unique_ptr<TTipWindow> tipWindow_;
    IEventLoop::Id tipTimer_ = 0;
    bool hovering_ = false;
    bool messageShown_ = false;
    std::uint32_t gc_ = 0; // the icon window's graphics context
    std::vector<IEventLoop::Id> posted_;
};

} // namespace brennix
