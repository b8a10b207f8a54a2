#!/usr/bin/env bash
# On X11 the program says nothing; on any other window system it says once, on standard
# error, which of its window features do not work there, and otherwise runs as usual.
source "$(dirname "$0")/lib.sh"
e2e_setup 1366x768
notice='not X11: always on top, click-through'

e2e_start
e2e_window "--- Brennix v1.5 --- 9. may 2017 ---" >/dev/null
sleep 0.5
kill -s TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "X11: ends normally" "0" "$E2E_STATUS"
e2e_check "X11: no notice" "0" "$(grep -c "$notice" "$E2E_DIR/brennix.log" || true)"

QT_QPA_PLATFORM=offscreen "$E2E_BIN" >"$E2E_DIR/brennix.log" 2>&1 &
E2E_APP=$!
E2E_PIDS+=("$E2E_APP")
sleep 2
kill -s TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "other platform: ends normally" "0" "$E2E_STATUS"
e2e_check "other platform: the notice, once" "1" "$(grep -c "$notice" "$E2E_DIR/brennix.log" || true)"
e2e_check "other platform: names the platform" "1" "$(grep -c '"offscreen" platform' "$E2E_DIR/brennix.log" || true)"
e2e_finish
