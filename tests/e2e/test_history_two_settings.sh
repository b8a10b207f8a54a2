#!/usr/bin/env bash
# Two monitors with settings files of one stem side by side (a.ini and a.conf) each keep a
# history of their own: with known traffic across a veth pair, `brennix --history --json`
# must report exactly the kernel's count for each, not the sum of both. Then a monitor run
# by another user on a history it may not write says so once on standard error and leaves
# the file alone.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-2a-$$"
NS_B="brennix-2b-$$"
e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.79.0
e2e_veth_quiet "$NS_A" "$NS_B" 10.79.0
counters() { e2e_veth_counters "$NS_A" | sed 's/ $//'; }

# today_row SETTINGS: "DOWN UP" of today's row of veth-a in that settings file's history.
today_row() {
    local json
    json=$("$E2E_BIN" --settings "$1" --history --json --adapter veth-a 2>&1) || {
        echo "none ($json)"
        return
    }
    sed -n "s/.*{\"date\": \"$(date +%F)\", \"down\": \([0-9]*\), \"up\": \([0-9]*\)}.*/\1 \2/p" \
        <<<"$json" | head -1 | grep . || echo none
}

# start NAME SETTINGS [COMMAND...]: a monitor in the first namespace with its own log,
# NAME.log; COMMAND (setpriv …) runs it.
start() {
    local name="$1" settings="$2"
    shift 2
    ip netns exec "$NS_A" "$@" "$E2E_BIN" --settings "$settings" >"$E2E_DIR/$name.log" 2>&1 &
    E2E_PIDS+=($!)
    eval "PID_$name=$!"
}

# windows: how many monitor windows are shown.
windows() {
    xdotool search --onlyvisible --name '^--- Brennix v1\.5 --- 9\. may 2017 ---$' 2>/dev/null |
        wc -l
}
wait_windows() {
    local i
    for i in $(seq 1 150); do
        [ "$(windows)" -ge "$1" ] && return 0
        sleep 0.1
    done
    e2e_log "only $(windows) of $1 windows appeared"
}

e2e_setup 1366x768
SETTINGS="$E2E_DIR/settings"
mkdir -p "$SETTINGS"
# The first adapter of the list (after all adapters) is veth-a.
printf '[Brennix]\nScreenX=100\nScreenY=100\nScreenW=160\nScreenH=67\nUpdateInterval=500\nAdapter=1\n' \
    | tee "$SETTINGS/a.ini" >"$SETTINGS/a.conf"

read -r rx0 tx0 <<<"$(counters)"
start ini "$SETTINGS/a.ini"
wait_windows 1
start conf "$SETTINGS/a.conf"
wait_windows 2
sleep 1.5 # the first ticks take the baselines

e2e_udp_burst "$NS_B" 10.79.0.1 300 1200
e2e_udp_burst "$NS_A" 10.79.0.2 120 900
read -r rx1 tx1 <<<"$(counters)"
e2e_log "veth-a counted $((rx1 - rx0)) bytes in, $((tx1 - tx0)) out"

e2e_udp_burst "$NS_B" 10.79.0.1 50 1000
sleep 1.5
read -r rx2 tx2 <<<"$(counters)"
kill -TERM "$PID_ini" "$PID_conf"
e2e_wait_exit "$PID_ini" 15
e2e_check "the a.ini monitor ends normally" 0 "$E2E_STATUS"
e2e_wait_exit "$PID_conf" 15
e2e_check "the a.conf monitor ends normally" 0 "$E2E_STATUS"

e2e_check "the histories are two files" "a-history.sqlite a.conf.history.sqlite" \
    "$(cd "$SETTINGS" && ls -- *.sqlite | tr '\n' ' ' | sed 's/ $//')"
e2e_check "a.ini's history holds exactly the kernel's count" \
    "$((rx2 - rx0)) $((tx2 - tx0))" "$(today_row "$SETTINGS/a.ini")"
e2e_check "a.conf's history holds exactly the kernel's count" \
    "$((rx2 - rx0)) $((tx2 - tx0))" "$(today_row "$SETTINGS/a.conf")"

# Another user's monitor beside a history it may not write (root's, mode 0644).
SHARED="$E2E_DIR/shared"
mkdir -p "$SHARED"
chmod 755 "$E2E_DIR"
chmod 1777 "$SHARED"
cp "$SETTINGS/a.ini" "$SHARED/b.ini"
chown nobody "$SHARED/b.ini"
cp "$SETTINGS/a-history.sqlite" "$SHARED/b-history.sqlite"
chmod 644 "$SHARED/b-history.sqlite"
before=$(md5sum <"$SHARED/b-history.sqlite")
start other "$SHARED/b.ini" setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$SHARED"
wait_windows 1
e2e_udp_burst "$NS_B" 10.79.0.1 50 1000
sleep 1.5
kill -TERM "$PID_other"
e2e_wait_exit "$PID_other" 15
e2e_check "the other user's monitor ends normally" 0 "$E2E_STATUS"
e2e_check "it says once that it keeps no history, and why" 1 \
    "$(grep -c "^brennix: no traffic history is kept: $SHARED/b-history.sqlite cannot be written\$" "$E2E_DIR/other.log")"
e2e_check "it left the history alone" "$before" "$(md5sum <"$SHARED/b-history.sqlite")"

if [ "$E2E_FAILED" != 0 ]; then
    for log in ini conf other; do
        e2e_log "log of the $log monitor:"
        cat "$E2E_DIR/$log.log" || true
    done
fi
e2e_finish
