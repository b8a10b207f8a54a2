#!/usr/bin/env bash
# Under a window manager that frames every window but reports no frame extents (twm: a title
# bar for every window, no EWMH), the bounds the monitor stores are those it comes back with:
# five starts in a row, with and without the caption asked for, keep its place and size.
source "$(dirname "$0")/lib.sh"
e2e_setup 1366x768 twm
# e2e_client_bounds ID: "left top width height" of the window itself, without any frame.
e2e_client_bounds() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}
stored() { grep -E '^Screen[XYWH]=' "$E2E_INI" | tr '\n' ' ' | sed 's/ $//'; }
for caption in TRUE FALSE; do
    printf '[Brennix]\nScreenX=200\nScreenY=150\nScreenW=300\nScreenH=120\nHideCaption=%s\nHideBorder=%s\n' \
        "$caption" "$caption" >"$E2E_INI"
    for run in 1 2 3 4 5; do
        e2e_start
        monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
        sleep 1
        e2e_check "caption hidden $caption, start $run: shown as stored" "200 150 300 120" \
            "$(e2e_client_bounds "$monitor")"
        kill -TERM "$E2E_APP"
        e2e_wait_exit "$E2E_APP" 10
        e2e_check "caption hidden $caption, start $run: closed normally" "0" "$E2E_STATUS"
        e2e_check "caption hidden $caption, start $run: stored bounds unchanged" \
            "ScreenX=200 ScreenY=150 ScreenW=300 ScreenH=120" "$(stored)"
    done
done
e2e_finish
