#!/usr/bin/env bash
# What a real window manager makes of the monitor's hints: no caption buttons on its frame,
# and a place in Alt+Tab exactly while "Show in Alt+Tab" is on, set before start and changed
# live in the options window. The window manager is the script's second argument: icewm
# (the default), openbox, xfwm4 or kwin.
#   test_window_manager_hints.sh path/to/brennix [WM]
source "$(dirname "$0")/lib.sh"
WM="${2:-icewm}"
e2e_need import
e2e_setup 1024x768 "$WM"

TITLE="--- Brennix v1.5 --- 9. may 2017 ---"
STORED="600 100 160 67"
# Two plain windows beside the monitor: Alt+Tab from one goes to the window that had the
# focus before it, the monitor, unless the switcher passes over the monitor; then it goes on
# to the other one. Either way the focus moves, so nothing is waited for in vain.
e2e_click_window Other 00ff00 20 300 300 200 >/dev/null
e2e_click_window Third 0000ff 360 300 200 200 >/dev/null
OTHER=$(e2e_window Other)
THIRD=$(e2e_window Third)

# start_with KEY=VALUE...: the monitor at its stored place with these settings; sets ID.
start_with() {
    printf '[Brennix]\nScreenX=600\nScreenY=100\nScreenW=160\nScreenH=67\nUpdateInterval=1000\n' >"$E2E_INI"
    local setting given
    # The file's first line of a key counts: a setting given replaces the default.
    for setting in AlwaysOnTop=FALSE Transparency=0 ClickThrough=FALSE ShowBackground=TRUE \
        HideCaption=FALSE HideBorder=FALSE; do
        for given in "$@"; do
            if [ "${given%%=*}" = "${setting%%=*}" ]; then
                continue 2
            fi
        done
        echo "$setting" >>"$E2E_INI"
    done
    printf '%s\n' "$@" >>"$E2E_INI"
    e2e_start
    ID=$(e2e_window "$TITLE")
    e2e_first 10 e2e_managed "$ID" >/dev/null
}

e2e_managed() { xprop -id "$1" WM_STATE 2>/dev/null | grep -o 'window state: Normal' || true; }

stop() {
    kill -TERM "$E2E_APP"
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "$1: closed normally" 0 "$E2E_STATUS"
}

active_name() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null || true)
    case "$active" in
    "$ID") echo monitor ;;
    "$OTHER") echo other ;;
    "$THIRD") echo third ;;
    *) echo "window $active" ;;
    esac
}

# alt_tab: focus goes Third, monitor, Other; then Alt+Tab is pressed the way a person does
# and the window it lands on is printed: "monitor" when the switcher offers it.
alt_tab() {
    local i now
    e2e_focus "$THIRD"
    e2e_focus "$ID"
    e2e_focus "$OTHER"
    xdotool keydown alt sleep 0.1 key Tab sleep 0.2 keyup alt
    for i in $(seq 1 30); do
        now=$(active_name)
        [ "$now" != other ] && break
        sleep 0.1
    done
    echo "$now"
}

# allowed_extras: which of closing, minimising and maximising the window manager offers
# (_NET_WM_ALLOWED_ACTIONS, with the prefix cut off).
allowed_extras() {
    xprop -id "$ID" _NET_WM_ALLOWED_ACTIONS | grep -o '_NET_WM_ACTION_\(CLOSE\|MINIMIZE\|MAXIMIZE_[A-Z]*\)' |
        sed 's/_NET_WM_ACTION_//' | sort | tr '\n' ' ' | sed 's/ $//'
}

# What each window manager makes of the hints, as the README tells ("The overlay on X11").
# Not every window manager lets a client take the buttons away: Openbox keeps minimise,
# maximise and close whatever the Motif functions say, KWin reads only close from them,
# and Xfwm4 draws no close button but keeps closing by Alt+F4.
case "$WM" in
openbox) EXTRAS="CLOSE MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE" ;;
xfwm4) EXTRAS="CLOSE" ;;
kwin) EXTRAS="MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE" ;;
*) EXTRAS="" ;;
esac
# switcher_lands SHOW_IN_ALT_TAB SHOW_IN_TASKBAR: where Alt+Tab lands with these settings.
# Openbox's switcher lists every window with a taskbar button, Xfwm4's none without one.
switcher_lands() {
    case "$WM:$1:$2" in
    openbox:*:TRUE) echo monitor ;;
    xfwm4:*:FALSE) echo third ;;
    *:TRUE:*) echo monitor ;;
    *) echo third ;;
    esac
}

# --- The defaults for the lists: in Alt+Tab, no taskbar button; with caption and frame.
start_with ShowInAltTab=TRUE ShowInTaskbar=FALSE
e2e_check "framed: moved and resized, titled with border and handles, nothing else" \
    "0x3, 0x6, 0xe, 0x0, 0x0" "$(e2e_prop "$ID" _MOTIF_WM_HINTS)"
e2e_check "framed: what the window manager offers beyond moving and resizing" "$EXTRAS" \
    "$(e2e_eventually 5 "$EXTRAS" allowed_extras)"
e2e_check "framed: it still offers moving" yes \
    "$(xprop -id "$ID" _NET_WM_ALLOWED_ACTIONS | grep -c _NET_WM_ACTION_MOVE >/dev/null && echo yes || echo no)"
e2e_check "framed: outer rectangle as stored" "$STORED" "$(e2e_eventually 5 "$STORED" e2e_outer_bounds "$ID")"
e2e_wait_sampling "$ID"
e2e_screenshot "window_manager_hints_${WM}_framed"
e2e_check "in Alt+Tab, no taskbar button: not in the taskbar" yes \
    "$(e2e_has_state "$ID" _NET_WM_STATE_SKIP_TASKBAR)"
e2e_check "in Alt+Tab, no taskbar button: where Alt+Tab lands" "$(switcher_lands TRUE FALSE)" \
    "$(alt_tab)"
stop listed

# --- Out of Alt+Tab, with a taskbar button.
start_with ShowInAltTab=FALSE ShowInTaskbar=TRUE
e2e_check "out of Alt+Tab, in the taskbar: still in the taskbar" no \
    "$(e2e_eventually 5 no e2e_has_state "$ID" _NET_WM_STATE_SKIP_TASKBAR)"
e2e_check "out of Alt+Tab, in the taskbar: where Alt+Tab lands" "$(switcher_lands FALSE TRUE)" \
    "$(alt_tab)"
stop "tool window in the taskbar"

# --- Out of Alt+Tab, then in and out again from the options window, live; with the taskbar
# button where the window manager's switcher needs it.
TASKBAR=FALSE
[ "$WM" = xfwm4 ] && TASKBAR=TRUE
start_with ShowInAltTab=FALSE ShowInTaskbar=$TASKBAR
e2e_check "out of Alt+Tab: Alt+Tab passes over it" third "$(alt_tab)"
e2e_key "$ID" o
OPTIONS=$(e2e_window "Brennix Options")
# toggle_alt_tab: "&Always On Top" is clicked on and off again by its accelerator, then
# three Tabs lead to "Show in Alt+Tab"; Escape closes the options window, which it reaches
# only while the options window keeps the focus.
toggle_alt_tab() {
    e2e_focus "$OPTIONS"
    xdotool key --delay 150 alt+a alt+a Tab Tab Tab space Escape
}
options_shown() { xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null | head -n1 || true; }
toggle_alt_tab
e2e_check "into Alt+Tab live: the options window kept the focus" "" "$(e2e_eventually 3 "" options_shown)"
e2e_check "into Alt+Tab live: Alt+Tab reaches it" monitor "$(alt_tab)"
e2e_check "into Alt+Tab live: the outer rectangle stays" "$STORED" \
    "$(e2e_eventually 5 "$STORED" e2e_outer_bounds "$ID")"
e2e_key "$ID" o
toggle_alt_tab
e2e_check "out of Alt+Tab live: the options window kept the focus" "" "$(e2e_eventually 3 "" options_shown)"
e2e_check "out of Alt+Tab live: Alt+Tab passes over it" third "$(alt_tab)"
e2e_check "out of Alt+Tab live: the outer rectangle stays" "$STORED" \
    "$(e2e_eventually 5 "$STORED" e2e_outer_bounds "$ID")"
e2e_check "the program still runs" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"
stop live

# --- Started on top (the default), then off and on again from the options window: a window
# manager that read "above" at the take-over must let it go when asked.
start_with AlwaysOnTop=TRUE
e2e_check "started on top: above" yes "$(e2e_eventually 5 yes e2e_has_state "$ID" _NET_WM_STATE_ABOVE)"
e2e_key "$ID" o
OPTIONS=$(e2e_window "Brennix Options")
e2e_focus "$OPTIONS"
xdotool key alt+a
e2e_check "on top switched off: no longer above" no \
    "$(e2e_eventually 5 no e2e_has_state "$ID" _NET_WM_STATE_ABOVE)"
xdotool key alt+a
e2e_check "on top switched on again: above" yes \
    "$(e2e_eventually 5 yes e2e_has_state "$ID" _NET_WM_STATE_ABOVE)"
stop "on top"

e2e_finish
