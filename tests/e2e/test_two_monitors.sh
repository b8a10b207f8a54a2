#!/usr/bin/env bash
# One X screen 2560 wide shown as two 1280-wide monitors side by side (RandR monitors, as a
# desktop of two screens is): the monitor placed on the right one stays there when it
# starts, when an arrow key moves it, when the tray hides and shows it and when it closes.
source "$(dirname "$0")/lib.sh"
e2e_need xrandr
e2e_setup 2560x800
xrandr --setmonitor left 1280/338x800/211+0+0 screen >/dev/null
xrandr --setmonitor right 1280/338x800/211+1280+0 none >/dev/null
e2e_log "monitors: $(xrandr --listmonitors | tail -n +2 | awk '{print $3}' | tr '\n' ' ')"
title="--- Brennix v1.5 --- 9. may 2017 ---"

tray_icon_centre() {
    local line
    line=$(xwininfo -root -tree | awk '/YXTrayEmbedder/ {inside = 1} inside && /"brennix"/ {print; exit}')
    [ -n "$line" ] || return 0
    awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) {split($i, g, /[x+]/); w = g[1]; h = g[2]}
          p = $NF; split(p, a, "+"); print a[2] + int(w / 2), a[3] + int(h / 2)}' <<<"$line"
}
left_of() { e2e_outer_bounds "$1" | awk '{print $1}'; }
visible() { xdotool search --onlyvisible --name "^$(sed 's/[.[\*^$]/\\&/g' <<<"$title")\$" 2>/dev/null | head -n1 || true; }
shown() { [ -n "$(visible)" ] && echo yes || echo no; }

printf '[Brennix]\nScreenX=1974\nScreenY=300\nScreenW=160\nScreenH=67\nUpdateInterval=500\nAdapter=0\n' >"$E2E_INI"
e2e_start
monitor=$(e2e_window "$title")
e2e_check "the stored place on the right monitor is kept" 1974 "$(e2e_eventually 3 1974 left_of "$monitor")"

e2e_focus "$monitor"
xdotool key Right
e2e_check "Right moves it one pixel on that monitor" 1975 "$(e2e_eventually 3 1975 left_of "$monitor")"

tx=""
for i in $(seq 1 100); do
    read -r tx ty <<<"$(tray_icon_centre)"
    [ -n "$tx" ] && break
    sleep 0.1
done
e2e_check "the tray holds the icon" yes "$([ -n "$tx" ] && echo yes || echo no)"
if [ -n "$tx" ]; then
    xdotool mousemove --sync "$tx" "$ty" click 1
    e2e_check "a click on the icon hides the monitor" no "$(e2e_eventually 3 no shown)"
    sleep 0.5
    xdotool click 1
    e2e_check "a second click shows it again" yes "$(e2e_eventually 3 yes shown)"
    monitor=$(visible)
    e2e_check "on the right monitor still" 1975 "$(e2e_eventually 3 1975 left_of "$monitor")"
fi
e2e_screenshot two_monitors

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "SIGTERM ends it" 0 "$E2E_STATUS"
e2e_check "the file keeps the place" "ScreenX=1975" "$(grep '^ScreenX=' "$E2E_INI" | tr -d '\r')"

e2e_start
monitor=$(e2e_window "$title")
e2e_check "the next start puts it there again" 1975 "$(e2e_eventually 3 1975 left_of "$monitor")"
kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_finish
