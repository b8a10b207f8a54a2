#!/usr/bin/env bash
# The layer surface on a desktop of several outputs (headless sway): the stored place counts
# in the desktop's layout (the outputs' logical places), the output that holds it is the
# surface's output, and a restart brings it back there. On a scaled (1.5) and on a rotated
# output the stored place, in logical pixels, is where it shows.
source "$(dirname "$0")/wayland_lib.sh"
wl_setup sway 1280x720

W=160 H=67
WL_SHOWN_SIZE="$W $H" # of the background that wl_shown_at looks for
COMMON=(ScreenW=$W ScreenH=$H UpdateInterval=1000 ColorBG=$((0x402010)) ShowBackground=TRUE
    HideCaption=TRUE HideBorder=TRUE AlwaysOnTop=TRUE Transparency=0)

stored_place() { echo "$(wl_setting ScreenX) $(wl_setting ScreenY)"; }

# --- Scale 1.5: 1920 x 1080 pixels are 1280 x 720 logical ones; the place counts in those.
wl_as_user swaymsg output HEADLESS-1 resolution 1920x1080 scale 1.5 >/dev/null
sleep 0.5
wl_settings "${COMMON[@]}" ScreenX=552 ScreenY=288
wl_start
e2e_check "scale 1.5: shown at the stored logical place" yes "$(wl_shown_at 552 288 1.5)"
wl_stop "scale 1.5"
e2e_check "scale 1.5: the stored place stays" "552 288" "$(stored_place)"

# --- Rotated a quarter: 1280 x 720 stands as 720 x 1280.
wl_as_user swaymsg output HEADLESS-1 resolution 1280x720 scale 1 transform 90 >/dev/null
sleep 0.5
wl_settings "${COMMON[@]}" ScreenX=500 ScreenY=1200
wl_start
e2e_check "rotated: shown at the stored place" yes "$(wl_shown_at 500 1200)"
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
    "$(wl_shown_at 1602 288)"
wl_stop "two outputs"
e2e_check "two outputs: the stored place stays" "1602 288" "$(stored_place)"
wl_start
e2e_check "a restart brings it back on the second output" yes "$(wl_shown_at 1602 288)"
wl_stop "restart"

e2e_finish
