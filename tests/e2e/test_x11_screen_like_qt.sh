#!/usr/bin/env bash
# The X screens read without Qt answer as Qt does on the same X server: one plain screen, two
# monitors set side by side with the second primary, and Xft.dpi set by xrdb, under the
# environment variables of Qt's scaling.
source "$(dirname "$0")/lib.sh"
[ -x "${BRENNIX_X11_SCREEN_TESTS:-}" ] || skip_test "BRENNIX_X11_SCREEN_TESTS is not set"
e2e_need xrandr xrdb
e2e_setup 1920x1080 nowm

# like_qt EXPECTED-RATIO EXPECTED-MONITORS [VAR=VALUE...]: one run of the comparison.
like_qt() {
    local ratio="$1" monitors="$2"
    shift 2
    e2e_log "case: ${*:-no variables}; Xft.dpi $(xrdb -query | awk '/^Xft.dpi:/ {print $2}')"
    if env QT_QPA_PLATFORM=xcb BRENNIX_EXPECT_RATIO="$ratio" BRENNIX_EXPECT_MONITORS="$monitors" "$@" \
        "$BRENNIX_X11_SCREEN_TESTS" --gtest_brief=1 >"$E2E_DIR/case.log" 2>&1 &&
        ! grep -q '\[  SKIPPED \]' "$E2E_DIR/case.log"; then
        e2e_log "ok"
    else
        cat "$E2E_DIR/case.log"
        e2e_log "FAIL: ${*:-no variables}"
        E2E_FAILED=1
    fi
}

like_qt 1 "0,0,1920,1080"
like_qt 2 "0,0,960,540" QT_SCALE_FACTOR=2
like_qt 1 "0,0,1920,1080" QT_XCB_NO_XRANDR=1

# Two monitors on the one output, the right one primary; 169 x 190 mm make 144 dpi.
xrandr --setmonitor left 960/169x1080/190+0+0 screen >/dev/null
xrandr --setmonitor '*right' 960/169x1080/190+960+0 none >/dev/null
e2e_log "monitors: $(xrandr --listmonitors | tail -n +2 | tr -s ' ' | tr '\n' ' ')"
like_qt 1 "960,0,960,1080;0,0,960,1080"
like_qt 1.5 "960,0,640,720;0,0,640,720" QT_USE_PHYSICAL_DPI=1
like_qt 2 "960,0,480,540;0,0,960,1080" QT_SCREEN_SCALE_FACTORS="right=2"
like_qt 3 "960,0,320,360;0,0,480,540" QT_SCREEN_SCALE_FACTORS="3;2"

echo "Xft.dpi: 144" | xrdb -merge
like_qt 1.5 "960,0,640,720;0,0,640,720"
like_qt 3 "960,0,320,360;0,0,320,360" QT_SCALE_FACTOR=2
like_qt 1 "960,0,960,1080;0,0,960,1080" QT_ENABLE_HIGHDPI_SCALING=0
like_qt 2 "960,0,480,540;0,0,480,540" QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=2
like_qt 2 "960,0,480,540;0,0,480,540" QT_SCALE_FACTOR_ROUNDING_POLICY=Round
like_qt 1 "960,0,960,1080;0,0,960,1080" QT_SCALE_FACTOR_ROUNDING_POLICY=Floor
like_qt 1 "960,0,960,1080;0,0,960,1080" QT_SCALE_FACTOR_ROUNDING_POLICY=RoundPreferFloor
like_qt 2 "960,0,480,540;0,0,480,540" QT_SCALE_FACTOR_ROUNDING_POLICY=Ceil
like_qt 1.25 "960,0,768,864;0,0,768,864" QT_FONT_DPI=120
like_qt 2 "960,0,480,540;0,0,640,720" QT_SCREEN_SCALE_FACTORS="right=2"
like_qt 1.5 "960,0,640,720;0,0,640,720" QT_SCREEN_SCALE_FACTORS="left=1"
# A factor of 1 before another one keeps the geometry the screen had.
like_qt 1.25 "960,0,640,720;0,0,768,864" QT_SCREEN_SCALE_FACTORS="right=1;left=1.25"

echo "Xft.dpi: 192" | xrdb -merge
like_qt 2 "960,0,480,540;0,0,480,540"
like_qt 1.5 "960,0,640,720;0,0,640,720" QT_SCALE_FACTOR=0.75

# A fraction is rounded; a value Qt does not take as a number counts as 96.
echo "Xft.dpi: 144.5" | xrdb -merge
like_qt 1.5104166666666667 "960,0,636,715;0,0,636,715"
echo "Xft.dpi: big" | xrdb -merge
like_qt 1 "960,0,960,1080;0,0,960,1080"

# The primary output in the left monitor, none flagged.
xrandr --delmonitor right >/dev/null
xrandr --setmonitor right 960/169x1080/190+960+0 none >/dev/null
xrandr --output screen --primary
echo "Xft.dpi: 120" | xrdb -merge
like_qt 1.25 "0,0,768,864;960,0,768,864"

# A desktop's XSETTINGS manager says the dots per inch over Xft.dpi.
if [ -x "${BRENNIX_XSETTINGS_MANAGER:-}" ]; then
    "$BRENNIX_XSETTINGS_MANAGER" 144 >"$E2E_DIR/xsettings.out" &
    E2E_PIDS+=($!)
    for i in $(seq 1 50); do
        grep -q ready "$E2E_DIR/xsettings.out" && break
        sleep 0.1
    done
    like_qt 1.5 "0,0,640,720;960,0,640,720"
    like_qt 2 "0,0,480,540;960,0,480,540" QT_FONT_DPI=192
    kill "${E2E_PIDS[-1]}"
    wait "${E2E_PIDS[-1]}" 2>/dev/null || true
else
    e2e_log "FAIL: BRENNIX_XSETTINGS_MANAGER is not set"
    E2E_FAILED=1
fi
# Both monitors gone: the output's own monitor.
xrandr --delmonitor left >/dev/null
xrandr --delmonitor right >/dev/null
like_qt 1.25 "0,0,1536,864"

[ "$E2E_FAILED" = 0 ] || exit 1
