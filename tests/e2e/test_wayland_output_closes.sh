#!/usr/bin/env bash
# The output the monitor is on goes away while it runs: a sway nested in a headless one, whose
# two outputs are two windows of the outer sway; closing one of those windows removes that
# output (its wl_output global) for the inner sway's clients. The monitor's surface comes back
# at once on the output that remains, at the stored place brought onto it by the placement
# rule, the program runs on, and an output added later moves nothing.
source "$(dirname "$0")/wayland_lib.sh"
e2e_need jq
# The inner sway's outputs float at a fixed size: closing one leaves the other as it is.
WL_SWAY_CONF='for_window [app_id="wlroots"] floating enable, resize set 640 480'
wl_setup sway 1600x900
OUTER_SOCK="$SWAYSOCK"
cat >"$E2E_DIR/inner.conf" <<CONF
output * bg #000000 solid_color
default_border none
focus_follows_mouse no
xwayland enable
CONF
chmod 644 "$E2E_DIR/inner.conf"
before=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' | sort)
WLR_BACKENDS=wayland WLR_WL_OUTPUTS=2 "${WL_AS[@]}" sway -c "$E2E_DIR/inner.conf" \
    >"$E2E_DIR/inner.log" 2>&1 &
INNER_PID=$!
E2E_PIDS+=("$INNER_PID")
inner_socket=""
SWAYSOCK=""
ipc="$XDG_RUNTIME_DIR/sway-ipc.$(wl_as_user id -u).$INNER_PID.sock"
for i in $(seq 1 100); do
    inner_socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' | sort |
        comm -13 <(echo "$before") - | head -n1)
    [ -S "$ipc" ] && SWAYSOCK="$ipc"
    [ -n "$inner_socket" ] && [ -n "$SWAYSOCK" ] && break
    sleep 0.1
done
if [ -z "$inner_socket" ] || [ -z "$SWAYSOCK" ]; then
    e2e_log "FAIL: the nested sway did not start: $(tail -c 600 "$E2E_DIR/inner.log")"
    exit 1
fi
export WAYLAND_DISPLAY="${inner_socket##*/}" SWAYSOCK
# The nested sway's own XWayland, for the program's Qt windows.
rm -f "$E2E_DIR/display"
wl_as_user swaymsg exec "echo \$DISPLAY >$E2E_DIR/display" >/dev/null
for i in $(seq 1 100); do
    [ -s "$E2E_DIR/display" ] && break
    sleep 0.1
done
DISPLAY=$(cat "$E2E_DIR/display")
export DISPLAY
for i in $(seq 1 100); do
    wl_as_user xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

# "NAME X Y WIDTH HEIGHT" of each output of the nested sway.
outputs() {
    wl_as_user swaymsg -t get_outputs -r |
        jq -r '.[] | "\(.name) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"'
}
# The rule sizes the first window; the second is sized once more when it has mapped.
wl_as_user swaymsg -s "$OUTER_SOCK" '[app_id="wlroots"] resize set 640 480' >/dev/null
e2e_check "the nested sway has two outputs side by side" "WL-1 0 0 640 480
WL-2 640 0 640 480" "$(e2e_eventually 10 "WL-1 0 0 640 480
WL-2 640 0 640 480" outputs)"

W=160 H=67
WL_SHOWN_SIZE="$W $H" # of the background that wl_shown_at looks for
wl_settings ScreenW=$W ScreenH=$H ScreenX=900 ScreenY=200 UpdateInterval=1000 \
    ColorBG=$((0x402010)) ShowBackground=TRUE HideCaption=TRUE HideBorder=TRUE AlwaysOnTop=TRUE \
    Transparency=0
wl_start
e2e_check "shown on the second output at the stored place" yes "$(wl_shown_at 900 200)"

# The second output's window closes: the nested sway removes that output.
wl_as_user swaymsg -s "$OUTER_SOCK" '[title="WL-2$"] kill' >/dev/null
e2e_check "the second output is gone" "WL-1 0 0 640 480" \
    "$(e2e_eventually 10 "WL-1 0 0 640 480" outputs)"
# Beyond the right edge of the first output: one eighth of its width from its left.
e2e_check "the monitor comes back on the first output at once" yes "$(wl_shown_at 80 200)"
e2e_check "the program runs on" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"

wl_as_user swaymsg create_output >/dev/null
e2e_check "an output comes" "WL-1 0 0 640 480
WL-3 640 0 640 480" "$(e2e_eventually 10 "WL-1 0 0 640 480
WL-3 640 0 640 480" outputs)"
sleep 1
e2e_check "an added output moves nothing" yes "$(wl_shown_at 80 200)"
wl_stop "after the outputs changed"
e2e_check "the place it came back at is stored" "80 200" \
    "$(wl_setting ScreenX) $(wl_setting ScreenY)"

e2e_finish
