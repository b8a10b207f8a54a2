#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace brennix {

// What the user did on the tray icon, in the order the tray reports it: a double click
// arrives between the releases of its two clicks.
enum class TrayEvent { LeftRelease, DoubleClick, RightRelease };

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
};

} // namespace brennix
