#!/bin/sh
# wine-on-xvfb.sh PROGRAM.exe [ARG...]: runs a Windows program in a wine session of its own on
# a private X server. Wine makes windows only on an X server, and a session's desktop process
# (explorer.exe, which also plays the taskbar) stays on the display it started with: the
# shared session of the test run has none. The session starts from a linked copy of the run's
# prefix (WINEPREFIX), so it needs no wineboot; wine replaces the registry files it saves
# rather than writing into them, so the run's prefix is left as it was. BRENNIX_WINE_DPI, when
# set, is the session's screen resolution in dots per inch.
set -eu
: "${WINEPREFIX:?the run's wine prefix}"
session=$(mktemp -d "${WINEPREFIX}-display.XXXXXX")
rmdir "$session"
cp -al "$WINEPREFIX" "$session"
# The server's own record of the prefix belongs to the run's server.
rm -f "$session/wineserver"
quiet="/dev/null"
finish() {
    WINEPREFIX="$session" wineserver -k <"$quiet" >"$quiet" 2>&1 || true
    rm -rf "$session"
}
trap finish EXIT
export WINEPREFIX="$session"
# Started apart with no inherited output: a server holding the test's output pipe keeps the
# test waiting for the server's linger time.
wineserver -p <"$quiet" >"$quiet" 2>&1
# The screen's dots per inch are set on the same display: the first program of the session
# starts its desktop process there.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh -c '
    if [ -n "${BRENNIX_WINE_DPI:-}" ]; then
        wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD \
            /d "$BRENNIX_WINE_DPI" /f </dev/null >/dev/null 2>&1
    fi
    exec wine "$@"' wine-on-xvfb "$@"
