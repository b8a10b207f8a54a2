#!/usr/bin/env bash
# Every window-behaviour box of the options window switched on and off again by real
# keyboard input, as a user would: the monitor's hints, frame, opacity and shapes follow at
# once, both ways, and its outer rectangle stays where it was. The boxes are reached by their
# accelerators and the Tab order of the window.
source "$(dirname "$0")/lib.sh"
e2e_need import convert
e2e_setup 1024x768

TITLE="--- Brennix v1.5 --- 9. may 2017 ---"
# Right of where the options window opens, so neither covers the other.
e2e_click_window Below ff00ff 830 60 190 220 >/dev/null
STORED="850 120 160 67"
FRAMED="0x3, 0x6, 0xe, 0x0, 0x0"

printf '[Brennix]\nScreenX=850\nScreenY=120\nScreenW=160\nScreenH=67\nUpdateInterval=1000\n' >"$E2E_INI"
printf '%s\n' HideCaption=FALSE HideBorder=FALSE ShowInAltTab=TRUE ShowInTaskbar=TRUE \
    AlwaysOnTop=FALSE Transparency=0 ClickThrough=FALSE ShowBackground=TRUE >>"$E2E_INI"
e2e_start
ID=$(e2e_window "$TITLE")
sleep 2
e2e_key "$ID" o
OPTIONS=$(e2e_window "Brennix Options")
sleep 0.5

# press KEYS...: typed into the options window, one after another.
press() {
    local key
    for key in "$@"; do
        e2e_key "$OPTIONS" "$key"
        sleep 0.2
    done
}

decorations() { e2e_prop "$ID" _MOTIF_WM_HINTS; }
bounds() { e2e_outer_bounds "$ID"; }
frame_opacity() { e2e_prop "$(e2e_frame_of "$ID")" _NET_WM_WINDOW_OPACITY; }

# check_bounds WHAT: the outer rectangle is still the stored one.
check_bounds() {
    e2e_check "$1: the outer rectangle stays" "$STORED" "$(e2e_eventually 5 "$STORED" bounds)"
    if [ "$(bounds)" != "$STORED" ]; then
        e2e_log "the window manager's view: $(xprop -id "$ID" _MOTIF_WM_HINTS _NET_FRAME_EXTENTS WM_STATE | tr '\n' ' ')"
    fi
}

e2e_check "start: decorated" "$FRAMED" "$(decorations)"
check_bounds "start"

# Alt+A clicks "&Always On Top" and leaves the focus on it.
press alt+a
e2e_check "on top: on" yes "$(e2e_eventually 5 yes e2e_has_state "$ID" _NET_WM_STATE_ABOVE)"
press alt+a
e2e_check "on top: off again" no "$(e2e_eventually 5 no e2e_has_state "$ID" _NET_WM_STATE_ABOVE)"

# Back to "&Hide Caption", the first box of the group.
press shift+Tab shift+Tab shift+Tab space
e2e_check "caption hidden: only the sizing frame is left" "0x3, 0x6, 0x6, 0x0, 0x0" \
    "$(e2e_eventually 5 "0x3, 0x6, 0x6, 0x0, 0x0" decorations)"
check_bounds "caption hidden"
press space
e2e_check "caption shown again" "$FRAMED" "$(e2e_eventually 5 "$FRAMED" decorations)"
check_bounds "caption shown again"

press Tab space
e2e_check "border hidden: caption and its edge only" "0x3, 0x6, 0xa, 0x0, 0x0" \
    "$(e2e_eventually 5 "0x3, 0x6, 0xa, 0x0, 0x0" decorations)"
check_bounds "border hidden"
press space
e2e_check "border shown again" "$FRAMED" "$(e2e_eventually 5 "$FRAMED" decorations)"
check_bounds "border shown again"

# Past "Hide on MouseOver" and "&Always On Top" to "Show in Taskbar".
press Tab Tab Tab space
e2e_check "taskbar: left" yes "$(e2e_eventually 5 yes e2e_has_state "$ID" _NET_WM_STATE_SKIP_TASKBAR)"
press space
e2e_check "taskbar: back" no "$(e2e_eventually 5 no e2e_has_state "$ID" _NET_WM_STATE_SKIP_TASKBAR)"

# Clicks are tried with the window below active: on top again, so it does not cover the monitor.
press alt+a Tab Tab space
e2e_check "click-through: a click on the monitor reaches the window below" yes \
    "$(e2e_eventually 5 yes e2e_click_reaches Below 930 150)"
press space
e2e_check "click-through off: the monitor takes the click" no \
    "$(e2e_eventually 5 no e2e_click_reaches Below 930 150)"

press Tab space
e2e_check "Alt+Tab: left, as a utility window" "_NET_WM_WINDOW_TYPE_UTILITY" \
    "$(e2e_eventually 5 _NET_WM_WINDOW_TYPE_UTILITY e2e_prop "$ID" _NET_WM_WINDOW_TYPE)"
e2e_check "Alt+Tab: left, skipped by the pager" yes "$(e2e_has_state "$ID" _NET_WM_STATE_SKIP_PAGER)"
press space
e2e_check "Alt+Tab: back, a normal window" "_NET_WM_WINDOW_TYPE_NORMAL" \
    "$(e2e_eventually 5 _NET_WM_WINDOW_TYPE_NORMAL e2e_prop "$ID" _NET_WM_WINDOW_TYPE)"
e2e_check "Alt+Tab: back, shown by the pager" no "$(e2e_has_state "$ID" _NET_WM_STATE_SKIP_PAGER)"
check_bounds "after the list changes"

# "Transparenc&y" leads to the slider; three steps right, then Home.
press alt+y Right Right Right
opacity=$(e2e_eventually 5 none-no e2e_prop "$ID" _NET_WM_WINDOW_OPACITY)
e2e_check "transparency: opacity on the window" yes \
    "$([ "$opacity" != none ] && [ "$opacity" -lt 4294967295 ] && echo yes || echo "no ($opacity)")"
e2e_check "transparency: the same on the frame" "$opacity" "$(frame_opacity)"
press Home
e2e_check "transparency off: no opacity on the window" none \
    "$(e2e_eventually 5 none e2e_prop "$ID" _NET_WM_WINDOW_OPACITY)"
e2e_check "transparency off: none on the frame" none "$(frame_opacity)"

# "Background" has no accelerator: from "&Level-Meter width" back through the layout group.
press alt+l shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab \
    shift+Tab space
read -r x y w h <<<"$(xwininfo -id "$ID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')"
keyed_gone() {
    e2e_screenshot window_style_live_keyed >/dev/null
    e2e_shows "$E2E_ARTIFACTS/window_style_live_keyed.png" "$x" "$y" $((x + w - 1)) $((y + h - 1)) 48,48,48
}
e2e_check "background off: no pixel of the background colour is left" no "$(e2e_eventually 5 no keyed_gone)"
e2e_check "background off: the window below shows through" yes \
    "$(e2e_shows "$E2E_ARTIFACTS/window_style_live_keyed.png" "$x" "$y" $((x + w - 1)) $((y + h - 1)) 255,0,255)"
keyed=$(convert "$E2E_ARTIFACTS/window_style_live_keyed.png" -crop "${w}x${h}+$x+$y" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' -v x="$x" -v y="$y" 'NR > 1 && $3 == 255 && $4 == 0 && $5 == 255 && $1 > 40 && $2 > 10 && $2 < 40 && !found {print $1 + x, $2 + y; found = 1}')
e2e_check "background off: a click on a keyed pixel reaches the window below" yes \
    "$([ -n "$keyed" ] && e2e_click_reaches Below $keyed || echo 'no keyed pixel')"
press space
background_back() {
    e2e_screenshot window_style_live_background >/dev/null
    e2e_shows "$E2E_ARTIFACTS/window_style_live_background.png" "$x" "$y" $((x + w - 1)) $((y + h - 1)) 48,48,48
}
e2e_check "background on again: its colour is back" yes "$(e2e_eventually 5 yes background_back)"
e2e_check "background on again: the same place takes the click" no \
    "$([ -n "$keyed" ] && e2e_click_reaches Below $keyed || echo 'no keyed pixel')"
check_bounds "at the end"

e2e_check "the program still runs" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"
kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "closed normally" 0 "$E2E_STATUS"
e2e_finish
