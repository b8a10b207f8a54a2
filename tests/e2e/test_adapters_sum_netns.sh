#!/usr/bin/env bash
# "All Network-Adapters" counts each byte that enters or leaves the machine once, with real
# kernel counters. Each set-up is a "host" namespace whose outward link (a veth whose peer
# is "the internet", another namespace) carries the default route, with the monitor in it:
#   docker: a bridge with an address, a veth port to a "container" namespace, forwarding;
#           the container downloads and uploads through the host;
#   bridge: the outward link is a port of br0, which holds the address and the route;
#   tap:    a tap with an address, a "guest" behind it sending through the host.
# The totals the monitor saves at SIGTERM and its history (`--history --json`) must equal the
# outward link's own counters: neither the container's bytes counted again on the bridge,
# nor the bridge's sent bytes counted as upload.
source "$(dirname "$0")/lib.sh"

TAP_FRAMES="$(dirname "$0")/tools/tap_frames.py"
NET="brennix-net-$$"
HOST="brennix-host-$$"
GUEST="brennix-guest-$$"

# link NS_A A NS_B B ADDR_A ADDR_B: a veth pair A (in NS_A) - B (in NS_B), up, with fixed
# neighbour entries so that no address resolution crosses it at a moment of its own. An
# empty address leaves that end without one.
link() {
    ip -n "$1" link add "$2" type veth peer name "$4" netns "$3"
    [ -z "$5" ] || ip -n "$1" addr add "$5/24" dev "$2"
    [ -z "$6" ] || ip -n "$3" addr add "$6/24" dev "$4"
    ip -n "$1" link set "$2" up
    ip -n "$3" link set "$4" up
}
# neighbour NS DEV IP MAC: a fixed neighbour entry.
neighbour() { ip -n "$1" neigh replace "$3" dev "$2" nud permanent lladdr "$4"; }
mac() { ip netns exec "$1" cat "/sys/class/net/$2/address"; }
out_counters() {
    ip netns exec "$HOST" cat /sys/class/net/out/statistics/rx_bytes \
        /sys/class/net/out/statistics/tx_bytes | tr '\n' ' '
}
wait_up() {
    local i
    for i in $(seq 1 50); do
        ip -n "$1" link show "$2" | grep -q 'state UP' && return 0
        sleep 0.1
    done
    e2e_log "FAIL: $2 in $1 did not come up"
    E2E_FAILED=1
}

# today_row KEY: "DOWN UP" of today's row of that adapter in --history --json, or "none".
today_row() {
    local json
    json=$("$E2E_BIN" --history --json --adapter "$1" 2>"$E2E_DIR/history.err") || {
        echo "none"
        return
    }
    sed -n "s/.*{\"date\": \"$(date +%F)\", \"down\": \([0-9]*\), \"up\": \([0-9]*\)}.*/\1 \2/p" \
        <<<"$json" | head -1 | grep . || echo none
}
# recorded: the keys of the adapters the history holds, space-separated.
recorded() {
    "$E2E_BIN" --history --json 2>/dev/null | sed -n 's/.*{"key": "\([^"]*\)".*/\1/p' | tr '\n' ' '
}

fresh_namespaces() {
    local ns
    for ns in "$NET" "$HOST" "$GUEST"; do
        ip netns del "$ns" 2>/dev/null || true
    done
    E2E_NETNS=()
    e2e_netns "$NET" "$HOST" "$GUEST"
    ip netns exec "$HOST" sysctl -qw net.ipv4.ip_forward=1
}

# measure NAME TRAFFIC...: runs the monitor in the host namespace on a fresh settings file
# and history, runs the traffic command, stops the monitor with SIGTERM, and checks the
# stored totals against the outward link's counters, within SLACK percent (0 unless set).
measure() {
    local name="$1"
    shift
    rm -f "$E2E_DIR"/brennix-history.sqlite*
    e2e_settings 500
    local rx0 tx0 rx1 tx1 rx3 tx3
    read -r rx0 tx0 <<<"$(out_counters)"
    e2e_start_in "$HOST"
    local monitor
    monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
    e2e_wait_sampling "$monitor"
    "$@"
    e2e_wait_ticks "$monitor" 2
    read -r rx1 tx1 <<<"$(out_counters)"
    kill -TERM "$E2E_APP"
    e2e_wait_exit "$E2E_APP" 15
    e2e_check "$name: SIGTERM ends the program normally" "0" "$E2E_STATUS"
    read -r rx3 tx3 <<<"$(out_counters)"
    local dl ul
    dl=$(sed -n 's/^TotalBytesDL=//p' "$E2E_INI" | tr -d '\r')
    ul=$(sed -n 's/^TotalBytesUL=//p' "$E2E_INI" | tr -d '\r')
    e2e_log "$name: the outward link received $((rx1 - rx0)) and sent $((tx1 - tx0)); stored $dl down, $ul up"
    e2e_check "$name: stored download is the outward link's received bytes" yes \
        "$(e2e_within "${dl:-0}" $(((rx1 - rx0) * (100 - ${SLACK:-0}) / 100)) \
            $(((rx3 - rx0) * (100 + ${SLACK:-0}) / 100)))"
    e2e_check "$name: stored upload is the outward link's sent bytes" yes \
        "$(e2e_within "${ul:-0}" $(((tx1 - tx0) * (100 - ${SLACK:-0}) / 100)) \
            $(((tx3 - tx0) * (100 + ${SLACK:-0}) / 100)))"
    SUM_DL=${dl:-0}
    SUM_UL=${ul:-0}
}

e2e_setup 1366x768

# --- docker: br0 10.81.0.1 with a veth port to the container 10.81.0.2; out 10.80.0.1 ---
fresh_namespaces
link "$HOST" out "$NET" net 10.80.0.1 10.80.0.2
ip -n "$HOST" link add br0 type bridge
ip -n "$HOST" addr add 10.81.0.1/24 dev br0
ip -n "$HOST" link set br0 up
link "$HOST" port "$GUEST" eth0 "" 10.81.0.2
ip -n "$HOST" link set port master br0
ip -n "$HOST" route add default via 10.80.0.2
ip -n "$GUEST" route add default via 10.81.0.1
ip -n "$NET" route add 10.81.0.0/24 via 10.80.0.1
neighbour "$HOST" out 10.80.0.2 "$(mac "$NET" net)"
neighbour "$NET" net 10.80.0.1 "$(mac "$HOST" out)"
neighbour "$HOST" br0 10.81.0.2 "$(mac "$GUEST" eth0)"
neighbour "$GUEST" eth0 10.81.0.1 "$(mac "$HOST" br0)"
wait_up "$HOST" br0
docker_traffic() {
    e2e_udp_burst "$NET" 10.81.0.2 3000 1200 # the container downloads
    e2e_udp_burst "$GUEST" 10.80.0.2 200 700 # and uploads a little
}
measure docker docker_traffic
e2e_check "docker: the upload is not the container's download again" yes \
    "$(e2e_within "$SUM_UL" 0 $((SUM_DL / 4)))"
e2e_check "docker: the history holds the outward link alone" "out " "$(recorded)"
e2e_check "docker: the history's outward link is what the graph counted" "$SUM_DL $SUM_UL" \
    "$(today_row out)"

# --- bridge: the outward link is a port of br0, which holds 10.82.0.1 and the route ------
fresh_namespaces
link "$HOST" out "$NET" net "" 10.82.0.2
ip -n "$HOST" link add br0 type bridge
ip -n "$HOST" link set out master br0
ip -n "$HOST" addr add 10.82.0.1/24 dev br0
ip -n "$HOST" link set br0 up
ip -n "$HOST" route add default via 10.82.0.2
neighbour "$HOST" br0 10.82.0.2 "$(mac "$NET" net)"
neighbour "$NET" net 10.82.0.1 "$(mac "$HOST" br0)"
wait_up "$HOST" br0
bridge_traffic() {
    e2e_udp_burst "$NET" 10.82.0.1 3000 1200 # the host downloads
    e2e_udp_burst "$HOST" 10.82.0.2 300 900 # and uploads
}
# A bridge counts what it hands the host without the 14-byte Ethernet header that its port
# counted (1.2 % of these frames), and the port sends a few frames of its own.
SLACK=2 measure bridge bridge_traffic
e2e_check "bridge: the history holds br0 alone, not its port again" "br0 " "$(recorded)"
e2e_check "bridge: the history's br0 is what the graph counted" "$SUM_DL $SUM_UL" \
    "$(today_row br0)"

# --- tap: tap0 10.84.0.1 with a guest 10.84.0.2 behind it; out 10.83.0.1 -----------------
fresh_namespaces
link "$HOST" out "$NET" net 10.83.0.1 10.83.0.2
ip -n "$HOST" route add default via 10.83.0.2
ip -n "$NET" route add 10.84.0.0/24 via 10.83.0.1
neighbour "$HOST" out 10.83.0.2 "$(mac "$NET" net)"
neighbour "$NET" net 10.83.0.1 "$(mac "$HOST" out)"
ip -n "$HOST" tuntap add dev tap0 mode tap
ip -n "$HOST" addr add 10.84.0.1/24 dev tap0
coproc TAP { exec ip netns exec "$HOST" python3 "$TAP_FRAMES" tap0 10.84.0.2 10.83.0.2 2500 1200 2>&1; }
guest=$TAP_PID
E2E_PIDS+=("$guest")
read -r -t 10 ready <&"${TAP[0]}" || ready=""
e2e_check "tap: the guest holds tap0 open" ready "$ready"
ip -n "$HOST" link set tap0 up
neighbour "$HOST" tap0 10.84.0.2 02:00:00:00:aa:02
wait_up "$HOST" tap0
tap_traffic() {
    kill -USR1 "$guest"
    local sent=""
    read -r -t 20 sent <&"${TAP[0]}" || true
    [ "$sent" = sent ] || e2e_log "FAIL: the guest did not send"
}
measure tap tap_traffic
tap_rx=$(ip netns exec "$HOST" cat /sys/class/net/tap0/statistics/rx_bytes)
e2e_log "tap: tap0 received $tap_rx from the guest"
e2e_check "tap: the guest's frames left by the outward link" yes \
    "$(e2e_within "$SUM_UL" $((2500 * 1200)) $((2500 * 1300)))"
e2e_check "tap: the guest's upload is not counted as download on tap0" yes \
    "$(e2e_within "$SUM_DL" 0 $((tap_rx / 4)))"
e2e_check "tap: the history holds the outward link alone" "out " "$(recorded)"
e2e_check "tap: the history's outward link is what the graph counted" "$SUM_DL $SUM_UL" \
    "$(today_row out)"
kill "$guest" 2>/dev/null || true
e2e_finish
