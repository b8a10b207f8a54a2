#!/usr/bin/env bash
# The monitor's window is a window of its own X client, not of the toolkit's connection that
# holds the options window: the two windows have different X resource bases, yet belong to
# the same process. Its keys reach it there: O opens the options window. Its frames wait for
# no answer of the X server (test_app_x11, which counts the answers on the way).
source "$(dirname "$0")/lib.sh"
e2e_setup 1024x768
if [ -x "${BRENNIX_APP_X11_TESTS:-}" ]; then
    status=0
    QT_QPA_PLATFORM=offscreen "$BRENNIX_APP_X11_TESTS" >"$E2E_DIR/app_x11.log" 2>&1 || status=$?
    cat "$E2E_DIR/app_x11.log"
    e2e_check "the window's own tests pass" 0 "$status"
fi
title="--- Brennix v1.5 --- 9. may 2017 ---"

# The X server hands each client a range of resource ids: the bits above its mask (Xvfb's
# default mask, 0x1fffff) name the client.
client_of() { echo $(($1 >> 21)); }
pid_of() { xprop -id "$1" _NET_WM_PID | awk '{print $NF}'; }

e2e_settings 250
e2e_start
monitor=$(e2e_window "$title")
e2e_wait_sampling "$monitor"
e2e_key "$monitor" o
options=$(e2e_window "Brennix Options")
e2e_check "O on the monitor opens the options window" yes "$([ -n "$options" ] && echo yes || echo no)"
e2e_check "the same process shows both windows" "$E2E_APP $E2E_APP" \
    "$(pid_of "$monitor") $(pid_of "$options")"
e2e_check "the monitor's window belongs to another X client than the options window" yes \
    "$([ "$(client_of "$monitor")" != "$(client_of "$options")" ] && echo yes ||
        echo "no: $(printf '0x%x 0x%x' "$monitor" "$options")")"
# The toolkit's dialogs belong to its group leader; window managers keep them above that
# group and their keyboard focus in them only when the monitor is in the group too.
leader_of() { xprop -id "$1" WM_CLIENT_LEADER | awk '/window id/ {print $NF}'; }
group_of() { xprop -id "$1" WM_HINTS | awk '/group leader/ {print $NF}'; }
e2e_check "the monitor is in the options window's group" "$(leader_of "$options")" \
    "$(group_of "$monitor")"
e2e_check "the monitor names the same client leader" "$(leader_of "$options")" \
    "$(leader_of "$monitor")"
WM_CLASS=$(xprop -id "$monitor" WM_CLASS)
e2e_check "the monitor's window class" 'WM_CLASS(STRING) = "brennix", "brennix"' "$WM_CLASS"

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "SIGTERM ends the program normally" "0" "$E2E_STATUS"
e2e_finish
