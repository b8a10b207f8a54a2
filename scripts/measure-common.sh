# Shared by the measurement scripts; source it from the repository's top folder.

# measure_binary: the program to measure: $BRENNIX when set, else the release build, built
# now.
measure_binary() {
    if [ -n "${BRENNIX:-}" ]; then
        echo "$BRENNIX"
        return
    fi
    cmake --preset release >/dev/null
    cmake --build --preset release >/dev/null
    echo "$PWD/build/release/brennix"
}
