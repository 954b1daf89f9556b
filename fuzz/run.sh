#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, side by side, each on a copy of its seed
# corpus (what the fuzzer adds stays in the copy, the seeds in the repository are not touched).
# Usage: fuzz/run.sh <build folder> [seconds per target, default 20]
# A finding leaves the input that caused it in <build folder>/fuzz-findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:?usage: fuzz/run.sh <build folder> [seconds]}")
SECONDS_EACH=${2:-20}
WORK="$BUILD/fuzz-run"
FINDINGS="$BUILD/fuzz-findings"
rm -rf "$WORK"
mkdir -p "$WORK" "$FINDINGS"
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

pids=()
names=()
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    exe="$BUILD/fuzz/fuzz_$name"
    [ -x "$exe" ] || { echo "fuzz target missing: $exe" >&2; exit 1; }
    cp -r "$corpus" "$WORK/$name"
    # -runs bounds a very fast target, -max_total_time every one; -timeout catches a hang.
    "$exe" -max_total_time="$SECONDS_EACH" -runs=2000000 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$FINDINGS/${name}-" -print_final_stats=1 "$WORK/$name" \
        > "$WORK/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz ${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$WORK/${names[$i]}.log" || true)"
    else
        echo "fuzz ${names[$i]}: FAILED (log below; input in $FINDINGS)" >&2
        tail -n 60 "$WORK/${names[$i]}.log" >&2
        failed=1
    fi
done
exit $failed
