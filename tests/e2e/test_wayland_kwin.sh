#!/usr/bin/env bash
# The layer surface on KWin (kwin_wayland --virtual), as KWin's scripting interface reports
# it: the stored place and the stacking band of "always on top". KWin 5.27 offers no
# on-demand keyboard focus, so the surface never asks for the keyboard, and the program says
# where its keys are. KWin has neither screenshots nor a virtual pointer for other programs.
source "$(dirname "$0")/wayland_lib.sh"
wl_setup kwin 1280x720

COMMON=(ScreenW=160 ScreenH=67 UpdateInterval=1000 HideCaption=TRUE HideBorder=TRUE
    Transparency=0 ShowInTaskbar=FALSE ShowInAltTab=FALSE)
# KWin's layers: 4 above ordinary windows (the top layer), 10 above everything (overlay).
monitor() { kwin_windows | awk '$1 == "brennix"' | head -n1; }

# case NAME EXPECTED SETTINGS...: the monitor's line as KWin reports it.
case_is() {
    local name="$1" expected="$2"
    shift 2
    wl_settings "${COMMON[@]}" "$@"
    wl_start
    e2e_check "$name" "brennix $expected" "$(e2e_eventually 15 "brennix $expected" monitor)"
    e2e_check "$name: the program says it is a layer surface without the keyboard" yes "$(grep -q \
        'is a Wayland layer surface.*cannot take the keyboard' "$E2E_DIR/brennix.log" && echo yes || echo no)"
    : >"$E2E_DIR/brennix.log"
    wl_stop "$name"
}
case_is "on top, near the bottom right corner: overlay, at its place" "10 1000,560,160,67 false" \
    ScreenX=1000 ScreenY=560 AlwaysOnTop=TRUE ClickThrough=FALSE
case_is "not on top, near the top left corner: top layer, at its place" "4 100,60,160,67 false" \
    ScreenX=100 ScreenY=60 AlwaysOnTop=FALSE ClickThrough=FALSE

e2e_finish
