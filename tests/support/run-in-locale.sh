#!/usr/bin/env bash
# Runs a test program under another locale:  run-in-locale.sh LOCALE PROGRAM [ARGS...]
# Number texts must not change with the C library's locale, which a Qt program takes from
# the environment. The run proves that only where the locale writes numbers differently
# from the C locale; where the system lacks such a locale the test is reported skipped
# (exit 77), never passed, and in CI it fails.
set -euo pipefail
locale_name=$1
shift
written=$(env LC_ALL="$locale_name" printf '%.1f' 1 2>/dev/null || true)
if [ "$written" = "1.0" ] || [ -z "$written" ]; then
    source "$(dirname "$0")/skip.sh"
    skip_test "the locale $locale_name is not installed or writes numbers as the C locale" \
        "does (make it with: scripts/install-deps.sh --test)"
fi
export LC_ALL="$locale_name"
exec "$@"
