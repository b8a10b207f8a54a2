#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brennix {

// The _MOTIF_WM_HINTS property: which of its fields count, what the window manager may do
// with the window and which decorations it draws. Where the functions have MWM_FUNC_ALL,
// the other bits name what is not allowed, so that bit is never set here.
inline constexpr std::uint32_t MWM_HINTS_FUNCTIONS = 1;
inline constexpr std::uint32_t MWM_HINTS_DECORATIONS = 2;
inline constexpr std::uint32_t MWM_FUNC_ALL = 1;
inline constexpr std::uint32_t MWM_FUNC_RESIZE = 2;
inline constexpr std::uint32_t MWM_FUNC_MOVE = 4;
inline constexpr std::uint32_t MWM_FUNC_MINIMIZE = 8;
inline constexpr std::uint32_t MWM_FUNC_MAXIMIZE = 16;
inline constexpr std::uint32_t MWM_FUNC_CLOSE = 32;
inline constexpr std::uint32_t MWM_DECOR_BORDER = 2;
inline constexpr std::uint32_t MWM_DECOR_RESIZEH = 4;
inline constexpr std::uint32_t MWM_DECOR_TITLE = 8;
inline constexpr std::uint32_t MWM_DECOR_MENU = 16;
inline constexpr std::uint32_t MWM_DECOR_MINIMIZE = 32;
inline constexpr std::uint32_t MWM_DECOR_MAXIMIZE = 64;

struct TMotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    bool operator==(const TMotifHints&) const = default;
};

// From the style word: a title bar for the whole caption, a border for any frame bit,
// resize handles for the sizing frame, and the window menu, minimise, maximise and close
// only where the system menu and the caption boxes ask for them. Moving and resizing are
// always allowed: the program moves and resizes its window itself, and window managers
// refuse a client's own moves and resizes that their functions do not allow.
TMotifHints MotifHintsOfStyle(std::uint32_t style);

// _NET_WM_WINDOW_TYPE.
enum class TWindowType { Normal, Dialog, Utility };

// What the window managers' window switchers (Alt+Tab) and task bars read, from the
// extended style word and whether the window has a taskbar button. Each window manager
// reads its own part:
// - KWin leaves out utility windows and those with _KDE_NET_WM_STATE_SKIP_SWITCHER;
// - Xfwm4 leaves out windows that skip the pager or the taskbar, and makes a utility
//   window skip both;
// - IceWM reads neither type nor state for its switcher, only its window option
//   "ignoreQuickSwitch", which a client sends through _ICEWM_WINOPTHINT on the root before
//   the window is mapped;
// - Openbox leaves out windows that skip the taskbar unless they are dialogs.
// So a window listed by Alt+Tab but without a taskbar button is a dialog, and a tool window
// (WS_EX_TOOLWINDOW) is a utility window that skips the pager and the switcher.
struct TSwitcherHints {
    TWindowType type = TWindowType::Normal;
    bool skipPager = false;
    bool skipSwitcher = false;
    bool skipTaskbar = false;
    bool ignoreQuickSwitch = false;
    bool operator==(const TSwitcherHints&) const = default;
};

TSwitcherHints SwitcherHints(std::uint32_t exStyle, bool taskbarButton);

// True when the window manager reads the difference only when it takes the window over
// (maps it): the window type and IceWM's window option.
bool ReadAtMap(const TSwitcherHints& before, const TSwitcherHints& after);

// IceWM's window options for the window with this WM_WINDOW_ROLE, as _ICEWM_WINOPTHINT
// carries them: key, option and value, each ended by a zero byte. "ignoreQuickSwitch" always;
// "noFocusOnMap" for a window that is not to take the focus when it is mapped.
std::string IceWmOptionHint(std::string_view role, const TSwitcherHints& hints, bool focusOnMap);

} // namespace brennix
