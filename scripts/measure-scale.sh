#!/usr/bin/env bash
# Measures Brennix on hosts with many network interfaces. For each count it makes a network
# namespace holding that many interfaces (veth pairs, as on a container host), each up with
# an IPv4 address, and there
#   - runs the sampling benchmark: one bare read of the interface table against one whole
#     sampling tick (medians of the repetitions) and checks the catalogue's descriptions;
#   - runs the release build on a virtual display for a while at the default interval and
#     reports its resident memory after start and at the end, and its processor time a tick.
# Needs root (network namespaces). BENCH= and BRENNIX= measure those binaries instead of
# building them.
#   scripts/measure-scale.sh [SECONDS [COUNTS...]]     (defaults 30 and 4 100 500)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
counts=("$@")
[ "${#counts[@]}" -gt 0 ] || counts=(4 100 500)
if [ "$(id -u)" != 0 ]; then
    echo "measure-scale.sh makes network namespaces and needs root" >&2
    exit 1
fi
scripts/install-deps.sh --test
bench="${BENCH:-}"
if [ -z "$bench" ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target bench_sampling >/dev/null
    bench="$PWD/build/bench/bench/bench_sampling"
fi
source scripts/measure-common.sh
binary=$(measure_binary)
work=$(mktemp -d)
measure_copy_program "$binary" "$work"
namespace="brennix-scale-$$"
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    ip netns del "$namespace" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

measure_desktop 140

printf '%-10s %12s %12s %7s %8s %12s %12s %12s\n' interfaces "read µs" "tick µs" ratio unique \
    "rss start kB" "rss end kB" "cpu µs/tick"
for count in "${counts[@]}"; do
    ip netns del "$namespace" 2>/dev/null || true
    ip netns add "$namespace"
    {
        echo "link set lo up"
        for i in $(seq 1 $((count / 2))); do
            echo "link add va$i type veth peer name vb$i"
            echo "address add 10.$((i / 250 + 100)).$((i % 250)).1/32 dev va$i"
            echo "address add 10.$((i / 250 + 150)).$((i % 250)).1/32 dev vb$i"
            echo "link set va$i up"
            echo "link set vb$i up"
        done
    } | ip -n "$namespace" -batch -
    json=$(ip netns exec "$namespace" "$bench" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
    read -r read_us tick_us unique < <(python3 -c '
import json, sys
runs = json.loads(sys.stdin.read())["benchmarks"]
med = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
t = lambda name: med[name]["cpu_time"] * scale[med[name]["time_unit"]]
print("%.1f %.1f %d" % (t("TableRead"), t("SamplingTick"), med["SamplingTick"]["unique_descriptions"]))
' <<<"$json")
    # The program itself, in the namespace; the display is reached through its socket file.
    printf '[Brennix]\nScreenX=100\nScreenY=100\n' >"$work/brennix.ini"
    ip netns exec "$namespace" env DISPLAY="$DISPLAY" "$work/brennix" >/dev/null 2>&1 &
    app=$!
    sleep 5
    rss0=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
    cpu0=$(measure_cpu_ns "$app")
    sleep "$seconds"
    cpu1=$(measure_cpu_ns "$app")
    rss1=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
    kill -TERM "$app"
    wait "$app" || true
    awk -v c="$count" -v r="$read_us" -v t="$tick_us" -v u="$unique" -v r0="$rss0" -v r1="$rss1" \
        -v cpu=$((cpu1 - cpu0)) -v s="$seconds" 'BEGIN {
            printf "%-10d %12.1f %12.1f %7.2f %8s %12d %12d %12.0f\n", c, r, t, t / r,
                   u ? "yes" : "NO", r0, r1, cpu / 1e3 / s
        }'
done
