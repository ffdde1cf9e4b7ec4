#!/usr/bin/env bash
# What the portfolio and the JSON lines cost a firm's quarter-end batch: times one run of the
# program over many generated statements plainly, and again with --keep-going --portfolio
# --json, fastest of three runs each, and prints both and the difference, in wall-clock and in
# processor time.
#   bench/batch_bench.sh [--statements 200] [--rows 2000]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
WORK="${BENCH_WORK:-/tmp/corvantis-batch-bench}"
STATEMENTS=200
ROWS=2000
while [ $# -gt 0 ]; do
    case "$1" in
        --statements) STATEMENTS="$2"; shift 2 ;;
        --rows) ROWS="$2"; shift 2 ;;
        *) echo "usage: bench/batch_bench.sh [--statements N] [--rows N]" >&2; exit 2 ;;
    esac
done

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF -DCORVANTIS_GUI=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target corvantis >/dev/null
rm -rf "$WORK" && mkdir -p "$WORK"
cp "$BUILD/corvantis" "$WORK/"
for i in $(seq 1 "$STATEMENTS"); do
    python3 "$ROOT/bench/make_statement.py" "$WORK/s$i.txt" --rows "$ROWS" --seed "$i"
done
cd "$WORK"
files=(s*.txt)

# The fastest of three runs: wall-clock seconds and processor seconds (user + system), which
# another busy process on the machine disturbs less.
fastest() {
    local best="" best_cpu=""
    for _ in 1 2 3; do
        local t cpu
        read -r t cpu < <(
            { /usr/bin/time -f '%e %U %S' ./corvantis "$@" "${files[@]}" >/dev/null; } 2>&1 |
                awk 'END { print $1, $2 + $3 }')
        if [ -z "$best" ] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
        if [ -z "$best_cpu" ] || (($(echo "$cpu < $best_cpu" | bc -l))); then best_cpu=$cpu; fi
    done
    echo "$best $best_cpu"
}

read -r plain plain_cpu < <(fastest)
read -r full full_cpu < <(fastest --keep-going --portfolio portfolio.xlsx --json)
printf 'statements %d of %d rows, plain against --keep-going --portfolio --json:\n' "$STATEMENTS" "$ROWS"
printf '  wall      %.3f s against %.3f s, %+.1f %%\n' \
    "$plain" "$full" "$(echo "($full - $plain) / $plain * 100" | bc -l)"
printf '  processor %.3f s against %.3f s, %+.1f %%\n' \
    "$plain_cpu" "$full_cpu" "$(echo "($full_cpu - $plain_cpu) / $plain_cpu * 100" | bc -l)"
