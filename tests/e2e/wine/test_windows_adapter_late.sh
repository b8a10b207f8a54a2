#!/usr/bin/env bash
# brennix.exe under wine counts an adapter that comes up after its start without anyone
# touching it: wine's namespace has only loopback when the monitor starts; four seconds later
# a veth end with an address and the default route comes up and known traffic crosses it.
# The totals saved at Alt+X and the history that --history --json prints must equal the
# kernel's count for the veth end.
#   test_windows_adapter_late.sh path/to/brennix.exe
source "$(dirname "$0")/lib.sh"
e2e_need wine wineboot wineserver
e2e_setup 1024x768 icewm
NS_A="brennix-wla-$$"
NS_B="brennix-wlb-$$"
e2e_netns "$NS_A" "$NS_B"
export WINEPREFIX="$E2E_DIR/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wine_cleanup; e2e_netns_cleanup' EXIT
ip netns exec "$NS_A" wineboot -i >/dev/null 2>&1
e2e_log "wine prefix made"
EXE="$E2E_DIR/brennix.exe"
cp "$E2E_BIN" "$EXE"
TITLE='--- Brennix v1.5 --- 9. may 2017 ---'
TRACE="$E2E_DIR/trace.txt"
counters() { e2e_veth_counters "$NS_A"; }

exe_settings "ScreenX=120
ScreenY=90
ScreenW=320
ScreenH=120
UpdateInterval=500
Adapter=0"
exe_start
id=$(e2e_window "$TITLE")
e2e_wait_sampling "$id"
sleep 4

e2e_veth_pair "$NS_A" "$NS_B" 10.85.0
ip -n "$NS_A" route add default via 10.85.0.2
e2e_veth_quiet "$NS_A" "$NS_B" 10.85.0
e2e_log "veth-a is up, 4 s after the start"
grown() { [ "$(exe_traced GrowCatalogue)" -ge 1 ] && echo yes || echo no; }
e2e_check "a tick listed the new adapter" yes "$(e2e_eventually 10 yes grown)"

read -r rx0 tx0 <<<"$(counters)"
e2e_udp_burst "$NS_B" 10.85.0.1 2000 1200
e2e_udp_burst "$NS_A" 10.85.0.2 300 800
e2e_wait_ticks "$id" 2
read -r rx1 tx1 <<<"$(counters)"
e2e_log "veth-a counted $rx1 bytes in, $tx1 out since it was made"

xdotool mousemove 5 5
exe_key "$id" alt+x instant
e2e_wait_exit "$E2E_APP" 15
e2e_check "Alt+X ends the program" 0 "$E2E_STATUS"
read -r rx3 tx3 <<<"$(counters)"

stored_dl=$(sed -n 's/^TotalBytesDL=//p' "$E2E_INI" | tr -d '\r')
stored_ul=$(sed -n 's/^TotalBytesUL=//p' "$E2E_INI" | tr -d '\r')
e2e_log "stored $stored_dl down, $stored_ul up"
e2e_check "stored download total is veth-a's received bytes" yes \
    "$(e2e_within "${stored_dl:-0}" $((rx1 - rx0)) "$rx3")"
e2e_check "stored upload total is veth-a's sent bytes" yes \
    "$(e2e_within "${stored_ul:-0}" $((tx1 - tx0)) "$tx3")"

json=$(ip netns exec "$NS_A" timeout 60 wine "$EXE" --history --json --adapter veth-a \
    2>"$E2E_DIR/err.txt" </dev/null || true)
row=$(sed -n "s/.*{\"date\": \"$(date +%F)\", \"down\": \([0-9]*\), \"up\": \([0-9]*\)}.*/\1 \2/p" \
    <<<"$json" | head -1)
e2e_log "history today: ${row:-none}"
e2e_check "the history's veth-a is what the graph counted" "$stored_dl $stored_ul" "${row:-none}"
e2e_finish
