#!/usr/bin/env bash
# Started where no window system can be reached, the program says so in one line and ends
# with status 1, leaving nothing behind: no lock file, no socket, no settings file. The
# offscreen platform needs no display and runs; a start without a display while such a
# monitor runs hands over to it.
source "$(dirname "$0")/lib.sh"
e2e_copy_program
export XDG_CONFIG_HOME="$E2E_DIR/config"
export XDG_RUNTIME_DIR="$E2E_DIR/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM

# Everything in the program's folder and the runtime folder but the program itself.
left_behind() {
    (cd "$E2E_DIR" && find . -mindepth 1 ! -path ./brennix ! -path ./brennix-qt.so ! -path ./run ! -name 'err' | sort | tr '\n' ' ')
}

no_server=$(e2e_free_display)
# what | environment | a text standard error holds
cases=(
    "no DISPLAY, no WAYLAND_DISPLAY||no X display was found"
    "the xcb platform asked for, no DISPLAY|QT_QPA_PLATFORM=xcb|no X display was found"
    "a DISPLAY without a server|DISPLAY=:$no_server|no X display was found"
)
for c in "${cases[@]}"; do
    IFS='|' read -r what environment text <<<"$c"
    status=0
    # shellcheck disable=SC2086 # the assignment is split on purpose
    env $environment "$E2E_BIN" 2>"$E2E_DIR/err" >/dev/null || status=$?
    e2e_check "$what: exit status" 1 "$status"
    e2e_check "$what: says so" yes "$(grep -qF -- "$text" "$E2E_DIR/err" && echo yes || echo no)"
    e2e_check "$what: and that --totals and --history need none" yes \
        "$(grep -qF -- "--totals and --history need none" "$E2E_DIR/err" && echo yes || echo no)"
    e2e_check "$what: nothing left behind" "" "$(left_behind)"
    e2e_check "$what: no socket" "" "$(ls -A "$XDG_RUNTIME_DIR")"
done
e2e_check "with no DISPLAY, that line is all it says" 1 \
    "$(env -u DISPLAY "$E2E_BIN" 2>&1 >/dev/null | wc -l)"

# The offscreen platform needs no display.
printf '[Brennix]\nUpdateInterval=1000\nAdapter=0\n' >"$E2E_INI"
QT_QPA_PLATFORM=offscreen "$E2E_BIN" >"$E2E_DIR/brennix.log" 2>&1 &
monitor=$!
E2E_PIDS+=("$monitor")
for _ in $(seq 1 100); do
    [ -n "$(ls -A "$XDG_RUNTIME_DIR")" ] && break
    sleep 0.1
done
e2e_check "the offscreen platform runs a monitor" yes "$(kill -0 "$monitor" 2>/dev/null && echo yes || echo no)"
e2e_check "which listens in the runtime folder" 1 "$(find "$XDG_RUNTIME_DIR" -type s | wc -l)"
status=0
"$E2E_BIN" >/dev/null 2>"$E2E_DIR/err" || status=$?
e2e_check "a start without a display hands over to it" 0 "$status"
kill -TERM "$monitor"
e2e_wait_exit "$monitor" 10
e2e_check "the monitor ends normally" 0 "$E2E_STATUS"
e2e_check "its lock file and socket are gone" "" "$(ls "$E2E_INI.lock" 2>/dev/null; ls -A "$XDG_RUNTIME_DIR")"
e2e_finish
