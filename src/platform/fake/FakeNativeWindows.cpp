/*
 * Records native window calls in memory for tests to check. Each setter logs its name and handle
 * in calls, then overwrites one field of that window's entry, so calls shows the order and windows
 * the latest state.
 */
#include "platform/fake/FakeNativeWindows.h"

namespace brennix {

void FakeNativeWindows::Note(const char* name, WindowHandle window) {
    calls.push_back(std::string(name) + " " + std::to_string(window));
}

void FakeNativeWindows::SetStyle(WindowHandle window, std::uint32_t style) {
    Note("SetStyle", window);
    windows[window].style = style;
}

void FakeNativeWindows::SetExStyle(WindowHandle window, std::uint32_t exStyle) {
    Note("SetExStyle", window);
    windows[window].exStyle = exStyle;
}

void FakeNativeWindows::SetLayeredAttributes(WindowHandle window,
                                             const LayeredAttributes& layered) {
    Note("SetLayeredAttributes", window);
    windows[window].layered = layered;
}

void FakeNativeWindows::SetTopmost(WindowHandle window, bool topmost) {
    Note("SetTopmost", window);
    windows[window].topmost = topmost;
}

void FakeNativeWindows::SetTaskbarButton(WindowHandle window, bool shown) {
    Note("SetTaskbarButton", window);
    windows[window].taskbarButton = shown;
}

void FakeNativeWindows::PictureShown(WindowHandle window, const PixelRows& /*picture*/) {
    // Pictures are counted but not logged, and their pixels are not looked at.
    ++windows[window].picturesShown;
}

WindowHandle FakeNativeWindows::FindTopLevelWindow(std::string_view title) {
    // Logged before the search, so a failed lookup shows up too; among equal titles the one added
    // first wins.
    calls.push_back("Find " + std::string(title));
    for (const auto& [handle, name] : topLevels) {
        if (name == title) {
            return handle;
        }
    }
    return 0;
}

WindowHandle FakeNativeWindows::AddTopLevel(std::string title) {
    // Handles count up from 0x100000 with the list's size: the second window gets 0x100001, and
    // none gets 0, which means no window.
    const WindowHandle handle = 0x100000 + topLevels.size();
    topLevels.emplace_back(handle, std::move(title));
    return handle;
}

} // namespace brennix
