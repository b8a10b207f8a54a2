#!/usr/bin/env bash
# On an output scaled by 2 (headless sway) the layer surface is drawn in the output's device
# pixels, as the X11 window is on a screen scaled by 2: at its stored logical place and size,
# 160 × 67 logical pixels are 320 × 134 pixels of the default colours only, the idle graph's
# bottom line is one device pixel high (a picture at scale 1 stretched by the compositor
# shows it two high), and the texts are at twice their size. The program runs in a network
# namespace of its own, where no traffic flows.
source "$(dirname "$0")/wayland_lib.sh"
wl_setup sway 1280x720
wl_as_user swaymsg output HEADLESS-1 scale 2 >/dev/null
sleep 0.5

wl_settings ScreenX=100 ScreenY=50 ScreenW=160 ScreenH=67 UpdateInterval=250 Adapter=0 \
    ShowDLAvg=FALSE ShowULAvg=FALSE HideCaption=TRUE HideBorder=TRUE AlwaysOnTop=TRUE \
    Transparency=0
# The default background colour, where the graph is.
WL_BG=48,48,48
WL_SHOWN_SIZE="160 67"
# "X Y R G B" of each pixel of the monitor's part of the last screenshot.
pixels() {
    convert "$E2E_DIR/monitor.png" -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 {print $1, $2, $3, $4, $5}'
}

# check_scale2 NAME: the monitor as it shows on the output at scale 2.
check_scale2() {
    local name="$1" out shot foreign body_rows text_rows odd_starts
    e2e_check "$name: at its logical place and size" yes "$(wl_shown_at 100 50 2)"
    sleep 1.5
    out=$(wl_screenshot "wayland_$name")
    echo "${out%$'\n'*}"
    shot="${out##*$'\n'}"
    e2e_check "$name: the screenshot has the output's device pixels" "1280 720" \
        "$(identify -format '%w %h' "$shot")"
    convert "$shot" -crop 320x134+200+100 +repage "$E2E_DIR/monitor.png"
    cp "$E2E_DIR/monitor.png" "$E2E_ARTIFACTS/wayland_${name}_monitor.png"
    # As the X11 picture at scale 2: every pixel is one of the settings' colours.
    local allowed='^(48,48,48|0,0,0|0,255,0|255,0,0|255,255,255|128,0,0|0,128,0|255,255,0)$'
    foreign=$(pixels | awk '{print $3 "," $4 "," $5}' | sort -u | { grep -Ev "$allowed" || true; } |
        tr "\n" " ")
    e2e_check "$name: only the settings' colours, no blending" "" "$foreign"
    body_rows=$(pixels | awk '$3 == 128 && $4 == 0 && $5 == 0 {rows[$2] = 1} END {print length(rows)}')
    e2e_check "$name: the idle body is one device pixel high" 1 "$body_rows"
    text_rows=$(pixels | awk '
        $3 == 0 && $4 == 255 && $5 == 0 {
            rows[$2] = 1
            if (top == "" || $2 < top) top = $2
            if (bottom == "" || $2 > bottom) bottom = $2
        }
        END { n = length(rows); print (n > 0 && bottom - top + 1 == n) ? n : "scattered:" n }')
    e2e_check "$name: value text in one block at least 16 rows high" yes \
        "$([[ "$text_rows" =~ ^[0-9]+$ ]] && [ "$text_rows" -ge 16 ] && echo yes || echo "no ($text_rows)")"
    # Glyph edges at single device pixels: runs of the text colour that start at an odd x (a
    # picture stretched from scale 1 starts every run at an even one).
    odd_starts=$(pixels | awk '$3 == 0 && $4 == 255 && $5 == 0 {on[$1 "," $2] = 1}
        END {n = 0; for (k in on) {split(k, p, ","); if (p[1] % 2 == 1 && !((p[1] - 1) "," p[2] in on)) n++}
             print (n > 0) ? "yes" : "no"}')
    e2e_check "$name: text edges at single device pixels" yes "$odd_starts"
}

WL_QUIET=1 wl_start
check_scale2 scale2
wl_stop "scale 2"
e2e_check "the stored logical place and size stay" "100 50 160 67" \
    "$(wl_setting ScreenX) $(wl_setting ScreenY) $(wl_setting ScreenW) $(wl_setting ScreenH)"

# Started at scale 1, the output is scaled by 2 while the monitor runs.
wl_as_user swaymsg output HEADLESS-1 scale 1 >/dev/null
sleep 0.5
WL_QUIET=1 wl_start
e2e_check "scale 1: at its place" yes "$(wl_shown_at 100 50 1)"
wl_as_user swaymsg output HEADLESS-1 scale 2 >/dev/null
check_scale2 scale2_live
wl_stop "scaled while running"
e2e_finish
