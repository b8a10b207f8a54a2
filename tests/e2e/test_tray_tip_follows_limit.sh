#!/usr/bin/env bash
# The tray tip follows a data limit set in the traffic history window while no traffic flows:
# the real program beside one end of a veth pair, its tray item on a private session bus with
# a real StatusNotifier host (gtk-sni-tray-standalone, which also runs the watcher). A first
# run counts a burst, so the adapter has a history; in a second run the link stays quiet, the
# history window is opened from the monitor's context menu and a limit is typed and applied
# there with real keys, and the item's ToolTip, read over D-Bus the way a host reads it, must
# gain the limit line at once.
if [ -z "${BRENNIX_PRIVATE_BUS:-}" ]; then
    source "$(dirname "$0")/../support/skip.sh"
    command -v dbus-run-session >/dev/null || skip_test "dbus-run-session is missing"
    BRENNIX_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
e2e_need gtk-sni-tray-standalone gdbus

NS_A="brennix-la-$$"
NS_B="brennix-lb-$$"
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.79.0
# No address resolution crosses the link at a moment of its own: quiet means quiet.
e2e_veth_quiet "$NS_A" "$NS_B" 10.79.0
counters() { e2e_veth_counters "$NS_A" | sed 's/ $//'; }
title="--- Brennix v1.5 --- 9. may 2017 ---"

bus="$DBUS_SESSION_BUS_ADDRESS"
e2e_setup 1024x768
export DBUS_SESSION_BUS_ADDRESS="$bus"
gtk-sni-tray-standalone --watcher --bottom >"$E2E_DIR/sni-host.log" 2>&1 &
E2E_PIDS+=($!)

watcher() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null || true
}
host_registered() { watcher IsStatusNotifierHostRegistered | grep -c 'true' >/dev/null && echo yes || echo no; }
e2e_check "the host is on the bus" yes "$(e2e_eventually 10 yes host_registered)"

e2e_settings 250
# The monitor shows veth-a, the first adapter after all adapters: the tip has its limit line.
sed -i 's/^Adapter=0/Adapter=1/' "$E2E_INI"
# Off at the start: icewm keeps a window on top that was mapped on top, whatever it is told later.
echo AlwaysOnTop=FALSE >>"$E2E_INI"

# The first run: a burst is counted, and the exit commits it to the history.
e2e_start_in "$NS_A" DBUS_SESSION_BUS_ADDRESS="$bus"
monitor=$(e2e_window "$title")
e2e_wait_sampling "$monitor"
e2e_udp_burst "$NS_B" 10.79.0.1 300 1200
e2e_wait_ticks "$monitor" 2
kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "the first run ends normally" 0 "$E2E_STATUS"
e2e_check "the history holds veth-a" yes \
    "$(ip netns exec "$NS_A" "$E2E_BIN" --history --json 2>&1 | grep -c '"key": "veth-a' >/dev/null && echo yes || echo no)"

# The second run: from here on no traffic crosses the link.
e2e_start_in "$NS_A" DBUS_SESSION_BUS_ADDRESS="$bus"
monitor=$(e2e_window "$title")
e2e_wait_sampling "$monitor"
quiet=$(counters)

# The item that is registered now: the first run's has left the bus.
item_service() {
    local name
    for name in $(watcher RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'"); do
        name=${name%%/*}
        gdbus call --session --dest "$name" --object-path /StatusNotifierItem \
            --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Id \
            >/dev/null 2>&1 && { echo "$name"; return; }
    done
}
item=$(e2e_first 10 item_service)
e2e_check "the program registered a StatusNotifier item" yes "$([ -n "$item" ] && echo yes || echo no)"
[ -n "$item" ] || e2e_finish
tooltip() {
    gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip 2>&1
}
# limit_line: "yes" when the tip has the data-limit line of a 5 GB limit, else the tip.
limit_line() {
    local tip
    tip=$(tooltip)
    grep -Ec '/ 5([.,]0+)? GB .*days? left' <<<"$tip" >/dev/null && echo yes || echo "no: $tip"
}
rates() { tooltip | grep -c 'DL: ' >/dev/null && echo yes || echo no; }
e2e_check "the tip shows the rates" yes "$(e2e_eventually 10 yes rates)"
e2e_check "and no limit line while no limit is set" no "$(limit_line | cut -c1-2)"

# The context menu at the middle of the monitor; its accelerator T opens the history.
read -r l t w h <<<"$(e2e_outer_bounds "$monitor")"
xdotool mousemove --sync $((l + w / 2)) $((t + h / 2)) click 3
menu=$(e2e_first 5 e2e_popup "$monitor")
e2e_check "a right click opens the menu" yes "$([ -n "$menu" ] && echo yes || echo no)"
xdotool key t
history=$(e2e_window "Traffic History" || true)
e2e_check "its Traffic History opens the history window" yes "$([ -n "$history" ] && echo yes || echo no)"
[ -n "$history" ] || e2e_finish
e2e_screenshot tray_tip_history_opened

# Alt+L turns the limit on; a button's accelerator clicks it a moment later, and only then
# are the amount and the other fields beside the box enabled: their picture shows when. Tab
# then goes to the amount, which is typed over, and Alt+P applies it.
read -r hw hh <<<"$(xwininfo -id "$history" | awk '/^  Width/ {w = $NF} /^  Height/ {h = $NF} END {print w, h}')"
fields() { import -window "$history" -crop "$((hw / 2))x30+$((hw / 7))+$((hh - 50))" rgb:- 2>/dev/null | md5sum; }
settled() {
    local first
    first=$(fields)
    sleep 0.2
    [ "$(fields)" = "$first" ] && echo yes || echo no
}
e2e_check "the history window is drawn" yes "$(e2e_eventually 5 yes settled)"
off=$(fields)
e2e_key "$history" alt+l
enabled() { [ "$(fields)" != "$off" ] && echo yes || echo no; }
e2e_check "Alt+L enables the limit's fields" yes "$(e2e_eventually 5 yes enabled)"
e2e_key "$history" Tab
xdotool type --delay 50 5
e2e_screenshot tray_tip_limit_typed
applied=$(date +%s%N)
e2e_key "$history" alt+p
shown=$(e2e_eventually 3 yes limit_line)
[ "$shown" != yes ] ||
    e2e_log "the tip had the limit line $(awk -v n="$(date +%s%N)" -v s="$applied" 'BEGIN {printf "%.1f", (n - s) / 1e9}') s after Apply"
e2e_check "the tip gains the limit line at once" yes "$shown"
e2e_check "while no traffic crossed the link" "$quiet" "$(counters)"
e2e_screenshot tray_tip_limit_applied

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "the second run ends normally" 0 "$E2E_STATUS"
e2e_finish
