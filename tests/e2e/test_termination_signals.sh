#!/usr/bin/env bash
# A kill, an interrupt or a hang-up ends the program through its saving close path.
source "$(dirname "$0")/lib.sh"
e2e_setup 1366x768
for sig in TERM INT HUP; do
    rm -f "$E2E_INI"
    e2e_start
    e2e_window "--- Brennix v1.5 --- 9. may 2017 ---" >/dev/null
    sleep 0.5
    kill -s "$sig" "$E2E_APP"
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "SIG$sig ends the program normally" "0" "$E2E_STATUS"
    e2e_check "SIG$sig saved the settings" "53" "$(grep -c '=' "$E2E_INI" 2>/dev/null || echo 0)"
    e2e_check "SIG$sig saved the bounds of this screen" "ScreenX=1221 ScreenY=688 ScreenW=113 ScreenH=48" \
        "$(grep -E '^Screen[XYWH]=' "$E2E_INI" | tr '\n' ' ' | sed 's/ $//')"
done

# A signal the moment the window shows still takes the saving close path.
rm -f "$E2E_INI"
e2e_start
e2e_window "--- Brennix v1.5 --- 9. may 2017 ---" >/dev/null
kill -s TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "SIGTERM as the window shows ends the program normally" "0" "$E2E_STATUS"
e2e_check "and saved the settings" "53" "$(grep -c '=' "$E2E_INI" 2>/dev/null || echo 0)"
e2e_finish
