#!/usr/bin/env bash
# Installs the Debian package on this machine the way a user does (apt-get install ./x.deb),
# checks that the program, its menu entry, icons, manual page, metainfo, copyright file and
# changelog are in place and that lintian finds nothing,
# starts the installed program on a virtual display with a window manager as a user with a
# fresh home folder would (here: root, whose /usr/bin is writable), closes it, purges the
# package and checks that nothing of it is left but the user's settings file.
#   tests/package/test_installed_package.sh path/to/brennix_VERSION_ARCH.deb
# Screenshots (icon sizes, the window manager's menu and taskbar) go to BRENNIX_ARTIFACTS.
set -euo pipefail
deb=$(realpath "${1:?usage: $0 path/to/brennix_VERSION_ARCH.deb}")
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installs a package, so it runs as root"
    exit 77
fi
if dpkg-query -W -f='${Status}' brennix 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: a brennix package is installed already; it is left alone"
    exit 77
fi
source "$(dirname "$0")/../e2e/lib.sh" "$deb"
e2e_need apt-get dpkg icewm-menu-fdo convert lintian
installed=0
package_cleanup() {
    if [ "$installed" = 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq brennix >/dev/null 2>&1 || true
    fi
    e2e_cleanup
}
trap package_cleanup EXIT
exists() { [ -e "$1" ] && echo yes || echo no; }

# Debian's own checks of the package, the pedantic ones too: none may find anything. A tag the
# package has good reason for is overridden in the package, with the reason beside it.
lintian --pedantic --display-info --display-experimental --info "$deb" >"$E2E_DIR/lintian.log" 2>&1 || true
sed 's/^/lintian: /' "$E2E_DIR/lintian.log"
e2e_check "lintian finds nothing" "" "$(grep -E '^[EWIPX]: ' "$E2E_DIR/lintian.log" || true)"

e2e_log "installing $deb"
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$E2E_DIR/apt.log" 2>&1; then
    cat "$E2E_DIR/apt.log"
    exit 1
fi
installed=1
packaged=$(dpkg -L brennix)

for file in /usr/bin/brennix "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/brennix/brennix-qt.so" \
    /usr/share/applications/brennix.desktop \
    /usr/share/icons/hicolor/scalable/apps/brennix.svg \
    /usr/share/icons/hicolor/16x16/apps/brennix.png /usr/share/icons/hicolor/32x32/apps/brennix.png \
    /usr/share/icons/hicolor/48x48/apps/brennix.png /usr/share/man/man1/brennix.1.gz \
    /usr/share/doc/brennix/copyright /usr/share/doc/brennix/changelog.gz; do
    e2e_check "installed: $file" yes "$(exists "$file")"
done
e2e_check "metainfo names the menu entry" 1 \
    "$(grep -l '<launchable type="desktop-id">brennix.desktop</launchable>' /usr/share/metainfo/*.metainfo.xml | wc -l)"
e2e_check "brennix on the PATH tells its version" "brennix 1.5" "$(brennix --version | head -n1)"
# Where the installed program keeps its settings: --totals names the file it reads.
e2e_check "as root: in the configuration folder, not beside the program" \
    "Settings file:       /root-test/.config/brennix/brennix.ini" \
    "$(env -u XDG_CONFIG_HOME HOME=/root-test brennix --totals | head -n1)"
e2e_check "as root with XDG_CONFIG_HOME" "Settings file:       /cfg-test/brennix/brennix.ini" \
    "$(XDG_CONFIG_HOME=/cfg-test HOME=/root-test brennix --totals | head -n1)"
e2e_check "as another user" "Settings file:       /user-test/.config/brennix/brennix.ini" \
    "$(setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CONFIG_HOME HOME=/user-test \
        brennix --totals | head -n1)"
# icewm builds its menu from the installed entries: name, icon name, command.
e2e_check "the window manager's menu lists it with its icon" 'prog "Brennix" brennix brennix' \
    "$(icewm-menu-fdo 2>/dev/null | grep -o 'prog "Brennix" [^ ]* brennix' | head -n1)"

# The icon at the sizes menus and panels use, actual size and magnified.
mkdir -p "$E2E_ARTIFACTS"
for size in 16 32 48; do
    convert "/usr/share/icons/hicolor/${size}x${size}/apps/brennix.png" -background '#d0d0d0' \
        -gravity center -extent 48x48 "$E2E_DIR/real$size.png"
    convert "/usr/share/icons/hicolor/${size}x${size}/apps/brennix.png" -filter point \
        -resize $((384 / size * size))x "$E2E_DIR/big$size.png"
done
convert "$E2E_DIR"/real{16,32,48}.png +append "$E2E_ARTIFACTS/icon_actual_16_32_48.png"
convert "$E2E_DIR"/big{16,32,48}.png -background '#d0d0d0' -splice 16x0 +append \
    "$E2E_ARTIFACTS/icon_magnified_16_32_48.png"
e2e_log "screenshots: $E2E_ARTIFACTS/icon_actual_16_32_48.png, icon_magnified_16_32_48.png"

# A user's first start of the installed program: the options window is shown.
e2e_setup 1024x600
home="$E2E_DIR/home"
mkdir -p "$home"
env -u XDG_CONFIG_HOME HOME="$home" /usr/bin/brennix >"$E2E_DIR/brennix.log" 2>&1 &
E2E_APP=$!
E2E_PIDS+=("$E2E_APP")
monitor=$(e2e_window "--- Brennix v1.5 --- 9. may 2017 ---")
options=$(e2e_window "Brennix Options")
sleep 1
has_icon=no
for _ in $(seq 1 30); do
    xprop -id "$options" _NET_WM_ICON 2>/dev/null | grep -q '=' && has_icon=yes && break
    sleep 0.1
done
e2e_check "the options window carries the program's icon" yes "$has_icon"
e2e_screenshot package_taskbar
# The start menu, opened the way a user does, down to the program's entry.
xdotool key --clearmodifiers ctrl+Escape
sleep 1
xdotool key n
sleep 0.5
xdotool key m
sleep 1
e2e_screenshot package_start_menu
xdotool key Escape Escape Escape
sleep 0.5

e2e_key "$monitor" alt+x
e2e_wait_exit "$E2E_APP" 10
e2e_check "the installed program ends normally" 0 "$E2E_STATUS"
e2e_check "settings in the user's configuration folder" yes \
    "$(exists "$home/.config/brennix/brennix.ini")"
e2e_check "beside them only the traffic history, closed (the lock is gone)" \
    "brennix-history.sqlite brennix.ini" "$(ls -A "$home/.config/brennix" | tr '\n' ' ' | sed 's/ $//')"
e2e_check "no settings file beside the installed program" no "$(exists /usr/bin/brennix.ini)"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq brennix >"$E2E_DIR/purge.log" 2>&1
installed=0
e2e_check "package purged" "" "$(dpkg-query -W -f='${Status}' brennix 2>/dev/null | grep 'install ok installed' || true)"
left=""
while IFS= read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then
        left+="$path "
    fi
done <<<"$packaged"
e2e_check "no packaged file left behind" "" "$left"
e2e_check "nothing named brennix left in the system folders" "" \
    "$(find /usr /etc /var/lib/dpkg/info -name '*brennix*' 2>/dev/null | tr '\n' ' ')"
e2e_check "the user's settings are kept" yes "$(exists "$home/.config/brennix/brennix.ini")"
e2e_finish
