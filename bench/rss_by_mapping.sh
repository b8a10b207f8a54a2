#!/usr/bin/env bash
# What each mapped file of a running process holds resident, and its own memory (heap,
# stacks, anonymous mappings), from /proc/PID/smaps: the cost of each library where it is.
#   bench/rss_by_mapping.sh PID [TOP]     (TOP lines, default 25)
set -euo pipefail
pid="${1:?usage: $0 PID [TOP]}"
top="${2:-25}"
awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; next }
    /^Rss:/ { rss[name] += $2; total += $2 }
    END {
        for (n in rss) printf "%8d kB  %s\n", rss[n], n
        printf "%8d kB  total\n", total > "/dev/stderr"
    }' "/proc/$pid/smaps" | sort -rn | head -n "$top"
