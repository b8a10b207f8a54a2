#!/usr/bin/env bash
# The X11 native window layer's own tests, on a real X server with a window manager; the
# stacking tests, which keep the stacking list themselves, run without one in their own script.
source "$(dirname "$0")/lib.sh"
[ -x "${BRENNIX_X11_TESTS:-}" ] || skip_test "BRENNIX_X11_TESTS is not set"
e2e_setup 800x600
QT_QPA_PLATFORM=xcb "$BRENNIX_X11_TESTS" --gtest_filter='-X11Stacking.*:X11Withdrawal.*'
