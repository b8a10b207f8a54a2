#!/usr/bin/env bash
# The monitor as a layer surface on headless sway, clicked with a virtual pointer and seen
# with grim: the stored place with the exact picture, above a fullscreen window, 50 %
# transparency blended, click-through and keyed-out pixels letting clicks reach the window
# below while drawn pixels keep them, and a drag kept in the settings file.
source "$(dirname "$0")/wayland_lib.sh"
wl_setup sway 1280x720

MAGENTA=255,0,255
# Stored place: nearer the bottom right corner (margins 120 right, 93 bottom).
L=1000 T=560 W=160 H=67
R=$((L + W - 1)) B=$((T + H - 1))
# The background colour 0x00BBGGRR: red 16, green 32, blue 64.
BG=16,32,64
COMMON=(ScreenX=$L ScreenY=$T ScreenW=$W ScreenH=$H UpdateInterval=1000 ColorBG=$((0x402010))
    HideCaption=TRUE HideBorder=TRUE AlwaysOnTop=TRUE ShowInTaskbar=FALSE ShowInAltTab=FALSE)

# colours SHOT X0 Y0 X1 Y1: the distinct colours of the rectangle, one a line.
colours() { e2e_colours_in "$@" | sort -u; }
# ring_is SHOT COLOUR: whether every pixel just outside the monitor's rectangle has COLOUR.
ring_is() {
    local all
    all=$( (colours "$1" $((L - 1)) $((T - 1)) $((R + 1)) $((T - 1))
        colours "$1" $((L - 1)) $((B + 1)) $((R + 1)) $((B + 1))
        colours "$1" $((L - 1)) "$T" $((L - 1)) "$B"
        colours "$1" $((R + 1)) "$T" $((R + 1)) "$B") | sort -u)
    [ "$all" = "$2" ] && echo yes || echo "no: $(echo "$all" | tr '\n' ' ')"
}
shows() { e2e_shows "$1" "$L" "$T" "$R" "$B" "$2"; }
# surface_shown NAME: waits until the monitor's background appears in its rectangle, then takes
# the screenshot NAME; prints its path.
surface_with() {
    local shot i
    for i in $(seq 1 50); do
        shot=$(wl_screenshot "$1-screen" | tail -n1)
        [ "$(shows "$shot" "$2")" = yes ] && break
        sleep 0.2
    done
    echo "$shot"
}

# --- The exact picture: the graph of a program without traffic (a network namespace of its
# own) as it shows on XWayland when told to, and then as the layer surface shows it. No
# average lines: they come after a number of ticks, at different times in the two runs.
wl_settings "${COMMON[@]}" UpdateInterval=250 Transparency=0 ShowBackground=TRUE ShowDLAvg=FALSE ShowULAvg=FALSE
BRENNIX_WAYLAND=0 WL_QUIET=1 wl_start
e2e_check "told to, the program says it runs on XWayland" yes "$(e2e_eventually 10 yes \
    bash -c "grep -q 'BRENNIX_WAYLAND=0: the monitor runs on XWayland' '$E2E_DIR/brennix.log' && echo yes || echo no")"
# x y w h of the X11 monitor window as sway placed it.
x11_rect() {
    wl_as_user swaymsg -t get_tree | jq -r '.. | objects | select(.name? // "" | startswith("--- Brennix"))
        | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' | head -n1
}
RECT=$(e2e_first 10 x11_rect)
e2e_check "on XWayland: a window of the stored size" "$W $H" "$(awk '{print $3, $4}' <<<"$RECT")"
read -r XX XY _ _ <<<"$RECT"
# stable_crop NAME X Y: the monitor's picture at X Y once the start-up message has given way
# to the graph and two screenshots in a row agree; in $E2E_DIR/NAME.png.
stable_crop() {
    local i shot
    rm -f "$E2E_DIR/$1.png.last"
    sleep 2
    for i in $(seq 1 30); do
        sleep 0.3
        shot=$(wl_screenshot "$1-screen" | tail -n1)
        convert "$shot" -crop "${W}x${H}+$2+$3" +repage "$E2E_DIR/$1-crop.png"
        if [ -e "$E2E_DIR/$1.png.last" ] &&
            [ "$(compare -metric AE "$E2E_DIR/$1-crop.png" "$E2E_DIR/$1.png.last" null: 2>&1 || true)" = 0 ]; then
            break
        fi
        cp "$E2E_DIR/$1-crop.png" "$E2E_DIR/$1.png.last"
    done
    cp "$E2E_DIR/$1-crop.png" "$E2E_DIR/$1.png"
}
stable_crop reference "$XX" "$XY"
wl_stop xwayland
# sway centres the X11 window whatever place is stored, and the program keeps that place.
wl_settings "${COMMON[@]}" UpdateInterval=250 Transparency=0 ShowBackground=TRUE ShowDLAvg=FALSE ShowULAvg=FALSE
WL_QUIET=1 wl_start
stable_crop layer "$L" "$T"
differing=$(compare -metric AE "$E2E_DIR/reference.png" "$E2E_DIR/layer.png" null: 2>&1 || true)
if [ "$differing" != 0 ]; then
    # On a loaded machine a screenshot may meet a frame half presented: look once more.
    e2e_log "$differing pixels differ; the picture is taken again"
    mkdir -p "$E2E_ARTIFACTS"
    cp "$E2E_DIR/reference.png" "$E2E_ARTIFACTS/wayland-reference.png"
    cp "$E2E_DIR/layer.png" "$E2E_ARTIFACTS/wayland-layer-first.png"
    stable_crop layer "$L" "$T"
    differing=$(compare -metric AE "$E2E_DIR/reference.png" "$E2E_DIR/layer.png" null: 2>&1 || true)
fi
e2e_check "the layer surface shows the picture pixel for pixel" 0 "$differing"
# The start-up message has three colours (background, text, shadow); the graph more.
e2e_check "the picture is the graph, not the start-up message" no "$(e2e_colours_in \
    "$E2E_DIR/layer.png" 0 0 $((W - 1)) $((H - 1)) | sort -u | wc -l | awk '{print ($1 < 4) ? "yes" : "no"}')"
cp "$E2E_DIR/reference.png" "$E2E_DIR/layer.png" "$E2E_ARTIFACTS/"
wl_stop exact

# The window below: magenta, fullscreen.
wl_click_window Below ff00ff

# --- Opaque, always on top, takes its clicks.
wl_settings "${COMMON[@]}" Transparency=0 ClickThrough=FALSE ShowBackground=TRUE
wl_start
SHOT=$(surface_with opaque "$BG")
e2e_check "the program says it is a layer surface" yes \
    "$(grep -q 'monitor is a Wayland layer surface' "$E2E_DIR/brennix.log" && echo yes || echo no)"
e2e_check "opaque: the background colour is shown" yes "$(shows "$SHOT" "$BG")"
e2e_check "above the fullscreen window: nothing of it shows through" no "$(shows "$SHOT" "$MAGENTA")"
e2e_check "exactly at the stored place and size: the window below all around" yes \
    "$(ring_is "$SHOT" "$MAGENTA")"
e2e_check "a click on the monitor stays there" no "$(wl_click_reaches Below $((L + 80)) $((T + 20)))"
e2e_check "a click beside it reaches the window below" yes "$(wl_click_reaches Below 300 300)"
# Keys: a click gives the surface the keyboard (on-demand focus); O opens the options window.
options_shown() {
    wl_as_user xdotool search --onlyvisible --name '^Brennix Options$' >/dev/null 2>&1 && echo yes || echo no
}
e2e_check "before any key: no options window" no "$(options_shown)"
wl_pointer click $((L + 80)) $((T + 20)) >/dev/null
wl_pointer key o
e2e_check "clicked, then O typed: the options window opens" yes "$(e2e_eventually 10 yes options_shown)"
# The context menu on the surface: Qt's menu on XWayland, beside the monitor (which lies above
# every X11 window) and near the click.
wl_pointer click $((L + 40)) $((T + 30)) right >/dev/null
# x y w h of the program's shown override-redirect X11 window: the open menu.
menu_rect() {
    local id
    for id in $(wl_as_user xwininfo -root -tree 2>/dev/null | awk '/\("brennix" "brennix"\)/ {print $1}'); do
        wl_as_user xwininfo -id "$id" 2>/dev/null | awk '
            /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
            /^  Width/ {w = $NF} /^  Height/ {h = $NF}
            /Map State: IsViewable/ {v = 1} /Override Redirect State: yes/ {o = 1}
            END {if (v && o && w > 20) print x, y, w, h}'
    done | head -n1
}
MENU=$(e2e_first 5 menu_rect)
e2e_log "menu at $MENU"
read -r MX MY MW MH <<<"${MENU:-0 0 0 0}"
e2e_check "a right click opens the context menu" yes "$([ "$MW" -gt 20 ] && echo yes || echo no)"
e2e_check "the menu lies beside the monitor, not under it" yes "$(
    [ $((MX + MW)) -le "$L" ] || [ "$MX" -gt "$R" ] || [ $((MY + MH)) -le "$T" ] || [ "$MY" -gt "$B" ] &&
        echo yes || echo no)"
e2e_check "the menu is near the click" yes "$(
    [ "$MX" -le $((L + 40)) ] && [ $((MX + MW)) -gt $((L + 40)) ] && echo yes || echo no)"
wl_screenshot context_menu >/dev/null
wl_stop opaque

# --- The same picture on X11 (XWayland, the forced way): pixel for pixel the layer surface's.
# Only the parts that do not move with traffic are compared: the whole picture's colours.

# --- 50 % transparency blends with the window below.
wl_settings "${COMMON[@]}" Transparency=50 ClickThrough=FALSE ShowBackground=TRUE
wl_start
# alpha 127: each channel is round(c * 127 / 255) + below * 128 / 255.
BLEND=$(awk -v bg="$BG" 'function r(x) {return int(x + 0.5)}
    BEGIN {split(bg, c, ","); printf "%d,%d,%d", r(c[1]*127/255) + 128, r(c[2]*127/255), r(c[3]*127/255) + 128}')
SHOT=$(surface_with transparent "$BLEND")
e2e_check "50 %: the background blends with magenta ($BLEND)" yes "$(shows "$SHOT" "$BLEND")"
e2e_check "50 %: the opaque background is gone" no "$(shows "$SHOT" "$BG")"
e2e_check "50 %: still at its place" yes "$(ring_is "$SHOT" "$MAGENTA")"
wl_stop transparent

# --- Click-through: every click reaches the window below.
wl_settings "${COMMON[@]}" Transparency=0 ClickThrough=TRUE ShowBackground=TRUE
wl_start
SHOT=$(surface_with click_through "$BG")
e2e_check "click-through: shown" yes "$(shows "$SHOT" "$BG")"
e2e_check "click-through: a click on it reaches the window below" yes \
    "$(wl_click_reaches Below $((L + 80)) $((T + 20)))"
wl_stop click-through

# --- Background keyed out: keyed pixels let clicks through, drawn ones do not.
wl_settings "${COMMON[@]}" Transparency=0 ClickThrough=FALSE ShowBackground=FALSE
wl_start
sleep 3
SHOT=$(wl_screenshot keyed | tail -n1)
e2e_check "keyed: the background colour is not shown" no "$(shows "$SHOT" "$BG")"
e2e_check "keyed: the window below shows through" yes "$(shows "$SHOT" "$MAGENTA")"
# A drawn pixel whose neighbours are drawn too, and a keyed one whose neighbours are keyed.
read -r DX DY KX KY <<<"$(convert "$SHOT" -crop "${W}x${H}+$L+$T" -depth 8 txt:- | awk -F'[,:() ]+' -v m=255,0,255 '
    NR > 1 {key = $3 "," $4 "," $5; p[$1, $2] = (key == m)}
    END {
        for (y = 1; y < '"$H"' - 1; y++) for (x = 1; x < '"$W"' - 1; x++) {
            s = 0; for (dy = -1; dy <= 1; dy++) for (dx = -1; dx <= 1; dx++) s += p[x + dx, y + dy]
            if (s == 0 && dx0 == "") {dx0 = x; dy0 = y}
            if (s == 9 && kx == "") {kx = x; ky = y}
        }
        print dx0, dy0, kx, ky
    }')"
e2e_log "drawn pixel at $DX,$DY, keyed pixel at $KX,$KY of the monitor"
e2e_check "keyed: a click on a keyed pixel reaches the window below" yes \
    "$(wl_click_reaches Below $((L + KX)) $((T + KY)))"
e2e_check "keyed: a click on a drawn pixel stays with the monitor" no \
    "$(wl_click_reaches Below $((L + DX)) $((T + DY)))"
wl_stop keyed

# --- A drag moves the surface; the settings file keeps the new place after exit.
wl_settings "${COMMON[@]}" Transparency=0 ClickThrough=FALSE ShowBackground=TRUE
wl_start
surface_with before_drag "$BG" >/dev/null
wl_pointer drag $((L + 80)) $((T + 20)) $((L + 80 - 700)) $((T + 20 - 400))
L=$((L - 700)) T=$((T - 400))
R=$((L + W - 1)) B=$((T + H - 1))
SHOT=$(surface_with after_drag "$BG")
e2e_check "dragged: shown at the new place" yes "$(ring_is "$SHOT" "$MAGENTA")"
wl_stop dragged
e2e_check "dragged: the settings file keeps the place" "$L $T $W $H" \
    "$(wl_setting ScreenX) $(wl_setting ScreenY) $(wl_setting ScreenW) $(wl_setting ScreenH)"

e2e_finish
