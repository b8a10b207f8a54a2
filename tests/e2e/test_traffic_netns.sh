#!/usr/bin/env bash
# Real traffic in a network namespace: the program runs beside one end of a veth pair whose
# other end sits in a second namespace. A known burst crosses the pair while a larger one
# goes over loopback; the totals the program saves must equal the kernel's own counts for
# the veth end, and its all-adapters history must hold the veth traffic and none of the
# loopback traffic. The history is read from the running program with gdb; where gdb is
# missing or may not attach (ptrace restricted), only that part is skipped.
source "$(dirname "$0")/lib.sh"

NS_A="brennix-a-$$"
NS_B="brennix-b-$$"

# gdb_attach_refused: prints why gdb cannot read a running process here, or nothing. The
# trial target is a sibling of the program, so it meets the same ptrace rules.
gdb_attach_refused() {
    if ! command -v gdb >/dev/null; then
        echo "gdb is not installed"
        return
    fi
    if [ "$(cat /proc/sys/kernel/yama/ptrace_scope 2>/dev/null || echo 0)" = 3 ]; then
        echo "ptrace is disabled (kernel.yama.ptrace_scope = 3)"
        return
    fi
    local pid out
    sleep 60 >/dev/null 2>&1 &
    pid=$!
    out=$(gdb -p "$pid" -batch -nx -ex 'info inferiors' 2>&1 || true)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! grep -q "process $pid" <<<"$out"; then
        echo "gdb may not attach to a process: $(grep -m1 '^ptrace:' <<<"$out" ||
            grep -m1 -i attach <<<"$out" || echo "${out##*$'\n'}")"
    fi
}
gdb_refused=$(gdb_attach_refused)

e2e_netns "$NS_A" "$NS_B"
e2e_veth_pair "$NS_A" "$NS_B" 10.77.0


counters() { e2e_veth_counters "$NS_A"; }


e2e_setup 1366x768
e2e_settings 500

read -r rx0 tx0 <<<"$(counters)"
e2e_start_in "$NS_A"
monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
e2e_wait_sampling "$monitor"

e2e_udp_burst "$NS_B" 10.77.0.1 400 1200 # into the monitored namespace over the veth pair
e2e_udp_burst "$NS_A" 10.77.0.2 150 800  # out of it
e2e_udp_burst "$NS_A" 127.0.0.1 4000 1400 # loopback, far more than the rest
e2e_wait_ticks "$monitor" 2 # everything sent has been sampled
read -r rx1 tx1 <<<"$(counters)"
e2e_log "veth-a counted $((rx1 - rx0)) bytes in, $((tx1 - tx0)) out"

# The history as the program holds it: the all-adapters entry is the one the last tick
# processed. Read it from the running process rather than adding a debug output.
history=""
if [ -z "$gdb_refused" ]; then
    cat >"$E2E_DIR/history.gdb" <<'GDB'
thread 1
frame function RunProgram
set $f = *(TForm1**)&program.Form1
set $a = $f->CurrentIfObj
printf "counter %d wrapped %d mac %s\n", $f->SpeedCounter, $f->HistoryWrapped, $a->Mac._M_dataplus._M_p
set $i = 0
while $i <= $f->SpeedCounter
  printf "sample %llu %llu\n", $a->SArr._M_impl._M_start[$i].DLSpeed, $a->SArr._M_impl._M_start[$i].ULSpeed
  set $i = $i + 1
end
GDB
    history=$(gdb -p "$E2E_APP" -batch -nx -x "$E2E_DIR/history.gdb" 2>"$E2E_DIR/gdb.log" || true)
fi
read -r rx2 tx2 <<<"$(counters)"

kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 15
e2e_check "SIGTERM ends the program normally" "0" "$E2E_STATUS"
read -r rx3 tx3 <<<"$(counters)"

stored_dl=$(sed -n 's/^TotalBytesDL=//p' "$E2E_INI" | tr -d '\r')
stored_ul=$(sed -n 's/^TotalBytesUL=//p' "$E2E_INI" | tr -d '\r')
# Bytes that reached the link after the last counter read may or may not have been
# sampled before the close: that is the tolerance, and on this quiet link it is 0.
e2e_check "stored download total equals veth-a's received bytes" yes \
    "$(e2e_within "${stored_dl:-0}" $((rx1 - rx0)) $((rx3 - rx0)))"
e2e_check "stored upload total equals veth-a's sent bytes" yes \
    "$(e2e_within "${stored_ul:-0}" $((tx1 - tx0)) $((tx3 - tx0)))"

if [ -n "$gdb_refused" ]; then
    # Outside CI a machine that forbids attaching a debugger still runs the other checks.
    [ "${CI:-}" != true ] || e2e_check "gdb may attach (required in CI)" yes "no: $gdb_refused"
    e2e_log "SKIP: the history checks, which read the running program: $gdb_refused"
else
    e2e_check "the history was read from the running program" yes \
        "$(grep -q '^counter ' <<<"$history" && echo yes || (cat "$E2E_DIR/gdb.log" >&2; echo no))"
    e2e_check "the entry last sampled is the all-adapters entry" "---" \
        "$(sed -n 's/^counter .* mac //p' <<<"$history")"
    # Each sample is a rate over the measured time between ticks of about 500 ms, so the
    # sum of the samples times half a second comes close to the bytes that crossed the link.
    # Loopback carried more than five times as much: had it been counted, the sum would be
    # far above.
    sum_dl=$(awk '/^sample / {s += $2} END {printf "%d", s / 2}' <<<"$history")
    sum_ul=$(awk '/^sample / {s += $3} END {printf "%d", s / 2}' <<<"$history")
    veth_in=$((rx2 - rx0))
    veth_out=$((tx2 - tx0))
    e2e_log "history holds about $sum_dl bytes in, $sum_ul out"
    e2e_check "all-adapters history shows the veth download and no loopback" yes \
        "$(e2e_within "$sum_dl" $((veth_in * 7 / 10)) $((veth_in * 13 / 10)))"
    e2e_check "all-adapters history shows the veth upload and no loopback" yes \
        "$(e2e_within "$sum_ul" $((veth_out * 7 / 10)) $((veth_out * 13 / 10)))"
fi
e2e_finish
