#!/usr/bin/env bash
# One monitor per settings file. A second start with the same file shows the running
# monitor's options window and ends with status 0; a monitor with another settings file
# runs beside it; after the first monitor is killed (its lock file stays behind) the next
# start takes the lock over and runs, also when it came while that monitor was ending.
source "$(dirname "$0")/lib.sh"
e2e_setup 1280x720
title="--- Brennix v1.5 --- 9. may 2017 ---"
e2e_settings 1000 # not a first run, so the options window starts hidden

visible_count() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}

e2e_start
first=$E2E_APP
e2e_window "$title" >/dev/null
sleep 1
e2e_check "options window hidden at start" "0" "$(visible_count 'Brennix Options')"

"$E2E_BIN" >"$E2E_DIR/second.log" 2>&1 &
second=$!
e2e_wait_exit "$second" 15
e2e_check "second start with the same settings file ends with 0" "0" "$E2E_STATUS"
e2e_window "Brennix Options" >/dev/null || true
e2e_check "the first monitor shows its options window" "1" "$(visible_count 'Brennix Options')"
e2e_check "still one monitor window" "1" "$(visible_count "$title")"
e2e_check "the first monitor still runs" "yes" "$(kill -0 "$first" 2>/dev/null && echo yes || echo no)"
e2e_screenshot single_instance_handover

# Another settings file: a second monitor beside the first.
printf '[Brennix]\nScreenX=400\nScreenY=100\nScreenW=160\nScreenH=67\n' >"$E2E_DIR/other.ini"
"$E2E_BIN" --settings "$E2E_DIR/other.ini" >"$E2E_DIR/other.log" 2>&1 &
other=$!
E2E_PIDS+=("$other")
for _ in $(seq 1 100); do
    [ "$(visible_count "$title")" = 2 ] && break
    sleep 0.1
done
e2e_check "a different settings file runs a second monitor" "2" "$(visible_count "$title")"
sleep 1 # its window shows before it answers signals
kill -TERM "$other"
e2e_wait_exit "$other" 10
e2e_check "the second monitor ends normally" "0" "$E2E_STATUS"

# A killed monitor leaves its lock file; the next start takes it over.
kill -KILL "$first"
e2e_wait_exit "$first" 10
e2e_check "lock file left by the killed monitor" "yes" \
    "$([ -e "$E2E_INI.lock" ] && echo yes || echo no)"
e2e_start
third=$E2E_APP
e2e_window "$title" >/dev/null
sleep 1
e2e_check "the next start runs a monitor" "yes" "$(kill -0 "$third" 2>/dev/null && echo yes || echo no)"
"$E2E_BIN" >"$E2E_DIR/fourth.log" 2>&1 &
fourth=$!
e2e_wait_exit "$fourth" 15
e2e_check "and answers the start after it" "0" "$E2E_STATUS"
e2e_check "with its options window" "1" "$(visible_count 'Brennix Options')"

kill -TERM "$third"
e2e_wait_exit "$third" 10
e2e_check "the monitor ends normally" "0" "$E2E_STATUS"
e2e_check "its lock file is gone" "no" "$([ -e "$E2E_INI.lock" ] && echo yes || echo no)"

# A start that comes while the running monitor ends: the monitor is held still while the start
# asks it, then killed. The start takes the lock over once it is free and runs the monitor.
e2e_start
ending=$E2E_APP
e2e_window "$title" >/dev/null
sleep 1
kill -STOP "$ending"
"$E2E_BIN" >"$E2E_DIR/during-exit.log" 2>&1 &
during=$!
E2E_PIDS+=("$during")
sleep 1
kill -KILL "$ending"
e2e_wait_exit "$ending" 10
e2e_window "$title" >/dev/null || true
e2e_check "a start while the monitor ended runs the monitor" "yes" \
    "$(kill -0 "$during" 2>/dev/null && echo yes || echo no)"
e2e_check "with its window" "1" "$(visible_count "$title")"
e2e_check "and holds the lock" "$during" "$(head -n1 "$E2E_INI.lock" 2>/dev/null)"
kill -TERM "$during"
e2e_wait_exit "$during" 10
e2e_check "it ends normally" "0" "$E2E_STATUS"
e2e_finish
