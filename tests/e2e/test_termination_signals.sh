#!/usr/bin/env bash
# A kill, an interrupt or a hang-up ends the program through its saving close path: every
# key is written, and the byte totals are the file's earlier ones plus what was counted.
# Where network namespaces can be made the program runs beside one end of a veth pair and
# the totals must equal the earlier ones plus the kernel's counts of that link; elsewhere it
# runs on this machine's adapters, where only the earlier totals can be checked.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-sa-$$"
NS_B="brennix-sb-$$"
if ip netns add "$NS_A" 2>/dev/null; then
    ip netns del "$NS_A"
    e2e_netns "$NS_A" "$NS_B"
    e2e_veth_pair "$NS_A" "$NS_B" 10.80.0
    e2e_veth_quiet "$NS_A" "$NS_B" 10.80.0
    in_netns=yes
else
    e2e_log "no network namespaces here: the totals are checked against the earlier ones only"
    in_netns=no
fi
counters() {
    if [ "$in_netns" = yes ]; then
        e2e_veth_counters "$NS_A"
    else
        echo "0 0"
    fi
}
start() {
    if [ "$in_netns" = yes ]; then e2e_start_in "$NS_A"; else e2e_start; fi
}
# Totals of earlier runs beyond 32 bits, in a file that is otherwise a first run's.
earlier_dl=5000000000
earlier_ul=7
largest=9223372036854775807 # the shell's arithmetic ends there
earlier_totals() {
    printf '[Brennix]\nUpdateInterval=500\nTotalBytesDL=%s\nTotalBytesUL=%s\n' \
        "$earlier_dl" "$earlier_ul" >"$E2E_INI"
}
# check_totals WHAT RX0 TX0 RX1 TX1: the file holds the earlier totals plus at least what
# the link had counted at the reading RX1 TX1 and at most what it counts now.
check_totals() {
    local what="$1" rx0="$2" tx0="$3" rx1="$4" tx1="$5" rx2 tx2 dl ul
    read -r rx2 tx2 <<<"$(counters)"
    dl=$(sed -n 's/^TotalBytesDL=//p' "$E2E_INI" 2>/dev/null | tr -d '\r')
    ul=$(sed -n 's/^TotalBytesUL=//p' "$E2E_INI" 2>/dev/null | tr -d '\r')
    e2e_log "$what: stored totals $dl $ul; the link counted $((rx1 - rx0)) $((tx1 - tx0))"
    if [ "$in_netns" = yes ]; then
        e2e_check "$what saved the totals" "yes yes" \
            "$(e2e_within "${dl:-0}" $((earlier_dl + rx1 - rx0)) $((earlier_dl + rx2 - rx0))) $(
                e2e_within "${ul:-0}" $((earlier_ul + tx1 - tx0)) $((earlier_ul + tx2 - tx0)))"
    else
        e2e_check "$what kept the earlier totals" "yes yes" \
            "$(e2e_within "${dl:-0}" "$earlier_dl" "$largest") $(e2e_within "${ul:-0}" "$earlier_ul" "$largest")"
    fi
}

e2e_setup 1366x768
for sig in TERM INT HUP; do
    earlier_totals
    read -r rx0 tx0 <<<"$(counters)"
    start
    e2e_window "--- Brennix v1.5 --- 9. may 2017 ---" >/dev/null
    sleep 1.5 # a few ticks: the baselines are taken
    if [ "$in_netns" = yes ]; then
        e2e_udp_burst "$NS_B" 10.80.0.1 100 1200 # into the monitored namespace
        e2e_udp_burst "$NS_A" 10.80.0.2 40 700   # out of it
        sleep 1.5                                # sampled
    fi
    read -r rx1 tx1 <<<"$(counters)"
    kill -s "$sig" "$E2E_APP"
    e2e_wait_exit "$E2E_APP" 10
    e2e_check "SIG$sig ends the program normally" "0" "$E2E_STATUS"
    e2e_check "SIG$sig saved the settings" "53" "$(grep -c '=' "$E2E_INI" 2>/dev/null || echo 0)"
    e2e_check "SIG$sig saved the bounds of this screen" "ScreenX=1221 ScreenY=688 ScreenW=113 ScreenH=48" \
        "$(grep -E '^Screen[XYWH]=' "$E2E_INI" | tr '\n' ' ' | sed 's/ $//')"
    check_totals "SIG$sig" "$rx0" "$tx0" "$rx1" "$tx1"
done

# A signal the moment the window shows still takes the saving close path.
earlier_totals
read -r rx0 tx0 <<<"$(counters)"
start
e2e_window "--- Brennix v1.5 --- 9. may 2017 ---" >/dev/null
kill -s TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 10
e2e_check "SIGTERM as the window shows ends the program normally" "0" "$E2E_STATUS"
e2e_check "and saved the settings" "53" "$(grep -c '=' "$E2E_INI" 2>/dev/null || echo 0)"
check_totals "SIGTERM as the window shows" "$rx0" "$tx0" "$rx0" "$tx0"
e2e_finish
