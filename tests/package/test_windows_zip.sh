#!/usr/bin/env bash
# The release zip of the Windows build: scripts/package-windows.sh packs a given .exe (here a
# statically linked test program standing in for brennix.exe) with its text, and refuses an
# .exe that needs a DLL from the compiler.
#   test_windows_zip.sh STATIC.exe
set -euo pipefail
static_exe="${1:?usage: $0 path/to/a/statically/linked.exe}"
source "$(dirname "$0")/../support/skip.sh"
for tool in zip unzip makensis x86_64-w64-mingw32-objdump x86_64-w64-mingw32-g++-posix; do
    command -v "$tool" >/dev/null || skip_test "$tool is not installed"
done
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

version=$(sed -n 's/^project(brennix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip="$work/out/brennix-$version-windows-x64.zip"

"$root/scripts/package-windows.sh" --exe "$static_exe" --out "$work/out"
[ -f "$zip" ] || { echo "FAIL: no $zip"; exit 1; }
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listing" = "README-windows.txt brennix.exe " ] || fail "the zip holds: $listing"
unzip -q "$zip" -d "$work/unpacked"
x86_64-w64-mingw32-objdump -f "$work/unpacked/brennix.exe" | grep -q 'pei-x86-64' ||
    fail "brennix.exe in the zip is no 64-bit Windows program"
readme="$work/unpacked/README-windows.txt"
grep -q "^Brennix $version for Windows" "$readme" || fail "the text does not name version $version"
grep -qF '%APPDATA%\Brennix\brennix.ini' "$readme" || fail "the text does not say where settings live"
# What a Windows user looks for in it: the forms and what they hold, where the history lives,
# both windows, the command line and start with Windows; nothing said to be missing.
for said in 'brennix-history.sqlite' '%LOCALAPPDATA%\Programs\Brennix' 'uninstall.exe' \
    'The options window' 'The traffic history window' 'Traffic History...' \
    'brennix.exe --history' 'brennix.exe --totals' 'brennix.exe --autostart on|off' \
    'Start with Windows' '/AUTOSTART' 'CurrentVersion\Run'; do
    grep -qF "$said" "$readme" || fail "the text does not say $said"
done
if grep -qi 'not in the Windows build' "$readme"; then
    fail "the text says parts are missing: $(grep -i 'not in the Windows build' "$readme")"
fi
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "the text has lines without CR LF"

# The same .exe and sources give the same zip.
sum=$(sha256sum <"$zip")
"$root/scripts/package-windows.sh" --exe "$static_exe" --out "$work/out" >/dev/null
[ "$(sha256sum <"$zip")" = "$sum" ] || fail "a second run made a different zip"

# Linked without -static, a C++ program needs the compiler's DLLs.
printf '#include <iostream>\nint main() { std::cout << "hello\\n"; }\n' >"$work/hello.cpp"
x86_64-w64-mingw32-g++-posix -O1 "$work/hello.cpp" -o "$work/hello.exe"
rm -f "$zip"
if "$root/scripts/package-windows.sh" --exe "$work/hello.exe" --out "$work/out" 2>"$work/err"; then
    fail "an .exe needing libstdc++-6.dll was packed"
fi
grep -q 'libstdc++-6.dll' "$work/err" || fail "the refusal does not name the DLL: $(cat "$work/err")"
[ ! -e "$zip" ] || fail "a refused .exe left a zip behind"

# Not a Windows program at all.
if "$root/scripts/package-windows.sh" --exe "$root/README.md" --out "$work/out" 2>/dev/null; then
    fail "a text file was packed as brennix.exe"
fi

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
