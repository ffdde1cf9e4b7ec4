#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each in turn, one process at a time.
#   fuzz/run_fuzz.sh [target ...]       targets: statement_fuzz settings_fuzz report_fuzz (default: all)
# Environment: FUZZ_SECONDS per target (default 900), CORVANTIS_FUZZ_BUILD_DIR (default build-fuzz),
# FUZZ_WORK_DIR for the growing corpora and crash files (default $BUILD/fuzz-work).
# The seed corpora in fuzz/corpus/<target>/ are read, never written. A crash, leak, sanitizer
# report or timeout leaves its input in $FUZZ_WORK_DIR/artifacts/ and makes the script fail.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CORVANTIS_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
WORK="${FUZZ_WORK_DIR:-$BUILD/fuzz-work}"
SECONDS_EACH="${FUZZ_SECONDS:-900}"
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(statement_fuzz settings_fuzz report_fuzz)

command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install clang" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVANTIS_FUZZ=ON -DCORVANTIS_GUI=OFF -DCORVANTIS_TESTS=OFF -DCORVANTIS_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j2 --target "${TARGETS[@]}"

dict_of() {
    case "$1" in
        settings_fuzz) echo "$ROOT/fuzz/settings.dict" ;;
        *) echo "$ROOT/fuzz/statement.dict" ;;
    esac
}

failed=()
for target in "${TARGETS[@]}"; do
    name="${target%_fuzz}"
    mkdir -p "$WORK/corpus/$name" "$WORK/artifacts"
    echo "=== $target for ${SECONDS_EACH}s"
    if ! "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=60 -rss_limit_mb=4096 \
            -print_final_stats=1 -dict="$(dict_of "$target")" \
            -artifact_prefix="$WORK/artifacts/$name-" \
            "$WORK/corpus/$name" "$ROOT/fuzz/corpus/$name" 2>"$WORK/$name.log"; then
        failed+=("$target")
    fi
    # The last status line (executions, coverage, features) and the final statistics.
    grep -E '^#[0-9]+' "$WORK/$name.log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$WORK/$name.log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "Findings in: ${failed[*]} (inputs in $WORK/artifacts/, logs in $WORK/*.log)" >&2
    exit 1
fi
