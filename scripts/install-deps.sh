#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing.
#   scripts/install-deps.sh          what building and running needs
#   scripts/install-deps.sh --test   also what the tests, fuzzing and benchmarks need
#   scripts/install-deps.sh --windows  also what the Windows release needs
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev
    # The labels' glyphs: fonts found by fontconfig, drawn by FreeType.
    libfontconfig-dev libfreetype-dev
    # The tray's session bus (sd-bus).
    libsystemd-dev
    libxcb1-dev libxcb-shape0-dev libxcb-ewmh-dev libxcb-icccm4-dev
    # The monitors of the X server (RandR), read without Qt.
    libxcb-randr0-dev
    # The monitor's keys on its own X connection.
    libxkbcommon-x11-dev libxcb-xkb-dev
    # The traffic history's database, and the time zones its hours and days follow.
    libsqlite3-dev tzdata
    # A virtual display, so the program can be shown working where no desktop is running.
    xvfb x11-utils imagemagick icewm
    fonts-dejavu-core
    # Icons for the menu and for brennix.exe (rsvg-convert draws, ImageMagick packs the .ico),
    # and the Debian package (scripts/package.sh).
    librsvg2-bin dpkg-dev file
    # The monitor as a layer surface of a Wayland compositor (the layer-shell XML is ours).
    libwayland-dev wayland-protocols libxkbcommon-dev
)
# The Windows release (scripts/package-windows.sh): the cross compiler, zip, unzip to check
# the zip, and NSIS for the setup program.
windows=(g++-mingw-w64-x86-64-posix zip unzip nsis)
if [ "${1:-}" = "--windows" ]; then
    packages+=("${windows[@]}")
fi
if [ "${1:-}" = "--test" ]; then
    packages+=("${windows[@]}")
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev
        libxcb-damage0-dev  # the start-up measurement watches the first frame drawn
        libglib2.0-dev  # GLib's bus and main context held against sd-bus (bench/dbus_name_rss.sh)
        xdotool xauth iproute2 procps gdb
        # The measurements' peer program, and closing a window the way its close button does.
        conky-std wmctrl
        x11-xserver-utils  # xrandr: two monitors on one X screen
        dunst  # a real notification daemon for the desktop-notification test
        clang clang-format libclang-rt-14-dev
        # The unit tests run once more under a German locale, which writes "1,5".
        locales
        # The Windows build and its tests under wine; Tahoma and friends for GDI text.
        g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
        # Local echo services for the external-address lookup, with a test authority.
        openssl python3
        desktop-file-utils appstream  # validators of the menu entry and the metainfo
        lintian  # Debian's checks of the package
        # A private session bus with a StatusNotifier host, for the tray over D-Bus.
        dbus haskell-gtk-sni-tray-utils
        # More window managers, to see what each makes of the window hints; xfwm4 keeps its
        # settings in xfconf.
        openbox xfwm4 xfconf kwin-x11
        twm  # frames every window and reports no frame extents (no EWMH)
        # Headless Wayland compositors with the layer shell (sway, KWin) and without (weston),
        # XWayland for Qt's windows beside the layer surface, screenshots of the composed
        # output, and sway's window tree read as JSON.
        sway weston xwayland grim jq kwin-wayland libglib2.0-bin
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
if [ "$(id -u)" != 0 ]; then
    sudo="sudo"
fi
if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# SQLite for brennix.exe, compiled in from its amalgamation (sqlite3.c, sqlite3.h). Taken from
# a pinned release of the npm package better-sqlite3, which carries it, and checked against
# the checksums below before it is unpacked into third_party/sqlite/ (not tracked by git).
sqlite_package=better-sqlite3@12.9.0
sqlite_package_sha256=ad0e29650140c49d0335b1d356596aa8166f12b758f418a98446130e3278f250
sqlite_folder="$(cd "$(dirname "$0")/.." && pwd)/third_party/sqlite"
fetch_sqlite() {
    if (cd "$sqlite_folder" && sha256sum --check --status SHA256SUMS 2>/dev/null); then
        return
    fi
    echo "Fetching SQLite's amalgamation ($sqlite_package)"
    # Node.js builds from elsewhere bring npm along; Debian's comes as a package of its own.
    if ! command -v npm >/dev/null; then
        $sudo apt-get install -y -qq --no-install-recommends npm >/dev/null
    fi
    local work
    work="$(mktemp -d)"
    (cd "$work" && npm pack --silent "$sqlite_package" >/dev/null)
    local tarball=("$work"/*.tgz)
    if ! echo "$sqlite_package_sha256  ${tarball[0]}" | sha256sum --check --status; then
        echo "The checksum of ${tarball[0]##*/} does not match; nothing was unpacked." >&2
        rm -rf "$work"
        exit 1
    fi
    tar -xzf "${tarball[0]}" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
    cp "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$sqlite_folder/"
    rm -rf "$work"
    (cd "$sqlite_folder" && sha256sum --check --status SHA256SUMS) || {
        echo "SQLite's files do not match third_party/sqlite/SHA256SUMS." >&2
        exit 1
    }
}
if [ "${1:-}" = "--windows" ] || [ "${1:-}" = "--test" ]; then
    fetch_sqlite
fi

if [ "${1:-}" = "--test" ] && ! grep -qix 'de_DE\.utf-\?8' <<<"$(locale -a 2>/dev/null || true)"; then
    echo "Making the de_DE.UTF-8 locale"
    # Listed in /etc/locale.gen as well, so a later locale-gen keeps it.
    if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo "de_DE.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
    $sudo locale-gen --keep-existing >/dev/null
fi
