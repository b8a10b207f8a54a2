#!/usr/bin/env bash
# An adapter that comes up after the monitor started is counted without anyone touching the
# monitor: the program starts in a namespace that has only loopback; four seconds later a
# veth end with an address and the default route comes up, and known traffic crosses it.
# The totals the program saves at SIGTERM and the history that `--history --json` prints
# must both equal the kernel's own count for the veth end.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-la-$$"
NS_B="brennix-lb-$$"
e2e_netns "$NS_A" "$NS_B"
counters() { e2e_veth_counters "$NS_A"; }

# today_row: "DOWN UP" of today's row of veth-a as --history --json prints it, or "none".
today_row() {
    local json
    json=$("$E2E_BIN" --history --json --adapter veth-a 2>"$E2E_DIR/history.err") || {
        echo "none ($(cat "$E2E_DIR/history.err"))"
        return
    }
    sed -n "s/.*{\"date\": \"$(date +%F)\", \"down\": \([0-9]*\), \"up\": \([0-9]*\)}.*/\1 \2/p" \
        <<<"$json" | head -1 | grep . || echo none
}

e2e_setup 1366x768
e2e_settings 500
e2e_start_in "$NS_A"
monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
e2e_wait_sampling "$monitor"
sleep 4

e2e_veth_pair "$NS_A" "$NS_B" 10.79.0
ip -n "$NS_A" route add default via 10.79.0.2
e2e_veth_quiet "$NS_A" "$NS_B" 10.79.0
e2e_log "veth-a is up, 4 s after the start"
# A tick or two for the monitor to see it; no key, click or activation reaches the monitor.
sleep 1.5

read -r rx0 tx0 <<<"$(counters)"
e2e_udp_burst "$NS_B" 10.79.0.1 2000 1200 # into the monitored namespace
e2e_udp_burst "$NS_A" 10.79.0.2 300 800   # out of it
e2e_wait_ticks "$monitor" 2
read -r rx1 tx1 <<<"$(counters)"
e2e_log "veth-a counted $rx1 bytes in, $tx1 out since it was made; $((rx1 - rx0)), $((tx1 - tx0)) of them in the bursts"

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "SIGTERM ends the program normally" "0" "$E2E_STATUS"
read -r rx3 tx3 <<<"$(counters)"

stored_dl=$(sed -n 's/^TotalBytesDL=//p' "$E2E_INI" | tr -d '\r')
stored_ul=$(sed -n 's/^TotalBytesUL=//p' "$E2E_INI" | tr -d '\r')
e2e_log "stored $stored_dl down, $stored_ul up"
# At least the bursts, at most all the kernel ever counted on the link.
e2e_check "stored download total is veth-a's received bytes" yes \
    "$(e2e_within "${stored_dl:-0}" $((rx1 - rx0)) "$rx3")"
e2e_check "stored upload total is veth-a's sent bytes" yes \
    "$(e2e_within "${stored_ul:-0}" $((tx1 - tx0)) "$tx3")"
read -r hist_dl hist_ul <<<"$(today_row)"
e2e_log "history today: $hist_dl down, ${hist_ul:-} up"
e2e_check "the history's download for veth-a is what the graph counted" "${stored_dl:-0}" "$hist_dl"
e2e_check "the history's upload for veth-a is what the graph counted" "${stored_ul:-0}" "${hist_ul:-none}"
e2e_finish
