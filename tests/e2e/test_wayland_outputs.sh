#!/usr/bin/env bash
# The layer surface on a desktop of several outputs (headless sway): the stored place counts
# in the desktop's layout (the outputs' logical places), the output that holds it is the
# surface's output, and a restart brings it back there. On a scaled (1.5) and on a rotated
# output the stored place, in logical pixels, is where it shows.
source "$(dirname "$0")/wayland_lib.sh"
wl_setup sway 1280x720

W=160 H=67
BG=16,32,64
COMMON=(ScreenW=$W ScreenH=$H UpdateInterval=1000 ColorBG=$((0x402010)) ShowBackground=TRUE
    HideCaption=TRUE HideBorder=TRUE AlwaysOnTop=TRUE Transparency=0)

# bg_box SHOT: "left top right bottom" of the pixels in the monitor's background colour, in
# the screenshot's pixels; empty when there are none.
bg_box() {
    local g
    g=$(convert "$1" -fill white -opaque "rgb($BG)" -fill black +opaque white -format '%@' info: 2>/dev/null)
    # WxH+X+Y of the white part; the whole image when there is none.
    awk -v g="$g" -v size="$(identify -format '%w %h' "$1")" 'BEGIN {
        split(g, v, /[x+]/); split(size, s, " ")
        if (v[1] == s[1] && v[2] == s[2]) exit
        print v[3], v[4], v[3] + v[1] - 1, v[4] + v[2] - 1}'
}
# shown_at X Y [SCALE]: waits until the monitor's background lies at X Y of the layout (the
# screenshot has SCALE pixels to a logical one), as wide as the monitor, and says yes, or what
# it saw. The band of texts below the graph is drawn in other colours.
shown_at() {
    local x="$1" y="$2" scale="${3:-1}" i shot box=""
    for i in $(seq 1 20); do
        shot="$E2E_DIR/outputs.png"
        wl_as_user grim "$shot"
        box=$(bg_box "$shot")
        if [ -n "$box" ] && awk -v b="$box" -v x="$x" -v y="$y" -v w="$W" -v h="$H" -v s="$scale" 'BEGIN {
                split(b, v, " "); d = 3 * s; l = x * s; t = y * s; r = (x + w) * s - 1; bo = (y + h) * s - 1
                exit !(v[1] >= l && v[1] <= l + d && v[2] >= t && v[2] <= t + d &&
                       v[3] <= r && v[3] >= r - d && v[4] <= bo && v[4] > t + d)}'; then
            echo yes
            return
        fi
        sleep 0.3
    done
    echo "no (background at: ${box:-nowhere})"
}
stored_place() { echo "$(wl_setting ScreenX) $(wl_setting ScreenY)"; }

# --- Scale 1.5: 1920 x 1080 pixels are 1280 x 720 logical ones; the place counts in those.
wl_as_user swaymsg output HEADLESS-1 resolution 1920x1080 scale 1.5 >/dev/null
sleep 0.5
wl_settings "${COMMON[@]}" ScreenX=552 ScreenY=288
wl_start
e2e_check "scale 1.5: shown at the stored logical place" yes "$(shown_at 552 288 1.5)"
wl_stop "scale 1.5"
e2e_check "scale 1.5: the stored place stays" "552 288" "$(stored_place)"

# --- Rotated a quarter: 1280 x 720 stands as 720 x 1280.
wl_as_user swaymsg output HEADLESS-1 resolution 1280x720 scale 1 transform 90 >/dev/null
sleep 0.5
wl_settings "${COMMON[@]}" ScreenX=500 ScreenY=1200
wl_start
e2e_check "rotated: shown at the stored place" yes "$(shown_at 500 1200)"
wl_stop "rotated"
e2e_check "rotated: the stored place stays" "500 1200" "$(stored_place)"
wl_as_user swaymsg output HEADLESS-1 transform normal >/dev/null

# --- Two outputs side by side: HEADLESS-2 to the right of HEADLESS-1.
wl_as_user swaymsg create_output >/dev/null
wl_as_user swaymsg output HEADLESS-2 resolution 1280x720 position 1280 0 >/dev/null
wl_as_user swaymsg output HEADLESS-1 position 0 0 >/dev/null
sleep 0.5
wl_settings "${COMMON[@]}" ScreenX=1602 ScreenY=288
wl_start
e2e_check "two outputs: shown on the second, at the stored place of the layout" yes \
    "$(shown_at 1602 288)"
wl_stop "two outputs"
e2e_check "two outputs: the stored place stays" "1602 288" "$(stored_place)"
wl_start
e2e_check "a restart brings it back on the second output" yes "$(shown_at 1602 288)"
wl_stop "restart"

e2e_finish
