#!/usr/bin/env bash
# A batch's memory along its length: runs the program with --jobs 2 over a short and a long
# batch of generated statements (100 and 10,000 of 2,000 rows by default) and prints each run's
# peak resident memory, wall-clock and processor time (user + system); with --before DIR the
# earlier version takes turns with this one on the same statements. Fastest of the runs for the
# times, the largest peak for memory. Needs GNU time (/usr/bin/time) and bc.
#   bench/batch_memory.sh [--counts "100 10000"] [--rows 2000] [--jobs 2] [--runs 2]
#                         [--before DIR] [--keep]
# --before DIR: a checkout of the earlier version, its program built in DIR/build-bench by its
#   own build files. The statements and reports (about 4 GB at 10,000 statements) are made in
#   BENCH_WORK (/tmp/corvantis-batch-memory) and removed at the end unless --keep is given.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
WORK="${BENCH_WORK:-/tmp/corvantis-batch-memory}"
COUNTS="100 10000"
ROWS=2000
JOBS=2
RUNS=2
BEFORE=""
KEEP=""
while [ $# -gt 0 ]; do
    case "$1" in
        --counts) COUNTS="$2"; shift 2 ;;
        --rows) ROWS="$2"; shift 2 ;;
        --jobs) JOBS="$2"; shift 2 ;;
        --runs) RUNS="$2"; shift 2 ;;
        --before) BEFORE="$(cd "$2" && pwd)"; shift 2 ;;
        --keep) KEEP=1; shift ;;
        *) sed -n '7,8p' "$0" >&2; exit 2 ;;
    esac
done

# Builds the program of the checkout $1 in $1/build-bench, with its own libxlsxwriter.
build_program() {
    local prefix=()
    [ -x "$1/libxlsxwriter/build.sh" ] &&
        prefix=(-DCORVANTIS_XLSXWRITER_PREFIX="$("$1/libxlsxwriter/build.sh" linux)")
    cmake -S "$1" -B "$1/build-bench" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF \
        -DCORVANTIS_GUI=OFF "${prefix[@]}" >/dev/null
    cmake --build "$1/build-bench" -j4 --target corvantis >/dev/null
}
build_program "$ROOT"
mkdir -p "$WORK"
cp "$ROOT/build-bench/corvantis" "$WORK/corvantis"
programs=(corvantis)
if [ -n "$BEFORE" ]; then
    build_program "$BEFORE"
    cp "$BEFORE/build-bench/corvantis" "$WORK/corvantis-before"
    programs=(corvantis-before corvantis)
fi
# A hundred distinct statements; a longer batch repeats them under other names, as a firm's
# quarter repeats its clients' shapes.
mkdir -p "$WORK/made"
seq 1 100 | xargs -P 4 -I{} sh -c \
    '[ -f "$1/made/s{}.txt" ] || python3 "$2" "$1/made/s{}.txt" --rows "$3" --seed {}' \
    _ "$WORK" "$ROOT/bench/make_statement.py" "$ROWS"

# One run of PROGRAM over the batch: "wall processor peak-MB".
timed() {
    { /usr/bin/time -f '%e %U %S %M' "$WORK/$1" --jobs "$JOBS" "${files[@]}" >/dev/null; } 2>&1 |
        awk 'END { printf "%s %s %.1f\n", $1, $2 + $3, $4 / 1024 }'
}
smaller() { if [ -z "$1" ] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }
larger() { if [ -z "$1" ] || (($(echo "$2 > $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }

declare -A wall cpu peak
for count in $COUNTS; do
    batch="$WORK/batch-$count"
    mkdir -p "$batch"
    for i in $(seq 1 "$count"); do
        [ -f "$batch/s$i.txt" ] || cp "$WORK/made/s$(( (i - 1) % 100 + 1 )).txt" "$batch/s$i.txt"
    done
    cd "$batch"
    files=()
    for i in $(seq 1 "$count"); do files+=("s$i.txt"); done
    for _ in $(seq 1 "$RUNS"); do
        for program in "${programs[@]}"; do
            read -r t c m < <(timed "$program")
            key="$program $count"
            wall[$key]=$(smaller "${wall[$key]:-}" "$t") cpu[$key]=$(smaller "${cpu[$key]:-}" "$c")
            peak[$key]=$(larger "${peak[$key]:-}" "$m")
        done
    done
    cd "$WORK"
    [ -n "$KEEP" ] || rm -rf "$batch"
done
[ -n "$KEEP" ] || rm -rf "$WORK/made"

printf 'Statements of %d rows, --jobs %d, fastest of %d runs, the largest peak:\n\n' \
    "$ROWS" "$JOBS" "$RUNS"
echo "| program | statements | wall s | processor s | peak MB | peak / first count's |"
echo "|---|---|---|---|---|---|"
first="${COUNTS%% *}"
for program in "${programs[@]}"; do
    for count in $COUNTS; do
        key="$program $count"
        printf '| %s | %d | %.2f | %.2f | %.1f | %.2f |\n' "$program" "$count" "${wall[$key]}" \
            "${cpu[$key]}" "${peak[$key]}" "$(echo "${peak[$key]} / ${peak[$program $first]}" | bc -l)"
    done
done
