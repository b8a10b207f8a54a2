#!/usr/bin/env bash
# The tray icon and the monitor window's commands, driven by real input (xdotool through
# XTEST) on the real program: the icon shows the traffic, a click hides and shows the
# monitor, a double click opens the options window, a right click opens the context menu at
# the cursor; arrow keys move and resize, Space toggles the border, X blinks, and the window
# hides while the mouse rests on it, without closing a tray menu opened just after it hid.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-ta-$$"
NS_B="brennix-tb-$$"
e2e_need import convert
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.79.0
title="--- Brennix v1.5 --- 9. may 2017 ---"

visible() { xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.[\*^$]/\\&/g')\$" 2>/dev/null | head -n1 || true; }
monitor_visible() { [ -n "$(visible "$title")" ] && echo yes || echo no; }
options_visible() { [ -n "$(visible "Brennix Options")" ] && echo yes || echo no; }

# wait_for COMMAND EXPECTED SECONDS: polls until COMMAND prints EXPECTED; prints the last.
wait_for() {
    local cmd="$1" expected="$2" seconds="$3" i out=""
    for i in $(seq 1 $((seconds * 20))); do
        out=$($cmd)
        [ "$out" = "$expected" ] && break
        sleep 0.05
    done
    echo "$out"
}

popup_menu() { e2e_popup "$monitor"; }

# The tray icon: the client window icewm's tray embedded, as "X Y" of its centre.
tray_icon_centre() {
    local line
    line=$(xwininfo -root -tree | awk '/YXTrayEmbedder/ {inside = 1} inside && /"brennix"/ {print; exit}')
    [ -n "$line" ] || return 0
    awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) {split($i, g, /[x+]/); w = g[1]; h = g[2]}
          p = $NF; split(p, a, "+"); print a[2] + int(w / 2), a[3] + int(h / 2)}' <<<"$line"
}

e2e_setup 1024x768
# Lies under the monitor: it records the clicks that pass through it.
e2e_click_window Below ff00ff 50 50 400 300 >/dev/null
e2e_settings 250
e2e_start_in "$NS_A"
monitor=$(e2e_window "$title")
ip netns exec "$NS_B" timeout 3 bash -c '
    payload=$(head -c 1200 /dev/zero | tr "\0" x)
    exec 3>/dev/udp/10.79.0.1/9
    while :; do printf "%s" "$payload" >&3 2>/dev/null || true; done' || true

tx=""
for i in $(seq 1 200); do
    read -r tx ty <<<"$(tray_icon_centre)"
    [ -n "$tx" ] && break
    sleep 0.1
done
e2e_log "tray icon at $tx $ty"
e2e_check "the tray holds the icon" yes "$([ -n "$tx" ] && echo yes || echo no)"
mkdir -p "$E2E_ARTIFACTS"
# icon_shows_download: whether the icon has pixels of the download average's colour.
icon_shows_download() {
    import -window root -crop "24x24+$((tx - 12))+$((ty - 12))" +repage "$E2E_ARTIFACTS/tray_icon.png"
    convert "$E2E_ARTIFACTS/tray_icon.png" -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $4 > 150 && $3 < 100 && $5 < 100 {n++} END {print (n > 3 ? "yes" : "no")}'
}
e2e_check "the icon shows the download in the average colour" yes "$(e2e_eventually 3 yes icon_shows_download)"

# The tip: the pointer resting on the icon shows it, with the rates.
xdotool mousemove --sync "$tx" "$ty"
tip=$(e2e_first 4 popup_menu)
e2e_check "the pointer on the icon shows its tip" yes "$([ -n "$tip" ] && echo yes || echo no)"
if [ -n "$tip" ]; then
    import -window "$tip" "$E2E_ARTIFACTS/tray_tip.png"
    e2e_log "screenshot: $E2E_ARTIFACTS/tray_tip.png"
fi
xdotool mousemove --sync 600 500
e2e_check "the tip goes when the pointer leaves" "" "$(e2e_eventually 3 "" popup_menu)"

before=$(e2e_outer_bounds "$monitor")
xdotool mousemove --sync "$tx" "$ty" click 1
e2e_check "a click on the icon hides the monitor" no "$(wait_for monitor_visible no 2)"
# The pointer rests on the icon: "mousemove --sync" there would wait for a move that never
# comes. A click within the double-click time of the last one would make a double click.
sleep 0.5
xdotool click 1
e2e_check "a second click shows it again" yes "$(wait_for monitor_visible yes 2)"
e2e_check "with its bounds" "$before" "$(e2e_outer_bounds "$monitor")"

sleep 0.5
xdotool click --repeat 2 --delay 60 1
e2e_check "a double click opens the options window" yes "$(wait_for options_visible yes 2)"
# Its first click would hide the monitor once the click timer decides; give it that time.
sleep 0.6
e2e_check "and leaves the monitor shown" yes "$(monitor_visible)"
options=$(visible "Brennix Options")
e2e_key "$options" Escape
e2e_check "Escape hides the options window" no "$(wait_for options_visible no 2)"

# Keys on the monitor: arrows move and resize, Space toggles the border, X blinks.
e2e_focus "$monitor"
read -r l t w h <<<"$(e2e_outer_bounds "$monitor")"
# key_gives KEYS "L T W H": presses the keys and waits for the window to have those bounds.
key_gives() {
    xdotool key "$1"
    e2e_eventually 2 "$2" e2e_outer_bounds "$monitor"
}
e2e_check "Right moves 1 right" "$((l + 1)) $t $w $h" "$(key_gives Right "$((l + 1)) $t $w $h")"
e2e_check "Ctrl+Down moves 24 down" "$((l + 1)) $((t + 24)) $w $h" \
    "$(key_gives ctrl+Down "$((l + 1)) $((t + 24)) $w $h")"
e2e_check "Shift+Left narrows by 1" "$((l + 1)) $((t + 24)) $((w - 1)) $h" \
    "$(key_gives shift+Left "$((l + 1)) $((t + 24)) $((w - 1)) $h")"
e2e_check "Shift+Ctrl+Down heightens by 5" "$((l + 1)) $((t + 24)) $((w - 1)) $((h + 5))" \
    "$(key_gives shift+ctrl+Down "$((l + 1)) $((t + 24)) $((w - 1)) $((h + 5))")"
hints=$(xprop -id "$monitor" _MOTIF_WM_HINTS)
xdotool key space
border_toggled() { [ "$(xprop -id "$monitor" _MOTIF_WM_HINTS)" != "$hints" ] && echo yes || echo no; }
e2e_check "Space changes the window's decoration hints" yes "$(e2e_eventually 2 yes border_toggled)"

xdotool key x
inverted=no
for i in 1 2 3; do
    import -window "$monitor" "$E2E_DIR/blink.png"
    if convert "$E2E_DIR/blink.png" -depth 8 txt:- | grep -c '#CFCFCF' >/dev/null; then
        inverted=yes
        cp "$E2E_DIR/blink.png" "$E2E_ARTIFACTS/blink.png"
        break
    fi
done
e2e_check "X blinks: the background shows inverted" yes "$inverted"
# Alt+X and Ctrl+X close; a plain X must not, even once its key chord would have ended.
sleep 1
e2e_check "X does not close" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"

# centre: "X Y" of the middle of the monitor.
centre() {
    local l t w h
    read -r l t w h <<<"$(e2e_outer_bounds "$monitor")"
    echo "$((l + w / 2)) $((t + h / 2))"
}
# click_passes: clicks the middle of the monitor and says whether the window below had it.
click_passes() {
    local before after
    before=$(e2e_clicks Below)
    e2e_click $(centre)
    after=$(e2e_clicks Below)
    [ "$after" -gt "$before" ] && echo yes || echo no
}
e2e_check "the monitor takes its own clicks" no "$(click_passes)"

# The context menu at the cursor: its accelerator I chooses "&Ignore Mouse".
xdotool mousemove --sync "$tx" "$ty" click 3
menu=$(e2e_first 3 popup_menu)
e2e_check "a right click opens the menu" yes "$([ -n "$menu" ] && echo yes || echo no)"
if [ -n "$menu" ]; then
    read -r mx my <<<"$(xwininfo -id "$menu" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')"
    near=$(( (mx - tx) * (mx - tx) + (my - ty) * (my - ty) < 600 * 600 ))
    e2e_check "at the cursor" 1 "$near"
    e2e_screenshot tray_menu
    # Qt's XEmbed icon pops up the menu it is given itself: the program's own must be the only one.
    e2e_check "one menu" 1 "$(e2e_popups "$monitor" | wc -l)"
fi
xdotool key i
e2e_check "after Ignore Mouse a click on the monitor reaches the window below" yes \
    "$(e2e_eventually 3 yes click_passes)"

kill -s TERM "$E2E_APP" || e2e_log "the program had ended"
e2e_wait_exit "$E2E_APP" 10
e2e_check "ends normally" 0 "$E2E_STATUS"
e2e_check "the menu's Ignore Mouse went through the options window" "ClickThrough=TRUE" "$(grep '^ClickThrough=' "$E2E_INI")"
e2e_check "Space toggled the border" "HideBorder=FALSE" "$(grep '^HideBorder=' "$E2E_INI")"

# Ctrl+P: one tall spike, then a trickle too small to show beside it; each Ctrl+P lowers the
# spike, the graph is scaled to what is left, and the trickle grows into view.
e2e_settings 250
e2e_start_in "$NS_A"
monitor=$(e2e_window "$title")
e2e_wait_sampling "$monitor"
ip netns exec "$NS_B" timeout 0.15 bash -c '
    payload=$(head -c 1400 /dev/zero | tr "\0" x)
    exec 3>/dev/udp/10.79.0.1/9
    while :; do printf "%s" "$payload" >&3 2>/dev/null || true; done' || true
ip netns exec "$NS_B" timeout 15 bash -c '
    exec 3>/dev/udp/10.79.0.1/9
    while :; do printf "%1200s" x >&3 2>/dev/null || true; sleep 0.02; done' &
E2E_PIDS+=($!)
# Three seconds of the trickle beside the spike: enough columns to grow into view.
sleep 3
# graph_green: pixels of the download colour in the graph above the value band.
graph_green() {
    local l t w h
    read -r l t w h <<<"$(xwininfo -id "$monitor" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')"
    import -window root -crop "${w}x$((h - 16))+$l+$t" +repage "$E2E_DIR/peaks.png"
    convert "$E2E_DIR/peaks.png" -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && $4 > 100 && $3 < 80 && $5 < 80 {n++} END {print n + 0}'
}
green_before=$(graph_green)
cp "$E2E_DIR/peaks.png" "$E2E_ARTIFACTS/peaks_before.png"
e2e_focus "$monitor"
for i in $(seq 1 15); do
    xdotool key ctrl+p
    sleep 0.1
done
sleep 0.2
green_after=$(graph_green)
cp "$E2E_DIR/peaks.png" "$E2E_ARTIFACTS/peaks_after.png"
e2e_log "download-coloured pixels: $green_before before Ctrl+P, $green_after after"
e2e_check "Ctrl+P lowers the spike and the trickle comes into view" yes \
    "$([ "$green_after" -gt $((green_before * 3 / 2)) ] && [ "$green_after" -gt $((green_before + 50)) ] && echo yes || echo no)"
e2e_check "Ctrl+P leaves the program running" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"
kill -s TERM "$E2E_APP" || e2e_log "the program had ended"
e2e_wait_exit "$E2E_APP" 10

# Hide on mouse-over: hidden while the cursor rests on the window, back once it leaves.
e2e_settings 1000
printf 'HideOnMouseOver=TRUE\n' >>"$E2E_INI"
# Away from where the window will show, or it hides at once.
xdotool mousemove --sync 600 500
e2e_start_in "$NS_A"
monitor=$(e2e_window "$title")
read -r l t w h <<<"$(e2e_outer_bounds "$monitor")"
xdotool mousemove --sync $((l + w / 2)) $((t + h / 2))
e2e_check "the cursor on the window hides it" no "$(wait_for monitor_visible no 1)"
# Longer than a tick of the mouse-over timer, which would show it again were it not held.
sleep 0.8
e2e_check "and it stays hidden while the cursor rests there" no "$(monitor_visible)"
xdotool mousemove --sync 600 500
e2e_check "it comes back once the cursor leaves" yes "$(wait_for monitor_visible yes 1)"

# The tray menu opened right after the window hid: the tick that shows the window again
# comes while the menu is open, and must leave the menu open.
# menu_open: "yes" while the menu is open; the icon's tip is a popup too, but a low one.
menu_open() {
    local w
    w=$(popup_menu)
    [ -n "$w" ] && [ "$(xwininfo -id "$w" | awk '/^  Height/ {print $NF}')" -gt 120 ] && echo yes || echo no
}
for attempt in 1 2 3; do
    xdotool mousemove --sync $((l + w / 2)) $((t + h / 2))
    wait_for monitor_visible no 1 >/dev/null
    xdotool mousemove --sync "$tx" "$ty" click 3
    e2e_check "attempt $attempt: a right click on the icon just after the window hid opens the menu" yes \
        "$(wait_for menu_open yes 1)"
    # Longer than two ticks of the mouse-over timer.
    sleep 1
    e2e_check "attempt $attempt: and the menu stays open" yes "$(menu_open)"
    [ "$attempt" = 3 ] && e2e_screenshot tray_menu_after_mouse_over
    xdotool key Escape
    e2e_check "attempt $attempt: Escape closes it" no "$(wait_for menu_open no 1)"
    xdotool mousemove --sync 600 500
    e2e_check "attempt $attempt: the window is back once the menu is closed" yes "$(wait_for monitor_visible yes 1)"
done
kill -s TERM "$E2E_APP" || e2e_log "the program had ended"
e2e_wait_exit "$E2E_APP" 10
e2e_finish
