#!/usr/bin/env bash
# A window with caption and border comes back with the outer bounds it was saved with: the
# window manager's frame is part of the stored size, so the window must not grow by it at
# every start.
source "$(dirname "$0")/lib.sh"
e2e_setup 1366x768
for run in 1 2; do
    printf '[Brennix]\nScreenX=200\nScreenY=150\nScreenW=300\nScreenH=120\nHideCaption=FALSE\nHideBorder=FALSE\n' \
        >"$E2E_INI"
    [ "$run" = 2 ] && cp "$E2E_DIR/saved.ini" "$E2E_INI"
    e2e_start
    monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
    sleep 1.5
    e2e_check "run $run: outer bounds as stored" "200 150 300 120" "$(e2e_outer_bounds "$monitor")"
    kill -TERM "$E2E_APP"
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "run $run: closed normally" "0" "$E2E_STATUS"
    e2e_check "run $run: stored bounds unchanged" "ScreenX=200 ScreenY=150 ScreenW=300 ScreenH=120" \
        "$(grep -E '^Screen[XYWH]=' "$E2E_INI" | tr '\n' ' ' | sed 's/ $//')"
    cp "$E2E_INI" "$E2E_DIR/saved.ini"
done
e2e_finish
