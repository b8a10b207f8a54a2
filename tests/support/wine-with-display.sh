#!/usr/bin/env bash
# Runs a Windows program under wine on a private X server, in a wine prefix of its own: the
# shared prefix of the test run was made without a display, and wine keeps the display
# driver its desktop was started with for the whole prefix.
#   wine-with-display.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
prefix=$(mktemp -d /tmp/brennix-wine.XXXXXX)
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb-run -a bash -c 'wineboot -i >/dev/null 2>&1 && wine "$@"' _ "$@"
