#!/usr/bin/env bash
# Builds brennix.exe with the windows preset (mingw-w64, statically linked) and packs the
# release: artifacts/brennix-<version>-windows-x64.zip with brennix.exe and README-windows.txt,
# and beside it brennix-<version>-windows-x64-setup.exe, a per-user installer made by NSIS
# (packaging/windows/brennix.nsi).
#   scripts/package-windows.sh                 build, check and pack
#   scripts/package-windows.sh --exe FILE      check and pack FILE as brennix.exe, no build
#   ... --out FOLDER                           write the zip there instead of artifacts/
# Fails when the .exe would need a DLL that Windows does not have itself.
# The same .exe and sources give the same zip and the same setup (times from the last commit).
set -euo pipefail
cd "$(dirname "$0")/.."

exe=""
out=artifacts
while [ $# -gt 0 ]; do
    case "$1" in
    --exe) exe="${2:?--exe needs a file}"; shift 2 ;;
    --out) out="${2:?--out needs a folder}"; shift 2 ;;
    *) echo "usage: $0 [--exe FILE] [--out FOLDER]" >&2; exit 2 ;;
    esac
done

version=$(sed -n 's/^project(brennix VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
    echo "no version in CMakeLists.txt's project()" >&2
    exit 1
fi

command -v makensis >/dev/null || scripts/install-deps.sh --windows
if [ -z "$exe" ]; then
    scripts/install-deps.sh --windows
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target brennix
    exe=build/windows/brennix.exe
fi
[ -f "$exe" ] || { echo "no such file: $exe" >&2; exit 1; }

triple=x86_64-w64-mingw32
if ! "$triple-objdump" -f "$exe" | grep -q 'file format pei-x86-64'; then
    echo "$exe is not a 64-bit Windows program" >&2
    exit 1
fi
# The DLLs every Windows 10 and 11 has; anything else (the compiler's libstdc++-6.dll,
# libgcc_s_seh-1.dll, libwinpthread-1.dll, ...) would have to be shipped beside the .exe.
system_dlls=" advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll dwmapi.dll gdi32.dll
    imm32.dll iphlpapi.dll kernel32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll shcore.dll
    shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winhttp.dll winmm.dll ws2_32.dll "
foreign=()
while read -r dll; do
    name=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
    if [[ "$name" != api-ms-win-* && "$system_dlls" != *" $name"[[:space:]]* ]]; then
        foreign+=("$dll")
    fi
done < <("$triple-objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ "${#foreign[@]}" -gt 0 ]; then
    echo "$exe needs DLLs that Windows does not have: ${foreign[*]}" >&2
    exit 1
fi

# The same .exe and sources give the same zip: times (entries, the stripped header's stamp)
# from the last commit.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
"$triple-strip" -o "$stage/brennix.exe" "$exe"
# Windows' own line ends, for Notepad of any age.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' data/windows/README-windows.txt \
    >"$stage/README-windows.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$stage/brennix.exe" "$stage/README-windows.txt"

mkdir -p "$out"
zip="$(realpath "$out")/brennix-$version-windows-x64.zip"
rm -f "$zip"
(cd "$stage" && TZ=UTC zip -q -X "$zip.part" brennix.exe README-windows.txt)
mv "$zip.part" "$zip"
echo "Package: $zip ($(stat -c %s "$stage/brennix.exe") bytes for brennix.exe)"

# The setup installs the same files and a marker that makes brennix.exe keep its settings in
# the user's profile. Its version resource needs four numbers.
sed 's/$/\r/' data/windows/installed.txt >"$stage/installed.txt"
IFS=. read -r v1 v2 v3 v4 <<<"$version"
setup="$(realpath "$out")/brennix-$version-windows-x64-setup.exe"
rm -f "$setup"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" \
    -DFILE_VERSION="${v1:-0}.${v2:-0}.${v3:-0}.${v4:-0}" -DSTAGE="$stage" -DOUTFILE="$setup.part" \
    packaging/windows/brennix.nsi >/dev/null
mv "$setup.part" "$setup"
echo "Setup: $setup"
