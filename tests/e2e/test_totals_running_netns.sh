#!/usr/bin/env bash
# `brennix --totals` beside a running monitor, with real kernel counters: the monitor runs
# beside one end of a veth pair that carried traffic before it started, counts a known burst,
# and writes its totals when its options window is hidden. --totals, run in the same network
# namespace, must print lines that are what their labels say: the all-time total stored in
# the settings file (what the monitor counted) and the adapters' counters as the kernel holds
# them now (which include the traffic from before the start and what the monitor counted),
# and no line that calls the counters of now what came before monitoring.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-ta-$$"
NS_B="brennix-tb-$$"
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.75.0
# No address resolution crosses the link at a moment of its own.
e2e_veth_quiet "$NS_A" "$NS_B" 10.75.0
counters() { e2e_veth_counters "$NS_A"; }
title="--- Brennix v1.5 --- 9. may 2017 ---"

# shown_within "NUMBER UNIT" LOW HIGH: "yes" when the amount as --totals prints it (rounded
# to its last digit) can stand for a byte count between LOW and HIGH.
shown_within() {
    awk -v text="$1" -v low="$2" -v high="$3" 'BEGIN {
        n = split(text, part, " ")
        unit["B"] = 1; unit["kB"] = 1024; unit["MB"] = 1048576; unit["GB"] = 1073741824
        if (n != 2 || !(part[2] in unit) || part[1] !~ /^[0-9]+(\.[0-9]+)?$/) {
            print "no (not an amount: \"" text "\")"
            exit
        }
        decimals = index(part[1], ".") ? length(part[1]) - index(part[1], ".") : 0
        half = unit[part[2]] * 0.5 / 10 ^ decimals
        value = part[1] * unit[part[2]]
        if (value + half >= low && value - half <= high) print "yes"
        else printf "no (%s is %d..%d bytes, not within %d..%d)\n", text, value - half, value + half, low, high
    }'
}
# amount LABEL down|up: the amount that the line starting with LABEL prints for that direction.
amount() {
    local line
    line=$(grep -F -m1 "$1" "$E2E_DIR/totals.txt" || true)
    line=${line#"$1"}
    if [ "$2" = down ]; then
        sed -n 's/^ *\(.*\) down - .*/\1/p' <<<"$line"
    else
        sed -n 's/.* down - \(.*\) up$/\1/p' <<<"$line"
    fi
}

e2e_setup 1366x768
e2e_settings 250

# Traffic before the monitor starts: in the adapters' counters, not in the monitor's total.
e2e_udp_burst "$NS_B" 10.75.0.1 200 1200
e2e_udp_burst "$NS_A" 10.75.0.2 60 900
read -r rx0 tx0 <<<"$(counters)"

e2e_start_in "$NS_A"
monitor=$(e2e_window "$title")
e2e_wait_sampling "$monitor"
e2e_udp_burst "$NS_B" 10.75.0.1 300 1200 # into the monitored namespace
e2e_udp_burst "$NS_A" 10.75.0.2 120 900  # out of it
e2e_wait_ticks "$monitor" 2             # everything sent has been counted
read -r rx1 tx1 <<<"$(counters)"
e2e_log "veth-a: $rx0 in, $tx0 out before the start; the monitor saw $((rx1 - rx0)) in, $((tx1 - tx0)) out"

# Hiding the options window writes the settings file with the totals counted so far.
stored() { sed -n "s/^$1=//p" "$E2E_INI" | tr -d '\r'; }
e2e_key "$monitor" o
options=$(e2e_window "Brennix Options")
e2e_key "$options" Escape
totals_written() { [ "$(stored TotalBytesDL)" = "$((rx1 - rx0))" ] && echo yes || echo "no ($(stored TotalBytesDL))"; }
e2e_check "the settings file holds the counted download" yes "$(e2e_eventually 10 yes totals_written)"
e2e_check "and the counted upload" "$((tx1 - tx0))" "$(stored TotalBytesUL)"

read -r rx2 tx2 <<<"$(counters)"
ip netns exec "$NS_A" "$E2E_BIN" --totals --settings "$E2E_INI" >"$E2E_DIR/totals.txt" 2>&1 &&
    status=0 || status=$?
read -r rx3 tx3 <<<"$(counters)"
e2e_log "--totals printed:"
cat "$E2E_DIR/totals.txt"
e2e_check "--totals beside the running monitor succeeds" 0 "$status"
e2e_check "it names the settings file" "Settings file:       $E2E_INI" "$(head -n1 "$E2E_DIR/totals.txt")"

e2e_check "the all-time total's download is what the monitor counted" yes \
    "$(shown_within "$(amount "All-time total:" down)" $((rx1 - rx0)) $((rx1 - rx0)))"
e2e_check "the all-time total's upload is what the monitor counted" yes \
    "$(shown_within "$(amount "All-time total:" up)" $((tx1 - tx0)) $((tx1 - tx0)))"
e2e_check "the adapters' counters line has the kernel's received bytes" yes \
    "$(shown_within "$(amount "Adapters' counters:" down)" "$rx2" "$rx3")"
e2e_check "the adapters' counters line has the kernel's sent bytes" yes \
    "$(shown_within "$(amount "Adapters' counters:" up)" "$tx2" "$tx3")"
e2e_check "no line calls the counters of now what came before monitoring" 0 \
    "$(grep -ci 'before monitoring' "$E2E_DIR/totals.txt" || true)"
e2e_check "three lines" 3 "$(wc -l <"$E2E_DIR/totals.txt")"

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "SIGTERM ends the program normally" 0 "$E2E_STATUS"
e2e_finish
