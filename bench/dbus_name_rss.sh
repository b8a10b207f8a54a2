#!/usr/bin/env bash
# What each D-Bus library adds to a small process's resident memory once it owns a name on
# the session bus: one tiny program per library, built here with the system's compiler, each
# run three times on a private bus. The figures are kB above the same program without a bus
# library, once alone and once beside GLib's main loop (the monitor's loop), where GDBus
# shares GLib.
#   bench/dbus_name_rss.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/dbus_name" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cxx=${CXX:-c++}
glib="-DWITH_GLIB $(pkg-config --cflags --libs glib-2.0)"
for variant in plain glib; do
    flags=""
    [ "$variant" = glib ] && flags="$glib"
    $cxx -O2 -o "$out/none-$variant" "$here/none.cpp" $flags
    $cxx -O2 -o "$out/sdbus-$variant" "$here/sdbus.cpp" $(pkg-config --cflags --libs libsystemd) $flags
    $cxx -O2 -o "$out/libdbus-$variant" "$here/libdbus.cpp" /usr/lib/x86_64-linux-gnu/libdbus-1.so.3 $flags
done
$cxx -O2 -o "$out/gdbus-glib" "$here/gdbus.cpp" $(pkg-config --cflags --libs gio-2.0) -DWITH_GLIB
dbus-run-session -- bash -c '
    for run in 1 2 3; do
        for p in none sdbus libdbus; do "$1/$p-plain" | sed "s/ / plain /"; done
        for p in none sdbus libdbus gdbus; do "$1/$p-glib" | sed "s/ / glib /"; done
    done' _ "$out" 2>/dev/null |
    awk '{sum[$1 " " $2] += $3; n[$1 " " $2]++}
         END {printf "%-10s %-6s %8s %8s\n", "library", "beside", "RSS kB", "added kB"
              split("plain glib", variants, " ")
              split("none sd-bus libdbus-1 GDBus", order, " ")
              for (v = 1; v <= 2; v++) {floor = sum["none " variants[v]] / n["none " variants[v]]
                  for (i = 1; i <= 4; i++) {k = order[i] " " variants[v]; if (!(k in n)) continue
                      m = sum[k] / n[k]
                      printf "%-10s %-6s %8.0f %8.0f\n", order[i], variants[v], m, m - floor}}}'
