#!/usr/bin/env bash
# A firm's quarter-end batch: times one run of the program over many generated statements, one
# at a time (--jobs 1) and two at a time (--jobs 2), each plainly and with --keep-going
# --portfolio --json, and with --before DIR the earlier version's plain run on the same
# statements; the kinds take turns, fastest of three runs each, and each is printed in
# wall-clock and processor time (user + system). Needs GNU time (/usr/bin/time) and bc.
#   bench/batch_bench.sh [--statements 200] [--rows 2000] [--before DIR]
# --before DIR: a checkout of the earlier version, its program built in DIR/build-bench by its
#   own build files.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
WORK="${BENCH_WORK:-/tmp/corvantis-batch-bench}"
STATEMENTS=200
ROWS=2000
BEFORE=""
while [ $# -gt 0 ]; do
    case "$1" in
        --statements) STATEMENTS="$2"; shift 2 ;;
        --rows) ROWS="$2"; shift 2 ;;
        --before) BEFORE="$(cd "$2" && pwd)"; shift 2 ;;
        *) echo "usage: bench/batch_bench.sh [--statements N] [--rows N] [--before DIR]" >&2; exit 2 ;;
    esac
done

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF -DCORVANTIS_GUI=OFF \
    -DCORVANTIS_XLSXWRITER_PREFIX="$("$ROOT/libxlsxwriter/build.sh" linux)" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target corvantis >/dev/null
# The statements are made once for each count and size, and kept for the next run.
WORK="$WORK/$STATEMENTS-$ROWS"
mkdir -p "$WORK"
cp "$BUILD/corvantis" "$WORK/"
if [ -n "$BEFORE" ]; then
    cmake -S "$BEFORE" -B "$BEFORE/build-bench" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF \
        -DCORVANTIS_GUI=OFF >/dev/null
    cmake --build "$BEFORE/build-bench" -j"$(nproc)" --target corvantis >/dev/null
    cp "$BEFORE/build-bench/corvantis" "$WORK/corvantis-before"
fi
for i in $(seq 1 "$STATEMENTS"); do
    [ -f "$WORK/s$i.txt" ] ||
        python3 "$ROOT/bench/make_statement.py" "$WORK/s$i.txt" --rows "$ROWS" --seed "$i"
done
cd "$WORK"
files=(s*.txt)

# One run of PROGRAM with the options: "wall processor" seconds.
timed() {
    local program="$1"
    shift
    { /usr/bin/time -f '%e %U %S' "./$program" "$@" "${files[@]}" >/dev/null; } 2>&1 |
        awk 'END { print $1, $2 + $3 }'
}
smaller() { if [ -z "$1" ] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }

kinds=("corvantis --jobs 1" "corvantis --jobs 2"
       "corvantis --jobs 1 --keep-going --portfolio portfolio.xlsx --json"
       "corvantis --jobs 2 --keep-going --portfolio portfolio.xlsx --json")
[ -n "$BEFORE" ] && kinds=("corvantis-before" "${kinds[@]}")
declare -A wall cpu
for _ in 1 2 3; do
    for kind in "${kinds[@]}"; do
        # shellcheck disable=SC2086
        read -r t c < <(timed $kind)
        wall[$kind]=$(smaller "${wall[$kind]:-}" "$t") cpu[$kind]=$(smaller "${cpu[$kind]:-}" "$c")
    done
done
first="${kinds[0]}"
printf '%d statements of %d rows, fastest of three runs; against the first line:\n\n' "$STATEMENTS" "$ROWS"
echo "| run | wall s | processor s | wall / first | processor / first |"
echo "|---|---|---|---|---|"
for kind in "${kinds[@]}"; do
    printf '| %s | %.3f | %.3f | %.2f | %.2f |\n' "$kind" "${wall[$kind]}" "${cpu[$kind]}" \
        "$(echo "${wall[$kind]} / ${wall[$first]}" | bc -l)" "$(echo "${cpu[$kind]} / ${cpu[$first]}" | bc -l)"
done
