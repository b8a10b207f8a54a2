#!/usr/bin/env bash
# Keys typed on the monitor while its options window is open stay the monitor's: Space
# toggles the border, and the options window (whose "Always On Top" box has the keyboard
# focus there) does not take the keyboard, so a second Space toggles the border back instead
# of clicking that box. A change made in the options window itself still gives it the
# keyboard back. Real key events through XTEST, under icewm.
source "$(dirname "$0")/lib.sh"
e2e_setup 1920x1080
title="--- Brennix v1.5 --- 9. may 2017 ---"

ini_value() {
    sed -n "s/^$1=//p" "$E2E_INI" | tr -d '\r'
}

options_window() {
    local i id
    for i in $(seq 1 50); do
        id=$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}

# focused_is ID: "yes" once the window has the keyboard focus.
focused_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && echo yes || echo no; }

e2e_settings 1000
e2e_start
monitor=$(e2e_window "$title")
sleep 0.5
e2e_key "$monitor" o
options=$(options_window)
e2e_check "O shows the options window" yes "$([ -n "$options" ] && echo yes || echo no)"
[ -n "$options" ] || { e2e_finish; exit 1; }

# Alt+A clicks "&Always On Top" and leaves the focus on it; twice leaves the setting as it was.
e2e_key "$options" alt+a
sleep 0.4
xdotool key alt+a
sleep 0.4
e2e_check "a change in the options window keeps the keyboard there" yes \
    "$(e2e_eventually 2 yes focused_is "$options")"
e2e_check "Always On Top after two clicks in the options window" yes \
    "$(e2e_has_state "$monitor" _NET_WM_STATE_ABOVE)"

hints=$(xprop -id "$monitor" _MOTIF_WM_HINTS)
border_is() { [ "$(xprop -id "$monitor" _MOTIF_WM_HINTS)" = "$1" ] && echo yes || echo no; }
e2e_focus "$monitor"
e2e_check "the monitor has the keyboard" yes "$(focused_is "$monitor")"
xdotool key space
e2e_check "Space on the monitor toggles the border" no "$(e2e_eventually 2 no border_is "$hints")"
sleep 0.5
e2e_check "the monitor keeps the keyboard after its own Space" yes "$(focused_is "$monitor")"
xdotool key space
e2e_check "a second Space toggles the border back" yes "$(e2e_eventually 2 yes border_is "$hints")"
sleep 0.5
e2e_check "the monitor stays on top" yes "$(e2e_has_state "$monitor" _NET_WM_STATE_ABOVE)"

# The settings file as the closing writes it.
e2e_focus "$monitor"
xdotool key alt+x
e2e_wait_exit "$E2E_APP" 10
e2e_check "alt+x ends the program" 0 "$E2E_STATUS"
e2e_check "HideBorder stored as it began" TRUE "$(ini_value HideBorder)"
e2e_check "AlwaysOnTop stored as it began" TRUE "$(ini_value AlwaysOnTop)"
e2e_check "ClickThrough stored as it began" FALSE "$(ini_value ClickThrough)"
e2e_check "HideOnMouseOver stored as it began" FALSE "$(ini_value HideOnMouseOver)"
e2e_finish
