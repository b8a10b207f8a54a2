/*
 * Translates the Win32-style words into what X11 window managers read: Motif hints from the style
 * word, switcher and taskbar hints from the extended one. ReadAtMap compares two sets of switcher
 * hints, and IceWmOptionHint serialises the part meant for IceWM.
 */
#include "window/WindowManagerHints.h"

#include "window/StyleWords.h"

namespace brennix {

TMotifHints MotifHintsOfStyle(std::uint32_t style) {
    TMotifHints hints{MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS, MWM_FUNC_MOVE | MWM_FUNC_RESIZE,
                      0};
    const auto has = [style](std::uint32_t bits) { return (style & bits) != 0; };
    // The title needs both caption bits, while the border below needs just one of them or the
    // sizing frame: WS_BORDER alone gives a border without a title.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        hints.decorations |= MWM_DECOR_TITLE;
    }
    if (has(WS_CAPTION | WS_THICKFRAME)) {
        hints.decorations |= MWM_DECOR_BORDER;
    }
    if (has(WS_THICKFRAME)) {
        hints.decorations |= MWM_DECOR_RESIZEH;
    }
    if (has(WS_SYSMENU)) {
        hints.decorations |= MWM_DECOR_MENU;
        hints.functions |= MWM_FUNC_CLOSE;
    }
    if (has(WS_MINIMIZEBOX)) {
        hints.decorations |= MWM_DECOR_MINIMIZE;
        hints.functions |= MWM_FUNC_MINIMIZE;
    }
    if (has(WS_MAXIMIZEBOX)) {
        hints.decorations |= MWM_DECOR_MAXIMIZE;
        hints.functions |= MWM_FUNC_MAXIMIZE;
    }
    return hints;
}

TSwitcherHints SwitcherHints(std::uint32_t exStyle, bool taskbarButton) {
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    TSwitcherHints hints;
    // The tool bit outranks the taskbar button: a tool window with a button is still Utility,
    // though skipTaskbar stays false.
    hints.type =
        tool ? TWindowType::Utility : (taskbarButton ? TWindowType::Normal : TWindowType::Dialog);
    hints.skipPager = tool;
    hints.skipSwitcher = tool;
    hints.ignoreQuickSwitch = tool;
    hints.skipTaskbar = !taskbarButton;
    return hints;
}

bool ReadAtMap(const TSwitcherHints& before, const TSwitcherHints& after) {
    return before.type != after.type || before.ignoreQuickSwitch != after.ignoreQuickSwitch;
}

std::string IceWmOptionHint(std::string_view role, const TSwitcherHints& hints, bool focusOnMap) {
    std::string hint;
    const auto option = [&](std::string_view name, bool on) {
        // The zero bytes are appended by count, since a "\0" literal would be read as an empty C
        // string. Role "main" with the option on gives 5 + 18 + 2 = 25 bytes.
        hint.append(role).append(1, '\0');
        hint.append(name).append(1, '\0');
        hint.append(on ? "1" : "0").append(1, '\0');
    };
    option("ignoreQuickSwitch", hints.ignoreQuickSwitch);
    if (!focusOnMap) {
        option("noFocusOnMap", true);
    }
    return hint;
}

} // namespace brennix
