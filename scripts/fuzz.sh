#!/usr/bin/env bash
# Fuzzes the settings-file reader and writer with libFuzzer for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 60)
# Findings land in build/fuzz/findings; copy a crash into tests/fuzz/seeds to keep it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
command -v clang++ >/dev/null || { echo "clang++ is needed: apt-get install clang libclang-rt-14-dev"; exit 1; }
out=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target settings_fuzz
mkdir -p "$out/corpus" "$out/findings"
cp tests/fuzz/seeds/* "$out/corpus/"
"$out/settings_fuzz" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/findings/" \
    -print_final_stats=1 "$out/corpus"
