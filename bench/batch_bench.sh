#!/usr/bin/env bash
# What the portfolio and the JSON lines cost a firm's quarter-end batch: times one run of the
# program over many generated statements plainly, and again with --keep-going --portfolio
# --json, fastest of three runs each, and prints both and the difference.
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

fastest() {
    local best=""
    for _ in 1 2 3; do
        local s e t
        s=$(date +%s.%N)
        ./corvantis "$@" "${files[@]}" >/dev/null
        e=$(date +%s.%N)
        t=$(echo "$e - $s" | bc -l)
        if [ -z "$best" ] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
    done
    echo "$best"
}

plain=$(fastest)
full=$(fastest --keep-going --portfolio portfolio.xlsx --json)
printf 'statements %d of %d rows: plain %.3f s, with --keep-going --portfolio --json %.3f s, %+.1f %%\n' \
    "$STATEMENTS" "$ROWS" "$plain" "$full" "$(echo "($full - $plain) / $plain * 100" | bc -l)"
