#!/usr/bin/env bash
# Every window-behaviour setting on, on an X server without a window manager (so no EWMH, no
# client list and no frames): the program runs, shows its window, and closes normally; what
# cannot be done is left out silently.
source "$(dirname "$0")/lib.sh"
e2e_setup 800x600 nowm

e2e_click_window Opalwink 00ffff 450 100 200 100 >/dev/null
printf '[Brennix]\nScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\n' >"$E2E_INI"
printf 'LinkedWindow=Opalwink\nTransparency=30\nClickThrough=TRUE\nAlwaysOnTop=TRUE\n' >>"$E2E_INI"
printf 'ShowBackground=FALSE\nShowInAltTab=FALSE\nHideCaption=FALSE\nHideBorder=FALSE\n' >>"$E2E_INI"
e2e_start
id=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
sleep 3
e2e_check "the window is there, opacity set" 2998055602 "$(e2e_prop "$id" _NET_WM_WINDOW_OPACITY)"
e2e_check "the states wait in the property for a window manager" \
    "_NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_SKIP_TASKBAR" "$(e2e_states "$id")"
e2e_check "still running" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"
kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "closed normally" 0 "$E2E_STATUS"
e2e_check "no X error reported" "" "$(grep -i 'xcb\|error' "$E2E_DIR/brennix.log" || true)"
e2e_finish
