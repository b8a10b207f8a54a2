#!/usr/bin/env bash
# brennix.exe's traffic history under wine: traffic the test sends over the veth pair is
# counted per hour and per day in the database beside the .exe; --history prints it (as JSON
# and as a table), --totals, --help and --version print and end, --autostart on|off writes
# and removes the Run value that starts this copy at sign-in; the Traffic History command
# opens the history window with the rows; and a database that cannot be written is said once
# while the monitor runs on.
#   test_windows_history.sh path/to/brennix.exe
source "$(dirname "$0")/lib.sh"
wine_e2e_setup 10.80.0
e2e_need jq
DB="$E2E_DIR/brennix-history.sqlite"
SETTINGS="ScreenX=120
ScreenY=90
ScreenW=320
ScreenH=120
Transparency=0"

# exe_command ARGS...: runs brennix.exe with ARGS; its output in $E2E_DIR/out.txt and
# err.txt, its exit status in E2E_STATUS.
exe_command() {
    E2E_STATUS=0
    ip netns exec "$NS_A" timeout 60 wine "$EXE" "$@" >"$E2E_DIR/out.txt" 2>"$E2E_DIR/err.txt" \
        </dev/null || E2E_STATUS=$?
}

# exe_quit ID: Alt+X, and waits for the program to end. The pointer is moved off first:
# exe_focus moves it onto the window and waits for it to arrive, which it never does where
# it is already.
exe_quit() {
    xdotool mousemove 5 5
    exe_key "$1" alt+x instant
    e2e_wait_exit "$E2E_APP" 15
}

# --- Traffic counted while the monitor runs, written when it ends ----------------------
exe_settings "$SETTINGS"
exe_start
id=$(e2e_window "$TITLE")
e2e_wait_sampling "$id"
e2e_udp_burst "$NS_B" 10.80.0.1 3000 1400
e2e_wait_ticks "$id" 2
exe_quit "$id"
e2e_check "the monitor ends with Alt+X" 0 "$E2E_STATUS"
e2e_check "the database lies beside the settings file" yes "$([ -f "$DB" ] && echo yes || echo no)"

# --- The command line --------------------------------------------------------------------
exe_command --history --json
e2e_check "--history --json ends with 0" 0 "$E2E_STATUS"
cp "$E2E_DIR/out.txt" "$E2E_ARTIFACTS/windows-history-days.json" 2>/dev/null || true
# The burst was 4.2 MB into veth-a; the rest of the link's traffic is a few packets.
days_down=$(jq '[.adapters[].rows[].down] | max' "$E2E_DIR/out.txt")
e2e_check "the day row holds the burst" yes "$([ "${days_down:-0}" -ge 4200000 ] && echo yes || echo no)"
e2e_check "the day is today's" "$(date +%F)" \
    "$(jq -r '[.adapters[].rows[] | select(.down >= 4200000)][0].date' "$E2E_DIR/out.txt")"
exe_command --history --hours --json
hours_down=$(jq '[.adapters[].rows[].down] | max' "$E2E_DIR/out.txt")
e2e_check "the hour row holds what the day row does" "$days_down" "$hours_down"
e2e_check "hours start on the hour" yes \
    "$(jq -r '[.adapters[].rows[].start] | all(test(":00:00[+-]"))' "$E2E_DIR/out.txt" |
        sed 's/true/yes/')"
exe_command --history --hours
e2e_check "--history --hours prints a table of hours" 1 "$(grep -c '^  hour ' "$E2E_DIR/out.txt")"
e2e_check "with their sum" yes "$(grep -q '^  sum ' "$E2E_DIR/out.txt" && echo yes || echo no)"
exe_command --history --adapter no-such-adapter
e2e_check "an unknown adapter ends with 1" 1 "$E2E_STATUS"
e2e_check "and is named" 1 "$(grep -c "knows no adapter 'no-such-adapter'" "$E2E_DIR/err.txt")"
exe_command --totals
e2e_check "--totals ends with 0" 0 "$E2E_STATUS"
e2e_check "--totals prints the all-time totals" 1 "$(grep -c '^All-time total:' "$E2E_DIR/out.txt")"
exe_command --help
e2e_check "--help ends with 0" 0 "$E2E_STATUS"
e2e_check "--help names --history" 1 "$(grep -c '^  --history ' "$E2E_DIR/out.txt")"
exe_command --version
e2e_check "--version ends with 0" 0 "$E2E_STATUS"
e2e_check "--version names the program" "brennix 1.5" "$(cat "$E2E_DIR/out.txt")"
exe_command --hours
e2e_check "--hours without --history is a usage error" 2 "$E2E_STATUS"

# --- Start with Windows: the user's Run value names this copy, quoted ----------------------
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# run_value: what the Run value "Brennix" holds, or nothing.
run_value() {
    ip netns exec "$NS_A" wine reg query "$RUN_KEY" /v Brennix 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *Brennix *REG_SZ *//p'
}
exe_command --autostart on
e2e_check "--autostart on ends with 0" 0 "$E2E_STATUS"
e2e_check "the Run value names the running copy, quoted" \
    "\"$(ip netns exec "$NS_A" wine winepath -w "$EXE" 2>/dev/null | tr -d '\r')\"" "$(run_value)"
e2e_check "and says so" 1 "$(grep -c '^Wrote HKCU\\.*\\Run\\Brennix = "' "$E2E_DIR/out.txt")"
exe_command --autostart off
e2e_check "--autostart off ends with 0" 0 "$E2E_STATUS"
e2e_check "the Run value is gone" "" "$(run_value)"
exe_command --autostart off
e2e_check "--autostart off when it is off" 0 "$E2E_STATUS"
exe_command --autostart maybe
e2e_check "--autostart takes on or off" 2 "$E2E_STATUS"
exe_command --help
e2e_check "--help names --autostart" 1 "$(grep -c '^  --autostart <on|off> ' "$E2E_DIR/out.txt")"

# --- The history window --------------------------------------------------------------------
exe_start
id=$(e2e_window "$TITLE")
e2e_wait_sampling "$id"
xdotool mousemove 5 5
exe_focus "$id"
xdotool click 3
e2e_first 5 e2e_popup "$id" >/dev/null
xdotool key t
dialog=$(e2e_window "Traffic History" || true)
e2e_check "the Traffic History command opens the history window" yes \
    "$([ -n "$dialog" ] && echo yes || echo no)"
e2e_check "it lists the day of the first run" 1 "$(exe_traced 'HistoryRows 1')"
sleep 0.5
e2e_screenshot windows-history-window
if [ -n "$dialog" ]; then
    xdotool windowclose "$dialog" 2>/dev/null || xdotool key --window "$dialog" alt+F4
fi
exe_quit "$id"
e2e_check "the monitor ends after showing its history" 0 "$E2E_STATUS"

# --- A database that cannot be written -----------------------------------------------------
# Root writes past a file's mode, wine's server too: the file is made immutable where the
# file system has that flag, and read-only by its mode elsewhere.
if chattr +i "$DB" 2>/dev/null; then
    trap 'chattr -i "$DB" 2>/dev/null; wine_cleanup; e2e_netns_cleanup' EXIT
else
    chmod a-w "$DB"
fi
exe_start
id=$(e2e_window "$TITLE")
e2e_wait_sampling "$id"
e2e_udp_burst "$NS_B" 10.80.0.1 300 1400
e2e_wait_ticks "$id" 3
said=$(grep -c 'no traffic history is kept' "$TRACE" || true)
e2e_check "a database that cannot be written is said once" 1 "$said"
exe_quit "$id"
e2e_check "the monitor runs on without it" 0 "$E2E_STATUS"
e2e_finish
