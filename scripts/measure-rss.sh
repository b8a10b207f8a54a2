#!/usr/bin/env bash
# Resident memory of the release build over a long run: 250 ms ticks, the tray icon shown in
# icewm's tray and redrawn as the graph moves, on a virtual display. Prints the resident
# memory after start and then every INTERVAL seconds, split into the program's own memory
# (anonymous) and the mapped files (libraries and fonts, shared with every other program
# using them), and the growth from start to end.
#   scripts/measure-rss.sh [SECONDS [INTERVAL]]     (defaults 600 and 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
interval="${2:-60}"
scripts/install-deps.sh --test
source scripts/measure-common.sh
binary=$(measure_binary)
work=$(mktemp -d)
measure_copy_program "$binary" "$work"
printf '[Brennix]\nScreenX=100\nScreenY=100\nUpdateInterval=250\n' >"$work/brennix.ini"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
measure_desktop 150
measure_start_monitor "$work"
memory() { awk '/^VmRSS/ {r = $2} /^RssAnon/ {a = $2} /^RssFile/ {f = $2} /^RssShmem/ {s = $2}
                END {printf "%d %d %d %d", r, a, f, s}' "/proc/$app/status"; }
read -r rss0 anon0 file0 shm0 <<<"$(memory)"
printf '%6s %10s %10s %10s %10s\n' "s" "rss kB" "anon kB" "file kB" "shmem kB"
printf '%6d %10d %10d %10d %10d\n' 0 "$rss0" "$anon0" "$file0" "$shm0"
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
    step=$((seconds - elapsed < interval ? seconds - elapsed : interval))
    sleep "$step"
    elapsed=$((elapsed + step))
    read -r rss anon file shm <<<"$(memory)"
    printf '%6d %10d %10d %10d %10d\n' "$elapsed" "$rss" "$anon" "$file" "$shm"
done
echo "growth over $seconds s: resident $((rss - rss0)) kB, anonymous $((anon - anon0)) kB"
kill -TERM "$app"
wait "$app" || true
