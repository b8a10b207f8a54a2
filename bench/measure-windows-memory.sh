#!/usr/bin/env bash
# The memory brennix.exe holds under wine, side by side with a minimal window and timer
# (bench_minimal_window) in one wine session on a private X server: each program runs with
# a settings file beside it (no first run, so the options window stays unopened), and after
# SECONDS of sampling the resident set (what Windows calls the working set), its anonymous
# part (private memory) and its file-backed part are read from /proc.
#   bench/measure-windows-memory.sh [--seconds N] [--maps] [brennix.exe ...]
# --maps adds, per program, the mappings holding the most resident memory (where it goes);
# --with "a.dll b.dll" (repeatable) adds a row of the minimal program with those DLLs loaded.
# Without .exe arguments it measures build/windows/brennix.exe; several are measured side by
# side (an older build against a newer one, say). The minimal program is taken from
# build/windows/bench_minimal_window.exe (cmake --build --preset windows builds it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=15
maps=no
withs=()
exes=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    --maps) maps=yes; shift ;;
    --with) withs+=("${2:?--with needs DLL names}"); shift 2 ;;
    *) exes+=("$1"); shift ;;
    esac
done
[ ${#exes[@]} -gt 0 ] || exes=("$root/build/windows/brennix.exe")
minimal="$root/build/windows/bench_minimal_window.exe"
for exe in "$minimal" "${exes[@]}"; do
    [ -f "$exe" ] || { echo "no such file: $exe (cmake --build --preset windows)" >&2; exit 1; }
done
for tool in wine wineboot wineserver Xvfb; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
sleep 1
wineboot -i >/dev/null 2>&1

# memory PID: "resident anonymous file-backed" in MB.
memory() {
    awk '/^VmRSS:/ {r = $2} /^RssAnon:/ {a = $2} /^RssFile:/ {f = $2}
        END {printf "%.1f %.1f %.1f", r / 1024, a / 1024, f / 1024}' "/proc/$1/status"
}

# top_mappings PID: the resident kB of the largest mappings, grouped by file ([anon] for
# private memory without one, [heap] and the like as the kernel names them).
top_mappings() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / {name = (NF >= 6) ? $6 : "[anon]"; for (i = 7; i <= NF; i++) name = name " " $i}
        /^Rss:/ {rss[name] += $2}
        END {for (n in rss) if (rss[n] >= 256) printf "    %6d kB  %s\n", rss[n], n}' \
        "/proc/$1/smaps" | sort -rn | head -20
}

names=("minimal window + timer")
started=()
folder() { echo "$work/run$1"; }
i=0
for exe in "$minimal" "${exes[@]}"; do
    mkdir -p "$(folder $i)"
    if [ $i -gt 0 ]; then
        cp "$exe" "$(folder $i)/brennix.exe"
        # Each copy its own settings (and so its own single-instance lock), at its own place.
        printf '[Brennix]\r\nScreenX=%d\r\nScreenY=%d\r\nScreenW=320\r\nScreenH=120\r\nTransparency=0\r\n' \
            $((20 + 340 * (i % 3))) $((200 + 140 * (i / 3))) >"$(folder $i)/brennix.ini"
        names+=("$exe")
        wine "$(folder $i)/brennix.exe" >/dev/null 2>&1 &
    else
        cp "$exe" "$(folder $i)/minimal.exe"
        wine "$(folder $i)/minimal.exe" >/dev/null 2>&1 &
    fi
    started+=($!)
    pids+=($!)
    i=$((i + 1))
done
for dlls in "${withs[@]}"; do
    mkdir -p "$(folder $i)"
    cp "$minimal" "$(folder $i)/minimal.exe"
    # shellcheck disable=SC2086 # one word per DLL
    wine "$(folder $i)/minimal.exe" $dlls >/dev/null 2>&1 &
    names+=("minimal + $dlls")
    started+=($!)
    pids+=($!)
    i=$((i + 1))
done
sleep "$seconds"

printf '%-8s %-8s %-8s %s\n' "resident" "private" "files" "program (MB, after ${seconds} s)"
floor=""
for i in "${!started[@]}"; do
    pid=${started[$i]}
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "${names[$i]} ended early" >&2
        exit 1
    fi
    read -r resident anonymous files <<<"$(memory "$pid")"
    [ -n "$floor" ] || floor=$resident
    printf '%-8s %-8s %-8s %s' "$resident" "$anonymous" "$files" "${names[$i]}"
    [ "$i" = 0 ] && echo || awk -v r="$resident" -v f="$floor" 'BEGIN {printf " (%+.1f)\n", r - f}'
    [ "$maps" = no ] || top_mappings "$pid"
done
