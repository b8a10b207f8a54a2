#!/usr/bin/env bash
# The window-behaviour settings as a desktop sees them: each is written to the settings file
# before start, and the window's hints, frame, opacity and shapes are read back with xprop,
# xwininfo, screenshots and real clicks on a plain window lying below the monitor.
source "$(dirname "$0")/lib.sh"
e2e_need import convert
e2e_setup 800x600

TITLE="--- Brennix v1.5 --- 9. may 2017 ---"
# The window below: magenta, large enough to lie under the whole monitor at (100, 100).
e2e_click_window Below ff00ff 50 50 400 300 >/dev/null
STORED="100 100 160 67"

# start_with KEY=VALUE...: the monitor at its stored place with these settings; sets ID and FRAME.
start_with() {
    printf '[Brennix]\nScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nUpdateInterval=1000\n' >"$E2E_INI"
    printf '%s\n' "$@" >>"$E2E_INI"
    e2e_start
    ID=$(e2e_window "$TITLE")
    sleep 2
    FRAME=$(e2e_frame_of "$ID")
}

caption_drawn() {
    local top
    top=$(xprop -id "$ID" _NET_FRAME_EXTENTS | awk -F', ' '{print $3}')
    [ "${top:-0}" -gt 10 ] 2>/dev/null && echo yes || echo no
}

# covered_after_activating_below X0 Y0 X1 Y1: activates the window below and says whether the
# monitor's background colour is gone from the rectangle (yes) or still shown (no).
covered_after_activating_below() {
    xdotool windowactivate --sync "$(e2e_window Below)" >/dev/null 2>&1 || true
    sleep 0.3
    e2e_screenshot window_style_not_on_top >/dev/null
    [ "$(e2e_shows "$E2E_ARTIFACTS/window_style_not_on_top.png" "$@" 48,48,48)" = no ] && echo yes || echo no
}

# keyed_band_shown: takes the keyed screenshot and says whether the black value band is drawn.
keyed_band_shown() {
    e2e_screenshot window_style_keyed >/dev/null
    e2e_shows "$E2E_ARTIFACTS/window_style_keyed.png" 140 155 259 166 0,0,0
}

stop() {
    kill -TERM "$E2E_APP"
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "$1: closed normally" 0 "$E2E_STATUS"
}

# --- Everything on: a framed, listed, opaque window that takes its clicks.
start_with HideCaption=FALSE HideBorder=FALSE ShowInAltTab=TRUE ShowInTaskbar=TRUE \
    AlwaysOnTop=FALSE Transparency=0 ClickThrough=FALSE ShowBackground=TRUE
e2e_check "framed: caption and sizing frame decorated" "0x3, 0x6, 0xe, 0x0, 0x0" \
    "$(e2e_prop "$ID" _MOTIF_WM_HINTS)"
e2e_check "framed: the window manager drew a caption" yes "$(e2e_eventually 10 yes caption_drawn)"
if [ "$(caption_drawn)" = no ]; then
    e2e_log "the window manager's view: $(xprop -id "$ID" WM_STATE _NET_FRAME_EXTENTS | tr '\n' ' ')"
fi
e2e_check "framed: outer rectangle as stored" "$STORED" "$(e2e_outer_bounds "$ID")"
e2e_check "in Alt+Tab: a normal window" "_NET_WM_WINDOW_TYPE_NORMAL" "$(e2e_prop "$ID" _NET_WM_WINDOW_TYPE)"
e2e_check "in Alt+Tab: not skipped by the pager" no "$(e2e_has_state "$ID" _NET_WM_STATE_SKIP_PAGER)"
e2e_check "in the taskbar" no "$(e2e_has_state "$ID" _NET_WM_STATE_SKIP_TASKBAR)"
e2e_check "not on top" no "$(e2e_has_state "$ID" _NET_WM_STATE_ABOVE)"
e2e_check "opaque: no opacity on the window" none "$(e2e_prop "$ID" _NET_WM_WINDOW_OPACITY)"
e2e_check "opaque: no opacity on the frame" none "$(e2e_prop "$FRAME" _NET_WM_WINDOW_OPACITY)"
read -r x y w h <<<"$(xwininfo -id "$ID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')"
e2e_screenshot window_style_background_on
e2e_check "background on: the background colour is shown" yes \
    "$(e2e_shows "$E2E_ARTIFACTS/window_style_background_on.png" "$x" "$y" $((x + w - 1)) $((y + h - 1)) 48,48,48)"
# Not on top: the window below, once active, covers the monitor.
e2e_check "not on top: an active window covers it" yes \
    "$(e2e_eventually 5 yes covered_after_activating_below "$x" "$y" $((x + w - 1)) $((y + h - 1)))"
stop framed

# --- The overlay: no frame, off the lists, on top, 30 % see-through, clicks pass.
start_with HideCaption=TRUE HideBorder=TRUE ShowInAltTab=FALSE ShowInTaskbar=FALSE \
    AlwaysOnTop=TRUE Transparency=30 ClickThrough=TRUE ShowBackground=TRUE
e2e_check "frameless: no decorations" "0x3, 0x6, 0x0, 0x0, 0x0" "$(e2e_prop "$ID" _MOTIF_WM_HINTS)"
e2e_check "frameless: outer rectangle as stored" "$STORED" "$(e2e_outer_bounds "$ID")"
e2e_check "frameless: the graph takes the whole rectangle" "160 67" \
    "$(xwininfo -id "$ID" | awk '/^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print w, h}')"
e2e_check "not in Alt+Tab: a utility window" "_NET_WM_WINDOW_TYPE_UTILITY" "$(e2e_prop "$ID" _NET_WM_WINDOW_TYPE)"
e2e_check "not in Alt+Tab: skipped by the pager" yes "$(e2e_has_state "$ID" _NET_WM_STATE_SKIP_PAGER)"
e2e_check "not in the taskbar" yes "$(e2e_has_state "$ID" _NET_WM_STATE_SKIP_TASKBAR)"
e2e_check "on top" yes "$(e2e_has_state "$ID" _NET_WM_STATE_ABOVE)"
e2e_check "30 %: opacity 178 on the window" 2998055602 "$(e2e_prop "$ID" _NET_WM_WINDOW_OPACITY)"
e2e_check "30 %: opacity 178 on the frame" 2998055602 "$(e2e_prop "$FRAME" _NET_WM_WINDOW_OPACITY)"
e2e_check "click-through: a click in the middle reaches the window below" yes \
    "$(e2e_click_reaches Below 180 133)"
e2e_check "click-through: and at the edge, where a frame would be" yes "$(e2e_click_reaches Below 100 100)"
# The clicks went through the monitor, not past it: it is still shown above the active window.
e2e_screenshot window_style_click_through
e2e_check "click-through: the monitor stays above the window that had the clicks" yes \
    "$(e2e_shows "$E2E_ARTIFACTS/window_style_click_through.png" 100 100 259 166 48,48,48)"
stop overlay

# --- The background keyed out: its pixels show the window below and let clicks through;
# the drawn pixels stay and take their clicks.
start_with HideCaption=TRUE HideBorder=TRUE AlwaysOnTop=TRUE Transparency=0 ClickThrough=FALSE \
    ShowBackground=FALSE
e2e_check "keyed: opaque, no opacity" none "$(e2e_prop "$ID" _NET_WM_WINDOW_OPACITY)"
e2e_check "keyed: the value band is drawn" yes "$(e2e_eventually 10 yes keyed_band_shown)"
shot="$E2E_ARTIFACTS/window_style_keyed.png"
e2e_log "screenshot: $shot"
colours=$(e2e_colours_in "$shot" 100 100 259 166)
e2e_check "keyed: no pixel of the background colour is left" 0 "$(grep -cx '48,48,48' <<<"$colours" || true)"
e2e_check "keyed: most of the window shows the magenta below" yes \
    "$( [ "$(grep -cx '255,0,255' <<<"$colours" || true)" -gt 5000 ] && echo yes || echo no)"
# A keyed pixel and a drawn pixel (the black value band at the bottom), found in the picture.
pixels=$(convert "$shot" -crop 160x67+100+100 +repage -depth 8 txt:- | awk -F'[,:() ]+' 'NR > 1 {print $1, $2, $3 "," $4 "," $5}')
keyed=$(awk '$3 == "255,0,255" && $1 > 40 && $1 < 120 && $2 > 10 && $2 < 40 {print $1 + 100, $2 + 100; exit}' <<<"$pixels")
drawn=$(awk '$3 == "0,0,0" && $1 > 40 && $2 > 55 {print $1 + 100, $2 + 100; exit}' <<<"$pixels")
e2e_log "keyed pixel at $keyed, drawn pixel at $drawn"
e2e_check "keyed: a click on a keyed pixel reaches the window below" yes \
    "$([ -n "$keyed" ] && e2e_click_reaches Below $keyed || echo 'no keyed pixel')"
e2e_check "keyed: a click on a drawn pixel does not, with the window below active" no \
    "$([ -n "$drawn" ] && e2e_click_reaches Below $drawn || echo 'no drawn pixel')"
e2e_screenshot window_style_keyed_on_top
e2e_check "on top: the drawn pixels stay above the active window" yes \
    "$(e2e_shows "$E2E_ARTIFACTS/window_style_keyed_on_top.png" 100 100 259 166 0,0,0)"
stop keyed

e2e_finish
