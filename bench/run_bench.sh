#!/usr/bin/env bash
# Benchmarks the whole program (read, forecast, write) on generated statements of 10,000,
# 100,000 and 1,000,000 rows in two mixes, against two references measured in the same run:
# reading the file once (cat > /dev/null) and libxlsxwriter alone writing the same cells as the
# report's detail sheets.
#   bench/run_bench.sh [--sizes "10000 100000"] [--update-readme]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
WORK="${BENCH_WORK:-/tmp/corvantis-bench}"
SIZES="10000 100000 1000000"
UPDATE_README=0
while [ $# -gt 0 ]; do
    case "$1" in
        --sizes) SIZES="$2"; shift 2 ;;
        --update-readme) UPDATE_README=1; shift ;;
        *) echo "usage: bench/run_bench.sh [--sizes \"N ...\"] [--update-readme]" >&2; exit 2 ;;
    esac
done

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF -DCORVANTIS_GUI=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target bench_run_stages bench_xlsx_alone >/dev/null
mkdir -p "$WORK"

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N); echo "$e - $s" | bc -l; }

table="| mix | rows | file MB | read s | forecast s | write s | total s | peak MB | report MB | cat s | xlsx alone s | total / cat | total / xlsx alone | peak / file |
|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
run_case() {
    local mix="$1" rows="$2" extra="${3:-}" label="${4:-$1}"
    local stmt="$WORK/${label}_${rows}.txt"
    [ -f "$stmt" ] || python3 "$ROOT/bench/make_statement.py" "$stmt" --rows "$rows" --mix "$mix" $extra
    local file_mb; file_mb=$(echo "$(stat -c %s "$stmt") / 1048576" | bc -l)
    cat "$stmt" >/dev/null  # warm the page cache like a second look at the file would
    local cat_s; cat_s=$(seconds cat "$stmt")
    local out; out=$("$BUILD/bench_run_stages" "$stmt" "$WORK/${label}_${rows}.xlsx")
    local alone; alone=$("$BUILD/bench_xlsx_alone" "$stmt" "$WORK/alone.xlsx")
    local alone_s; alone_s=$(field xlsx_alone_s "$alone")
    local total peak; total=$(field total_s "$out"); peak=$(field peak_mb "$out")
    table+="
$(printf '| %s | %s | %.0f | %s | %s | %s | %s | %s | %s | %.3f | %s | %.1f | %.2f | %.2f |' \
    "$label" "$rows" "$file_mb" "$(field read_s "$out")" "$(field forecast_s "$out")" \
    "$(field write_s "$out")" "$total" "$peak" "$(field report_mb "$out")" "$cat_s" "$alone_s" \
    "$(echo "$total / ($cat_s + 0.0001)" | bc -l)" "$(echo "$total / ($alone_s + 0.0001)" | bc -l)" \
    "$(echo "$peak / $file_mb" | bc -l)")"
    echo "$label $rows: $out" >&2
}

for rows in $SIZES; do run_case typical "$rows"; done
for rows in $SIZES; do run_case worst "$rows"; done
run_case clean 100000 "--one-pan-names 50000" one-pan-50000-names
run_case clean 100000 "--identical 100000" identical-100000

machine="$(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1), $(free -g | awk '/Mem:/{print $2}') GB"
report="Machine: $machine. Run $(date -u +%Y-%m-%d).

$table"
echo "$report"

if [ "$UPDATE_README" = 1 ]; then
    python3 - "$ROOT/README.md" "$report" <<'PY'
import sys
path, body = sys.argv[1], sys.argv[2]
text = open(path).read()
start, end = "<!-- bench:start -->", "<!-- bench:end -->"
block = f"{start}\n{body}\n{end}"
if start in text:
    text = text[: text.index(start)] + block + text[text.index(end) + len(end):]
else:
    text += f"\n## Performance\n\nFigures of the last run of `bench/run_bench.sh --update-readme`:\n\n{block}\n"
open(path, "w").write(text)
PY
fi
