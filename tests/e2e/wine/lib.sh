# What the end-to-end tests of brennix.exe share: wine on a private X server with icewm,
# inside a network namespace joined to a second one by a veth pair (the kernel's counters of
# that pair are the traffic brennix.exe sees), and small helpers over its windows and files.
#   source "$(dirname "$0")/lib.sh"; wine_e2e_setup 10.78.0
# sets NS_A (wine's namespace), NS_B, EXE (brennix.exe in the test's folder), TITLE (the
# monitor window's title) and TRACE (the monitor's trace file).
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# wine_e2e_setup SUBNET: the X server, namespaces, prefix and .exe; SUBNET is the veth
# pair's /24 (a.b.c), one of its own for each test.
wine_e2e_setup() {
    e2e_need wine wineboot wineserver
    e2e_setup 1024x768 icewm
    NS_A="brennix-wa-$$"
    NS_B="brennix-wb-$$"
    e2e_netns "$NS_A" "$NS_B"
    e2e_veth_pair "$NS_A" "$NS_B" "$1"
    e2e_veth_quiet "$NS_A" "$NS_B" "$1"
    export WINEPREFIX="$E2E_DIR/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap 'wine_cleanup; e2e_netns_cleanup' EXIT
    ip netns exec "$NS_A" wineboot -i >/dev/null 2>&1
    e2e_log "wine prefix made"
    EXE="$E2E_DIR/brennix.exe"
    cp "$E2E_BIN" "$EXE"
    TITLE='--- Brennix v1.5 --- 9. may 2017 ---'
    TRACE="$E2E_DIR/trace.txt"
}

wine_cleanup() { wineserver -k 2>/dev/null || true; }
# exe_settings LINES: the settings file beside the .exe, in Windows line ends.
exe_settings() {
    printf '[Brennix]\n%s\n' "$1" | sed 's/$/\r/' >"$E2E_INI"
}

# exe_start: starts brennix.exe; E2E_APP is wine's process, which ends with the program.
exe_start() {
    : >"$TRACE"
    BRENNIX_TRACE="Z:$TRACE" ip netns exec "$NS_A" wine "$EXE" >"$E2E_DIR/brennix.log" 2>&1 &
    E2E_APP=$!
    E2E_PIDS+=("$E2E_APP")
}

# exe_focus ID: gives wine's window the keyboard, as a person does: a click on it. Wine's
# windows take the focus from the window manager's WM_TAKE_FOCUS, which icewm does not send
# when asked to activate one.
exe_focus() {
    local x y w h
    read -r x y w h <<<"$(exe_geometry "$1")"
    xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
    # Without --sync, which waits for a motion that never comes when the pointer is there.
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
    sleep 0.3
}

# exe_key ID KEYS person|instant: as e2e_key, with the window focused the way wine takes it.
exe_key() {
    exe_focus "$1"
    if [ "$3" = instant ]; then
        xdotool key "$2"
    else
        xdotool keydown --delay 50 "${2%%+*}" key --delay 50 "${2#*+}" keyup "${2%%+*}"
    fi
}

# exe_tray_icon: the X window of the program's tray icon docked in icewm's tray (wine's
# explorer draws it), or nothing.
exe_tray_icon() {
    xwininfo -root -tree | awk '/"YXTrayEmbedder"/ {found = 1; next}
        found && /"explorer.exe"/ {print $1; exit}'
}

# exe_map_state ID: IsViewable or IsUnMapped.
exe_map_state() {
    xwininfo -id "$1" | awk '/Map State/ {print $3}'
}

# exe_stored_keys: how many keys the settings file holds.
exe_stored_keys() {
    grep -c '^[A-Za-z]*=' "$E2E_INI" || true
}

# exe_traced STEP: how often the monitor's trace has that step.
exe_traced() {
    grep -cx "$1" "$TRACE" || true
}

# exe_geometry ID: "left top width height" as X has the window.
exe_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^  Width/ {w = $NF} /^  Height/ {h = $NF} END {print x, y, w, h}'
}


# exe_options: the X window of the options dialog while it is shown, or nothing.
exe_options() {
    { xdotool search --onlyvisible --name '^Brennix Options$' 2>/dev/null || true; } | head -1
}

# exe_options_focus ID: a click on the options dialog where nothing reacts to it (the left of
# the all-time totals panel, whose text is right-aligned), which gives it the keyboard. When
# the window manager keeps the focus elsewhere after a dialog of the program closed (icewm
# then holds it in its own window), the click is repeated after asking icewm for it.
exe_options_focus() {
    local x y w h attempt
    read -r x y w h <<<"$(exe_geometry "$1")"
    for attempt in 1 2 3; do
        # Without --sync, which waits for a motion that never comes when the pointer is there.
        xdotool mousemove $((x + w / 4)) $((y + h - 30)) sleep 0.2 click 1
        sleep 0.3
        [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" != "Brennix Options" ] || return 0
        xdotool windowfocus "$1" >/dev/null 2>&1 || true
    done
}

# exe_close_options: closes the options dialog by its "Close Options" accelerator, as a
# person does, and waits until it is gone; its settings are then written.
exe_close_options() {
    local options
    options=$(exe_options)
    [ -n "$options" ] || return 0
    exe_options_focus "$options"
    xdotool key alt+c
    e2e_eventually 5 "" exe_options >/dev/null
}

# wine_trust_authority DER: wine's current user trusts the certificate authority in the DER
# file, as Windows keeps a trusted root in the registry: a key named by the certificate's
# SHA-1 under SystemCertificates\Root, whose "Blob" holds the certificate as a property
# (32, the certificate itself; a reserved 1; its length; the DER bytes, numbers in little
# endian).
wine_trust_authority() {
    local der="$1" hash length blob reg="$E2E_DIR/authority.reg"
    hash=$(openssl x509 -inform DER -in "$der" -noout -fingerprint -sha1 | sed 's/.*=//; s/://g')
    length=$(stat -c %s "$der")
    blob=$( {
        printf '2000000001000000%02x%02x%02x%02x' $((length & 255)) $((length >> 8 & 255)) \
            $((length >> 16 & 255)) $((length >> 24 & 255))
        od -An -tx1 -v "$der" | tr -d ' \n'
    } | sed 's/../&,/g; s/,$//')
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\%s]\n"Blob"=hex:%s\n' \
        "$hash" "$blob" >"$reg"
    ip netns exec "$NS_A" wine regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
}
