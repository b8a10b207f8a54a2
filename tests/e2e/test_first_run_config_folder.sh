#!/usr/bin/env bash
# The first run of an installed copy (the program in a folder named bin) for a user whose
# configuration folder does not exist yet: the program makes its own folder, for the user
# alone, before the history opens, so the history is kept from the first minute and nothing
# is said about it. No other folder is made.
source "$(dirname "$0")/lib.sh"

e2e_setup 1366x768
PREFIX="$E2E_DIR/prefix"
mkdir -p "$PREFIX/bin"
e2e_copy_program "$PREFIX/bin/brennix" "$PREFIX/lib/brennix"
export XDG_CONFIG_HOME="$E2E_DIR/home/config"
mkdir -p "$E2E_DIR/home"
OWN="$XDG_CONFIG_HOME/brennix"

"$PREFIX/bin/brennix" >"$E2E_DIR/brennix.log" 2>&1 &
E2E_APP=$!
E2E_PIDS+=("$E2E_APP")
e2e_window '--- Brennix v1.5 --- 9. may 2017 ---' >/dev/null
exists() { [ -e "$1" ] && echo yes || echo no; }
e2e_check "the history is kept from the first run" yes \
    "$(e2e_eventually 10 yes exists "$OWN/brennix-history.sqlite")"
e2e_check "the program's own folder is the user's alone" 700 "$(stat -c %a "$OWN")"
e2e_check "and so is the configuration folder it made" 700 "$(stat -c %a "$XDG_CONFIG_HOME")"
e2e_check "no settings file beside the installed program" no "$(exists "$PREFIX/bin/brennix.ini")"
kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "the monitor ends normally" 0 "$E2E_STATUS"
e2e_check "nothing is said about the history" "" \
    "$(grep -F 'history' "$E2E_DIR/brennix.log" || true)"
e2e_check "the settings file is written in the same folder" yes "$(exists "$OWN/brennix.ini")"
status=0
"$PREFIX/bin/brennix" --history --json >"$E2E_DIR/history.json" 2>&1 || status=$?
e2e_check "--history reads that history" 0 "$status"
e2e_check "it answers in its format" yes \
    "$(grep -qF '"format": 1' "$E2E_DIR/history.json" && echo yes || echo no)"
e2e_finish
