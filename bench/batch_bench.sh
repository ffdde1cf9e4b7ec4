#!/usr/bin/env bash
# What the portfolio and the JSON lines cost a firm's quarter-end batch: times one run of the
# program over many generated statements plainly, and again with --keep-going --portfolio
# --json, fastest of three runs each, and prints both and the difference, in wall-clock and in
# processor time. Needs GNU time (/usr/bin/time) and bc.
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

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF -DCORVANTIS_GUI=OFF \
    -DCORVANTIS_XLSXWRITER_PREFIX="$("$ROOT/libxlsxwriter/build.sh" linux)" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target corvantis >/dev/null
# The statements are made once for each count and size, and kept for the next run.
WORK="$WORK/$STATEMENTS-$ROWS"
mkdir -p "$WORK"
cp "$BUILD/corvantis" "$WORK/"
for i in $(seq 1 "$STATEMENTS"); do
    [ -f "$WORK/s$i.txt" ] ||
        python3 "$ROOT/bench/make_statement.py" "$WORK/s$i.txt" --rows "$ROWS" --seed "$i"
done
cd "$WORK"
files=(s*.txt)

# One run: "wall processor" seconds, processor being user + system time.
timed() {
    { /usr/bin/time -f '%e %U %S' ./corvantis "$@" "${files[@]}" >/dev/null; } 2>&1 |
        awk 'END { print $1, $2 + $3 }'
}
smaller() { if [ -z "$1" ] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }

# The fastest of three runs each, the two kinds taking turns so that another busy process on the
# machine slows both alike; processor time is disturbed less by it than wall-clock time.
plain="" plain_cpu="" full="" full_cpu=""
for _ in 1 2 3; do
    read -r t cpu < <(timed)
    plain=$(smaller "$plain" "$t") plain_cpu=$(smaller "$plain_cpu" "$cpu")
    read -r t cpu < <(timed --keep-going --portfolio portfolio.xlsx --json)
    full=$(smaller "$full" "$t") full_cpu=$(smaller "$full_cpu" "$cpu")
done
printf 'statements %d of %d rows, plain against --keep-going --portfolio --json:\n' "$STATEMENTS" "$ROWS"
printf '  wall      %.3f s against %.3f s, %+.1f %%\n' \
    "$plain" "$full" "$(echo "($full - $plain) / $plain * 100" | bc -l)"
printf '  processor %.3f s against %.3f s, %+.1f %%\n' \
    "$plain_cpu" "$full_cpu" "$(echo "($full_cpu - $plain_cpu) / $plain_cpu * 100" | bc -l)"
