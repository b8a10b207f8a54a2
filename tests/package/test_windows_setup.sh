#!/usr/bin/env bash
# The Windows setup program under wine: scripts/package-windows.sh makes it from brennix.exe;
# a silent install for the current user puts the program, its uninstaller and a Start menu
# entry in place and registers the uninstaller in HKCU; the installed program keeps its
# settings and its history in %APPDATA%\Brennix from its first run on; "Start with Windows" is
# off on a silent install unless asked for (/AUTOSTART), kept by an update, and names the copy
# as its own --autostart does; a silent uninstall removes program, entry, registration and
# that Run value and leaves the settings.
#   test_windows_setup.sh path/to/brennix.exe
set -euo pipefail
exe="${1:?usage: $0 path/to/brennix.exe}"
source "$(dirname "$0")/../support/skip.sh"
for tool in makensis wine wineserver xvfb-run zip x86_64-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || skip_test "$tool is not installed"
done
: "${WINEPREFIX:?the wine prefix of the test run}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
quiet=/dev/null
finish() {
    WINEPREFIX="$work/prefix" wineserver -k <"$quiet" >"$quiet" 2>&1 || true
    rm -rf "$work"
}
trap finish EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

version=$(sed -n 's/^project(brennix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
"$root/scripts/package-windows.sh" --exe "$exe" --out "$work/out" >/dev/null
setup="$work/out/brennix-$version-windows-x64-setup.exe"
[ -f "$setup" ] || { echo "FAIL: no $setup"; exit 1; }

# The install changes the prefix: a copy of its own, with a server of its own (started with no
# inherited output, which would keep the test waiting for the server's linger time).
cp -a "$WINEPREFIX" "$work/prefix"
rm -f "$work/prefix/wineserver"
export WINEPREFIX="$work/prefix"
wineserver -p <"$quiet" >"$quiet" 2>&1
win() { wine "$@" 2>"$quiet" | tr -d '\r'; }
# unix_path WINDOWS_PATH
unix_path() { win winepath -u "$1"; }

appdata=$(win cmd /c 'echo %APPDATA%')
localappdata=$(win cmd /c 'echo %LOCALAPPDATA%')
folder=$(unix_path "$localappdata\\Programs\\Brennix")
profile=$(unix_path "$appdata\\Brennix")
menu=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Brennix.lnk")
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brennix'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# run_value: what the user's Run value "Brennix" holds, or nothing.
run_value() { win reg query "$run_key" /v Brennix 2>"$quiet" | sed -n 's/^ *Brennix *REG_SZ *//p'; }

wine "$setup" /S <"$quiet" >"$quiet" 2>&1 || fail "the setup ended with $?"
for file in brennix.exe uninstall.exe installed.txt README-windows.txt; do
    [ -f "$folder/$file" ] || fail "no $file in $folder"
done
cmp -s "$folder/brennix.exe" "$exe" || x86_64-w64-mingw32-objdump -f "$folder/brennix.exe" |
    grep -q pei-x86-64 || fail "the installed brennix.exe is no Windows program"
[ -f "$menu" ] || fail "no Start menu entry at $menu"
registered=$(win reg query "$key" 2>&1 || true)
grep -q 'DisplayName.*Brennix' <<<"$registered" || fail "no uninstall entry in HKCU: $registered"
grep -qF "UninstallString" <<<"$registered" || fail "the entry names no uninstaller: $registered"
grep -qiF "$localappdata\\Programs\\Brennix" <<<"$registered" ||
    fail "the entry does not name the folder: $registered"
[ -z "$(run_value)" ] || fail "a silent install starts Brennix with Windows: $(run_value)"

# The installed program, started once and asked to close, writes its settings in the profile
# and none beside itself. Its first run finds no folder of its own in the profile, and keeps
# its history there from the start all the same, saying nothing about it.
rm -rf "$profile"
# A session's desktop stays on the display it started with, and the setup's session had
# none: the program gets a session of its own, on the X server it is started on.
wineserver -k <"$quiet" >"$quiet" 2>&1 || true
for _ in $(seq 50); do wineserver -p <"$quiet" >"$quiet" 2>&1 && break; sleep 0.1; done
# Its trace says when it has read its settings and made its window.
trace="$work/trace.txt"
BRENNIX_TRACE="Z:${trace//\//\\}" xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    wine "$folder/brennix.exe" <"$quiet" >"$work/brennix.log" 2>&1 &
program=$!
for _ in $(seq 150); do
    grep -q SetFormStyle "$trace" 2>"$quiet" && break
    sleep 0.2
done
grep -q SetFormStyle "$trace" 2>"$quiet" || fail "the installed brennix.exe did not start"
for _ in $(seq 100); do
    [ -s "$profile/brennix-history.sqlite" ] && break
    sleep 0.2
done
[ -s "$profile/brennix-history.sqlite" ] ||
    fail "the first run keeps no history in $profile: $(ls -A "$profile" 2>&1)"
if grep -F "no traffic history is kept" "$trace"; then
    fail "the first run said something about its history"
fi
# Asked as Windows asks a program to close: WM_CLOSE to its windows, again while the first
# may have come before the message loop ran.
for _ in $(seq 10); do
    win taskkill /im brennix.exe >"$quiet" 2>&1 || true
    for _ in $(seq 10); do
        kill -0 "$program" 2>"$quiet" || break 2
        sleep 0.2
    done
done
if kill -0 "$program" 2>"$quiet"; then
    fail "brennix.exe did not end when asked to close"
    win taskkill /f /im brennix.exe >"$quiet" || true
fi
wait "$program" 2>"$quiet" || true
[ -f "$profile/brennix.ini" ] || fail "no settings in $profile: $(ls -A "$profile" 2>&1)"
[ ! -e "$folder/brennix.ini" ] || fail "the installed program wrote its settings beside itself"

# "Start with Windows", asked for on a silent install: the Run value names the installed copy,
# quoted, as the copy's own --autostart writes it; an update without the switch keeps it.
installed_exe="$localappdata\\Programs\\Brennix\\brennix.exe"
wine "$setup" /S /AUTOSTART <"$quiet" >"$quiet" 2>&1 || fail "the setup with /AUTOSTART ended with $?"
[ "$(run_value)" = "\"$installed_exe\"" ] || fail "/AUTOSTART wrote the Run value: $(run_value)"
wine "$setup" /S <"$quiet" >"$quiet" 2>&1 || fail "the update ended with $?"
[ "$(run_value)" = "\"$installed_exe\"" ] || fail "an update switched it off: $(run_value)"
wine "$folder/brennix.exe" --autostart off <"$quiet" >"$quiet" 2>&1 || fail "--autostart off: $?"
[ -z "$(run_value)" ] || fail "--autostart off left the Run value: $(run_value)"
wine "$folder/brennix.exe" --autostart on <"$quiet" >"$quiet" 2>&1 || fail "--autostart on: $?"
[ "$(run_value)" = "\"$installed_exe\"" ] || fail "--autostart on wrote: $(run_value)"

# NSIS's uninstaller copies itself to a temporary folder, starts the copy and returns at once;
# _?= makes it run in place and wait, which a test needs.
installed_windows_folder="$localappdata\\Programs\\Brennix"
wine "$folder/uninstall.exe" /S "_?=$installed_windows_folder" <"$quiet" >"$quiet" 2>&1 ||
    fail "the uninstaller ended with $?"
# Run in place, it cannot delete itself: that is the one file left.
rm -f "$folder/uninstall.exe"
rmdir "$folder" 2>"$quiet" || true
for file in brennix.exe installed.txt README-windows.txt; do
    [ ! -e "$folder/$file" ] || fail "the uninstaller left $file"
done
[ ! -e "$menu" ] || fail "the uninstaller left the Start menu entry"
if win reg query "$key" >"$quiet" 2>&1; then
    fail "the uninstaller left its registration"
fi
[ -z "$(run_value)" ] || fail "the uninstaller left the Run value: $(run_value)"
[ -f "$profile/brennix.ini" ] || fail "the uninstaller removed the settings"

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
