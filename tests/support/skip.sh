# skip_test REASON: ends a test script that cannot run here. On a developer's machine that is
# a skip (exit 77, which ctest reports as skipped) with its reason; in CI (CI=true) every
# part a test needs is installed by the test command, so a missing one is a failure: a run
# that tested nothing must not count as green.
skip_test() {
    if [ "${CI:-}" = true ]; then
        echo "FAILED: required in CI, but $*"
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}
