#!/usr/bin/env bash
# On a Wayland compositor without the layer shell (weston's desktop shell) the monitor falls
# back to an X11 window on XWayland and says so on standard error; it still shows, and closes
# with saving. weston frames the window in margins of its own (its shadows) and reports no
# frame extents: five starts in a row keep the window's size.
source "$(dirname "$0")/wayland_lib.sh"
e2e_need xdotool
wl_setup weston 1024x768

wl_settings ScreenX=100 ScreenY=100 ScreenW=160 ScreenH=67 UpdateInterval=1000
wl_start
e2e_check "the program says it falls back, and why" yes "$(e2e_eventually 10 yes bash -c \
    "grep -q 'offers no layer shell (zwlr_layer_shell_v1); the monitor runs on XWayland/X11' '$E2E_DIR/brennix.log' && echo yes || echo no")"
e2e_check "the program does not claim a layer surface" no \
    "$(grep -q 'is a Wayland layer surface' "$E2E_DIR/brennix.log" && echo yes || echo no)"
shown() {
    wl_as_user xdotool search --onlyvisible --name '^--- Brennix' >/dev/null 2>&1 && echo yes || echo no
}
e2e_check "the monitor is an X11 window on XWayland" yes "$(e2e_eventually 15 yes shown)"
wl_stop fallback
e2e_check "the settings file was written at exit" yes \
    "$([ -n "$(wl_setting TotalBytesDL)" ] && echo yes || echo no)"

# Forced: BRENNIX_WAYLAND=1 tries the layer shell even so, and says why it cannot have it.
BRENNIX_WAYLAND=1 wl_start
e2e_check "forced, the fallback is said all the same" yes "$(e2e_eventually 10 yes bash -c \
    "grep -c 'offers no layer shell' '$E2E_DIR/brennix.log' | grep -qx 2 && echo yes || echo no")"
e2e_check "forced: still shown on XWayland" yes "$(e2e_eventually 15 yes shown)"
wl_stop forced

# The size weston shows and the size stored, start after start. weston places the window
# itself; where, is stored as it is.
client_size() {
    local id
    id=$(wl_as_user xdotool search --onlyvisible --name '^--- Brennix' | head -n1)
    wl_as_user xwininfo -id "$id" | awk '/^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print w "x" h}'
}
wl_settings ScreenX=100 ScreenY=100 ScreenW=160 ScreenH=67 UpdateInterval=1000
for run in 1 2 3 4 5; do
    wl_start
    e2e_eventually 15 yes shown >/dev/null
    sleep 1
    e2e_check "start $run: shown at the stored size" 160x67 "$(client_size)"
    wl_stop "start $run"
    e2e_check "start $run: the stored size stays" "160x67" "$(wl_setting ScreenW)x$(wl_setting ScreenH)"
done

e2e_finish
