#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// What the user did on the tray icon, in the order the tray reports it: a double click
// arrives between the releases of its two clicks.
enum class TrayEvent { LeftRelease, DoubleClick, RightRelease };

// One line of the icon's menu. The caption is UTF-8 with an '&' before the key letter; an
// empty caption is a separator.
struct TrayMenuEntry {
    std::string caption;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;

    bool operator==(const TrayMenuEntry&) const = default;
};

// The program's one icon in the desktop's notification area.
class ITray {
public:
    static constexpr int kSize = 32;

    virtual ~ITray() = default;
    // Shows the icon; showing it again keeps the one icon. Where no tray is there yet the
    // icon appears once one is.
    virtual void Add() = 0;
    virtual void Remove() = 0;
    // The picture is kSize × kSize pixels, rows top-down, 0xXXRRGGBB (the top byte is not
    // read); the tip is UTF-8.
    virtual void Update(const std::uint32_t* pixels, std::string_view tip) = 0;
    // Called with each event and the screen point of the cursor.
    virtual void OnEvent(std::function<void(TrayEvent, int x, int y)> handler) = 0;
    // A warning the user should see even with no window open: a balloon at the icon, or a
    // desktop notification where the tray host shows messages that way. UTF-8.
    virtual void ShowMessage(std::string_view title, std::string_view text) = 0;
    // The menu for a desktop that shows the icon's menu itself instead of telling the program
    // of the right click (StatusNotifier hosts such as GNOME's AppIndicator extension or
    // waybar): the entries in menu order, each call replacing the last. A right click the
    // program is told of still arrives as TrayEvent::RightRelease.
    virtual void SetMenu(const std::vector<TrayMenuEntry>& entries) = 0;
    // Called with the index of the entry chosen in that menu.
    virtual void OnMenuChosen(std::function<void(std::size_t index)> handler) = 0;
};

} // namespace brennix
