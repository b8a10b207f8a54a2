#!/usr/bin/env bash
# The traffic history with real kernel counters: the program runs beside one end of a veth
# pair (a container-style link, recorded because it is the chosen adapter). Known traffic
# crosses the pair; after one commit interval the program is killed with SIGKILL, and
# `brennix --history --json` must report exactly the kernel's count for today. A restart in
# the same boot must then add exactly what the counters advanced while it was not running.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-ha-$$"
NS_B="brennix-hb-$$"
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.78.0

# No address resolution crosses the link while it should be quiet.
e2e_veth_quiet "$NS_A" "$NS_B" 10.78.0
counters() { e2e_veth_counters "$NS_A"; }


# today_row: "DOWN UP" of today's row of veth-a as --history --json prints it, or "none".
today_row() {
    local json
    json=$("$E2E_BIN" --history --json --adapter veth-a 2>"$E2E_DIR/history.err") || {
        echo "none ($(cat "$E2E_DIR/history.err"))"
        return
    }
    echo "$json" >"$E2E_DIR/history.json"
    sed -n "s/.*{\"date\": \"$(date +%F)\", \"down\": \([0-9]*\), \"up\": \([0-9]*\)}.*/\1 \2/p" \
        <<<"$json" | head -1 | grep . || echo none
}

e2e_setup 1366x768
e2e_settings 500
# The first adapter of the list (after all adapters) is veth-a: recorded although its kind
# is transient.
sed -i 's/^Adapter=0/Adapter=1/' "$E2E_INI"

read -r rx0 tx0 <<<"$(counters)"
e2e_start_in "$NS_A"
e2e_wait_sampling "$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")"

e2e_udp_burst "$NS_B" 10.78.0.1 300 1200 # into the monitored namespace
e2e_udp_burst "$NS_A" 10.78.0.2 120 900  # out of it
read -r rx1 tx1 <<<"$(counters)"
e2e_log "veth-a counted $((rx1 - rx0)) bytes in, $((tx1 - tx0)) out"

# The history is readable while the monitor runs.
"$E2E_BIN" --history >"$E2E_DIR/running.txt" 2>&1 && status=0 || status=$?
e2e_check "--history works beside the running monitor" 0 "$status"

# One commit interval (a minute) from the start, and a little more.
sleep 62
e2e_check "the link stayed quiet" "$rx1 $tx1" "$(counters | sed 's/ $//')"
kill -KILL "$E2E_APP"
wait "$E2E_APP" 2>/dev/null || true

e2e_check "today's row holds exactly the kernel's count after SIGKILL" \
    "$((rx1 - rx0)) $((tx1 - tx0))" "$(today_row)"
e2e_check "the JSON names its format" yes \
    "$(grep -q '"format": 1' "$E2E_DIR/history.json" && echo yes || echo no)"
"$E2E_BIN" --history --days >"$E2E_DIR/table.txt" 2>&1 || true
e2e_check "the text table names the adapter" yes \
    "$(grep -q '^veth-a' "$E2E_DIR/table.txt" && echo yes || (cat "$E2E_DIR/table.txt" >&2; echo no))"

# While no monitor runs, more traffic; a restart in the same boot counts it once, and a
# normal exit commits what is pending.
e2e_udp_burst "$NS_B" 10.78.0.1 200 1000
e2e_start_in "$NS_A"
monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
e2e_wait_sampling "$monitor"
e2e_udp_burst "$NS_A" 10.78.0.2 50 700
e2e_wait_ticks "$monitor" 2
read -r rx2 tx2 <<<"$(counters)"
kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "SIGTERM ends the program normally" "0" "$E2E_STATUS"
e2e_check "the restart added exactly the counters' advance" \
    "$((rx2 - rx0)) $((tx2 - tx0))" "$(today_row)"
e2e_finish
