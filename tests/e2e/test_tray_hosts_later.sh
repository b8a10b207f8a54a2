#!/usr/bin/env bash
# Trays that come after the program, and go: the program starts on a desktop with neither
# a system tray nor a StatusNotifier host; the icon goes into the XEmbed tray of a window
# manager started later, into a StatusNotifier host (gtk-sni-tray-standalone, which runs the
# watcher) once one is on the bus, back into the XEmbed tray when the host ends, and into the
# tray of a window manager started anew.
if [ -z "${BRENNIX_PRIVATE_BUS:-}" ]; then
    source "$(dirname "$0")/../support/skip.sh"
    command -v dbus-run-session >/dev/null || skip_test "dbus-run-session is missing"
    BRENNIX_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
e2e_need gtk-sni-tray-standalone dbus-send icewm
title="--- Brennix v1.5 --- 9. may 2017 ---"

bus="$DBUS_SESSION_BUS_ADDRESS"
e2e_setup 1024x768 nowm
export DBUS_SESSION_BUS_ADDRESS="$bus"
e2e_settings 250
e2e_start
monitor=$(e2e_window "$title")

# The icon in icewm's tray: the client window it embedded, "yes" or "no".
in_xembed_tray() {
    xwininfo -root -tree 2>/dev/null |
        awk '/YXTrayEmbedder/ {inside = 1} inside && /"brennix"/ {n++} END {print (n > 0 ? "yes" : "no")}'
}
watcher_items() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null | awk -F'"' '/string/ {n++} END {print n + 0}'
}
e2e_check "without a tray the program runs" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"

e2e_start_wm icewm
icewm_pid=$E2E_WM_PID
e2e_check "a window manager's tray that starts later gets the icon" yes \
    "$(e2e_eventually 30 yes in_xembed_tray)"

gtk-sni-tray-standalone --watcher --bottom >"$E2E_DIR/sni-host.log" 2>&1 &
host=$!
E2E_PIDS+=("$host")
e2e_check "a StatusNotifier host that starts later gets the item" 1 "$(e2e_eventually 10 1 watcher_items)"
e2e_check "and the icon leaves the XEmbed tray" no "$(e2e_eventually 5 no in_xembed_tray)"

kill "$host"
wait "$host" 2>/dev/null || true
e2e_check "once the host ends the icon is back in the XEmbed tray" yes \
    "$(e2e_eventually 10 yes in_xembed_tray)"

kill "$icewm_pid"
wait "$icewm_pid" 2>/dev/null || true
e2e_check "the tray gone, the icon is in no tray" no "$(e2e_eventually 5 no in_xembed_tray)"
e2e_start_wm icewm
e2e_check "a window manager started anew gets the icon again" yes \
    "$(e2e_eventually 30 yes in_xembed_tray)"
e2e_check "the program still runs" yes "$(kill -0 "$E2E_APP" 2>/dev/null && echo yes || echo no)"

kill -s TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "ends normally" 0 "$E2E_STATUS"
e2e_finish
