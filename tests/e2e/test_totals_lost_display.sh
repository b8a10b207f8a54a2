#!/usr/bin/env bash
# The byte totals survive a lost display. The program runs beside one end of a veth pair
# while traffic crosses it all the time. A minute after the start the settings file, read
# while the program runs, must already hold the totals (what a kill or a power cut would
# leave); then the X server is killed, Qt ends the program with status 1, and the file must
# hold the totals of that moment, and in no case miss more than a minute of the kernel's
# counts.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-xa-$$"
NS_B="brennix-xb-$$"
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.79.0

counters() { e2e_veth_counters "$NS_A"; }
# "DOWN UP" as the settings file holds them ("- -" for a missing key).
stored() {
    local dl ul
    dl=$(sed -n 's/^TotalBytesDL=//p' "$E2E_INI" | tr -d '\r')
    ul=$(sed -n 's/^TotalBytesUL=//p' "$E2E_INI" | tr -d '\r')
    echo "${dl:--} ${ul:--}"
}
# flow NS ADDRESS SECONDS: about 100 kB/s of datagrams from the namespace to the address.
flow() {
    ip netns exec "$1" timeout "$3" bash -c '
        payload=$(head -c 1000 /dev/zero | tr "\0" x)
        exec 3>"/dev/udp/$1/9"
        while :; do
            for ((i = 0; i < 10; i++)); do printf "%s" "$payload" >&3 2>/dev/null || true; done
            sleep 0.1
        done
    ' _ "$2" &
    E2E_PIDS+=($!)
}

e2e_setup 1366x768
xserver=${E2E_PIDS[0]} # e2e_setup starts the X server first
e2e_settings 500

read -r rx0 tx0 <<<"$(counters)"
e2e_start_in "$NS_A"
started=$(date +%s%N)
# until_second SECONDS: sleeps until that many seconds after the program's start.
until_second() { sleep "$(awk -v n="$(date +%s%N)" -v s="$started" -v t="$1" 'BEGIN {d = t - (n - s) / 1e9; printf "%.2f", (d > 0 ? d : 0)}')"; }
e2e_window "--- Brennix v1.5 --- 9. may 2017 ---" >/dev/null
flow "$NS_B" 10.79.0.1 90 # into the monitored namespace
flow "$NS_A" 10.79.0.2 90 # out of it

until_second 5
read -r rx5 tx5 <<<"$(counters)"
until_second 10
read -r rx10 tx10 <<<"$(counters)"
until_second 64
read -r rx64 tx64 <<<"$(counters)"
read -r dl64 ul64 <<<"$(stored)"
e2e_log "a minute in: stored $dl64 $ul64; veth-a counted $((rx64 - rx0)) $((tx64 - tx0))"
e2e_check "a minute in, the running program has written the download total" yes \
    "$(e2e_within "$dl64" $((rx5 - rx0)) $((rx64 - rx0)))"
e2e_check "a minute in, the running program has written the upload total" yes \
    "$(e2e_within "$ul64" $((tx5 - tx0)) $((tx64 - tx0)))"

until_second 67
read -r rx67 tx67 <<<"$(counters)"
until_second 70
read -r rx70 tx70 <<<"$(counters)"
kill -KILL "$xserver"
e2e_log "X server killed"
e2e_wait_exit "$E2E_APP" 20
e2e_check "the lost display ends the program as Qt does" 1 "$E2E_STATUS"
e2e_check "the program was told its display is gone" yes \
    "$(grep -q 'X11 connection broke' "$E2E_DIR/brennix.log" && echo yes || echo no)"
read -r rx_end tx_end <<<"$(counters)"
read -r dl ul <<<"$(stored)"
e2e_log "after the lost display: stored $dl $ul; veth-a counted $((rx70 - rx0)) $((tx70 - tx0)) at the kill"
# At most a minute missing: at least what the link had carried ten seconds in.
e2e_check "at most a minute of download is missing" yes "$(e2e_within "$dl" $((rx10 - rx0)) $((rx_end - rx0)))"
e2e_check "at most a minute of upload is missing" yes "$(e2e_within "$ul" $((tx10 - tx0)) $((tx_end - tx0)))"
# Written as the program ended: all but the last few ticks before the kill.
e2e_check "the download total is that of the moment the display was lost" yes \
    "$(e2e_within "$dl" $((rx67 - rx0)) $((rx_end - rx0)))"
e2e_check "the upload total is that of the moment the display was lost" yes \
    "$(e2e_within "$ul" $((tx67 - tx0)) $((tx_end - tx0)))"
e2e_finish
