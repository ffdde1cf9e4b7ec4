#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each in turn, one process at a time.
#   fuzz/run_fuzz.sh [target ...]          a long run; the growing corpora are kept between runs
#   fuzz/run_fuzz.sh --smoke [target ...]  CI's run: each target replays its seed corpus, then
#                                          fuzzes 60 s from a fresh corpus that is removed after
# Targets: statement_fuzz settings_fuzz report_fuzz panlist_fuzz certificate_list_fuzz (default:
# all).
# Environment: FUZZ_SECONDS per target (default 900, 60 with --smoke), CORVANTIS_FUZZ_BUILD_DIR
# (default build-fuzz), FUZZ_WORK_DIR for the growing corpora and crash files (default
# $BUILD/fuzz-work, $BUILD/smoke-work with --smoke).
# The seed corpora in fuzz/corpus/<target>/ are read, never written. A crash, leak, sanitizer
# report, timeout or memory beyond the limit leaves its input in $FUZZ_WORK_DIR/artifacts/ and
# makes the script fail.
# Inputs grow to 1 MB (MAX_LEN), enough for a settings file nested 100,000 deep or a workbook whose
# few bytes expand; a run may hold 1 GB (RSS_LIMIT_MB): the targets need about 100 MB under the
# sanitizers, and an input that makes a small file take far more memory is a finding.
# `./dev fuzz-smoke` installs clang and its libFuzzer runtime first, then runs --smoke.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CORVANTIS_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SMOKE=0
if [ "${1:-}" = "--smoke" ]; then
    SMOKE=1
    shift
fi
if [ $SMOKE -eq 1 ]; then
    WORK="${FUZZ_WORK_DIR:-$BUILD/smoke-work}"
    SECONDS_EACH="${FUZZ_SECONDS:-60}"
    rm -rf "$WORK"
else
    WORK="${FUZZ_WORK_DIR:-$BUILD/fuzz-work}"
    SECONDS_EACH="${FUZZ_SECONDS:-900}"
fi
MAX_LEN=1048576
RSS_LIMIT_MB=1024
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(statement_fuzz settings_fuzz report_fuzz panlist_fuzz certificate_list_fuzz)

command -v clang++ >/dev/null || { echo "clang++ is missing: ./dev fuzz-smoke installs it" >&2; exit 2; }
# The fuzz preset of CMakePresets.json (clang), in BUILD.
xlsxwriter="$("$ROOT/libxlsxwriter/build.sh" linux)"
CORVANTIS_XLSXWRITER_PREFIX="$xlsxwriter" cmake -S "$ROOT" --preset fuzz -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j2 --target "${TARGETS[@]}"

dict_of() {
    case "$1" in
        settings_fuzz) echo "$ROOT/fuzz/settings.dict" ;;
        panlist_fuzz) echo "$ROOT/fuzz/panlist.dict" ;;
        certificate_list_fuzz) echo "$ROOT/fuzz/certificate_list.dict" ;;
        *) echo "$ROOT/fuzz/statement.dict" ;;
    esac
}

failed=()
for target in "${TARGETS[@]}"; do
    name="${target%_fuzz}"
    mkdir -p "$WORK/corpus/$name" "$WORK/artifacts"
    echo "=== $target: the seed corpus, then ${SECONDS_EACH}s"
    # The seeds are read first (a seed that fails is a finding before any fuzzing), then the
    # fuzzing adds what it finds to the work corpus, never to the seeds.
    if ! "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=60 -max_len="$MAX_LEN" \
            -rss_limit_mb="$RSS_LIMIT_MB" \
            -print_final_stats=1 -dict="$(dict_of "$target")" \
            -artifact_prefix="$WORK/artifacts/$name-" \
            "$WORK/corpus/$name" "$ROOT/fuzz/corpus/$name" 2>"$WORK/$name.log"; then
        failed+=("$target")
        grep -E -A 30 '^(==[0-9]+==ERROR|FINDING|.*runtime error)' "$WORK/$name.log" | head -n 40 >&2 || true
    fi
    # The last status line (executions, coverage, features) and the final statistics.
    grep -E '^#[0-9]+' "$WORK/$name.log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$WORK/$name.log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "Findings in: ${failed[*]} (inputs in $WORK/artifacts/, logs in $WORK/*.log)" >&2
    exit 1
fi
# A smoke run keeps nothing it generated but the logs.
[ $SMOKE -eq 1 ] && rm -rf "$WORK/corpus"
exit 0
