#!/usr/bin/env bash
# Thousands of idle connections to the running monitor's socket, with the monitor's open-file
# limit low enough for them to reach it: the monitor keeps its socket and answers the next
# start, and the idle connections cost it next to no processor time.
source "$(dirname "$0")/lib.sh"
e2e_setup 1280x720
e2e_need python3 prlimit
title="--- Brennix v1.5 --- 9. may 2017 ---"
e2e_settings 1000

e2e_start
monitor=$E2E_APP
e2e_window "$title" >/dev/null
sleep 1
prlimit --pid "$monitor" --nofile=256:256
folder="${XDG_RUNTIME_DIR:-/tmp/brennix-$(id -u)}"
socket="$folder/brennix-$(printf '%s' "$(realpath "$E2E_INI")" | sha256sum | cut -c1-24)"
e2e_check "the monitor listens" "yes" "$([ -S "$socket" ] && echo yes || echo no)"

python3 "$(dirname "$0")/tools/idle_connections.py" "$socket" 3000 "$E2E_DIR/idle.ready" &
idle=$!
E2E_PIDS+=("$idle")
for _ in $(seq 1 600); do
    [ -f "$E2E_DIR/idle.ready" ] && break
    sleep 0.1
done
e2e_log "idle connections opened: $(cat "$E2E_DIR/idle.ready" 2>/dev/null || echo none)"
e2e_check "more idle connections than the monitor may open files" "yes" \
    "$([ "$(cat "$E2E_DIR/idle.ready" 2>/dev/null || echo 0)" -gt 256 ] && echo yes || echo no)"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$monitor/stat" 2>/dev/null || echo 0; }
before=$(cpu_ticks)
start=$(date +%s%N)
sleep 3
used=$(($(cpu_ticks) - before))
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
percent=$((used * 1000 * 100 / $(getconf CLK_TCK) / elapsed_ms))
e2e_log "processor time over ${elapsed_ms} ms of idle connections: $used ticks ($percent %)"
e2e_check "idle connections cost little processor time" "yes" "$([ "$percent" -lt 30 ] && echo yes || echo no)"
e2e_check "the monitor still runs" "yes" "$(kill -0 "$monitor" 2>/dev/null && echo yes || echo no)"
tail -n 5 "$E2E_DIR/brennix.log" >&2
e2e_check "the socket is still there" "yes" "$([ -S "$socket" ] && echo yes || echo no)"

"$E2E_BIN" >"$E2E_DIR/second.log" 2>&1 &
second=$!
e2e_wait_exit "$second" 15
e2e_check "a later start reaches the monitor" "0" "$E2E_STATUS"
e2e_window "Brennix Options" >/dev/null || true
e2e_check "which shows its options window" "1" \
    "$(xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null | wc -l)"
e2e_check "the socket is still there afterwards" "yes" "$([ -S "$socket" ] && echo yes || echo no)"

kill "$idle"
kill -TERM "$monitor"
e2e_wait_exit "$monitor" 10
e2e_check "the monitor ends normally" "0" "$E2E_STATUS"
e2e_check "and takes its socket with it" "no" "$([ -S "$socket" ] && echo yes || echo no)"
e2e_finish
