#!/usr/bin/env bash
# The monitor's layer surface on headless sway, served by the program's own loop while Qt's
# loop never runs (test_app_wayland): its first frame, its ticks and frames, a hide and show
# from outside its events, and a click, a key and a drag of the virtual pointer and keyboard.
source "$(dirname "$0")/wayland_lib.sh"
[ -x "${BRENNIX_APP_WAYLAND_TESTS:-}" ] || skip_test "BRENNIX_APP_WAYLAND_TESTS is not set"
[ -x "${BRENNIX_WAYLAND_POINTER:-}" ] || skip_test "BRENNIX_WAYLAND_POINTER is not set"
wl_setup sway 1280x720
# A window below, as on a desktop in use (sway gives a clicked layer surface the keyboard
# from the window that has it).
wl_click_window Below ff00ff
cp "$BRENNIX_APP_WAYLAND_TESTS" "$E2E_DIR/test_app_wayland"
[ "$(id -u)" != 0 ] || chown "$WL_USER:" "$E2E_DIR/test_app_wayland"
status=0
TMPDIR="$E2E_DIR" wl_as_user "$E2E_DIR/test_app_wayland" >"$E2E_DIR/app_wayland.log" 2>&1 || status=$?
cat "$E2E_DIR/app_wayland.log"
[ "$status" = 0 ] || tail -n 25 "$E2E_DIR/compositor.log"
e2e_check "the window's tests on the program's loop alone pass" 0 "$status"
e2e_check "both of them ran" yes \
    "$(grep -q '\[  PASSED  \] 2 tests' "$E2E_DIR/app_wayland.log" && echo yes || echo no)"
e2e_finish
