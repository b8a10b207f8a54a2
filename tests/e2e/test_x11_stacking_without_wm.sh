#!/usr/bin/env bash
# The X11 native window layer's stacking on a real X server where the test itself keeps the
# window manager's stacking list.
source "$(dirname "$0")/lib.sh"
[ -x "${BRENNIX_X11_TESTS:-}" ] || skip_test "BRENNIX_X11_TESTS is not set"
e2e_setup 800x600 nowm
QT_QPA_PLATFORM=xcb "$BRENNIX_X11_TESTS" --gtest_filter='X11Stacking.*:X11Withdrawal.*'
