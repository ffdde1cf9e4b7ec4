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

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF -DCORVANTIS_GUI=OFF \
    -DCORVANTIS_XLSXWRITER_PREFIX="$("$ROOT/libxlsxwriter/build.sh" linux)" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target bench_run_stages bench_xlsx_alone bench_cancel_latency >/dev/null
mkdir -p "$WORK"

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }
smaller() { if [ -z "$1" ] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N); echo "$e - $s" | bc -l; }

table="| mix | rows | file MB | read s | forecast s | write s | total s | peak MB | report MB | cat s | xlsx alone s | total / cat | total / xlsx alone | peak / file |
|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
declare -A stage    # "label rows" -> "read forecast write total" seconds
declare -A figures  # "label rows" -> "total cat alone" seconds, "peak file" MB
run_case() {
    local mix="$1" rows="$2" extra="${3:-}" label="${4:-$1}"
    local stmt="$WORK/${label}_${rows}.txt"
    [ -f "$stmt" ] || python3 "$ROOT/bench/make_statement.py" "$stmt" --rows "$rows" --mix "$mix" $extra
    local file_mb; file_mb=$(echo "$(stat -c %s "$stmt") / 1048576" | bc -l)
    cat "$stmt" >/dev/null  # warm the page cache like a second look at the file would
    local cat_s; cat_s=$(seconds cat "$stmt")
    cat_s=$(printf '%s\n' "$cat_s" "$(seconds cat "$stmt")" "$(seconds cat "$stmt")" | sort -g | head -1)
    # A shared machine's timings scatter by a third from run to run: the fastest of three runs
    # stands for each (two for the worst mix at a million rows, whose runs take minutes).
    local repeat=3 out="" alone_s="" try fastest_read="" fastest_forecast="" fastest_write=""
    [ "$mix" = worst ] && [ "$rows" -ge 1000000 ] && repeat=2
    for ((try = 0; try < repeat; try++)); do
        local o; o=$("$BUILD/bench_run_stages" "$stmt" "$WORK/${label}_${rows}.xlsx")
        if [ -z "$out" ] || (($(echo "$(field total_s "$o") < $(field total_s "$out")" | bc -l))); then out="$o"; fi
        fastest_read=$(smaller "$fastest_read" "$(field read_s "$o")")
        fastest_forecast=$(smaller "$fastest_forecast" "$(field forecast_s "$o")")
        fastest_write=$(smaller "$fastest_write" "$(field write_s "$o")")
        local a; a=$(field xlsx_alone_s "$("$BUILD/bench_xlsx_alone" "$stmt" "$WORK/alone.xlsx")")
        if [ -z "$alone_s" ] || (($(echo "$a < $alone_s" | bc -l))); then alone_s="$a"; fi
    done
    local total peak; total=$(field total_s "$out"); peak=$(field peak_mb "$out")
    table+="
$(printf '| %s | %s | %.0f | %s | %s | %s | %s | %s | %s | %.3f | %s | %.1f | %.2f | %.2f |' \
    "$label" "$rows" "$file_mb" "$(field read_s "$out")" "$(field forecast_s "$out")" \
    "$(field write_s "$out")" "$total" "$peak" "$(field report_mb "$out")" "$cat_s" "$alone_s" \
    "$(echo "$total / ($cat_s + 0.0001)" | bc -l)" "$(echo "$total / ($alone_s + 0.0001)" | bc -l)" \
    "$(echo "$peak / $file_mb" | bc -l)")"
    # Growth is judged stage by stage, each on its fastest run: the run with the fastest total
    # may have had a slow stage while something else took the machine.
    stage["$label $rows"]="$fastest_read $fastest_forecast $fastest_write $total"
    figures["$label $rows"]="$total $cat_s $alone_s $peak $file_mb"
    echo "$label $rows: $out" >&2
}

for rows in $SIZES; do run_case typical "$rows"; done
for rows in $SIZES; do run_case worst "$rows"; done
# The checks that compare rows with each other, on inputs made to defeat them: half the rows
# quote one PAN with names all different, and every row the same as the others.
for rows in $SIZES; do
    [ "$rows" -ge 100000 ] || continue
    run_case clean "$rows" "--one-pan-names $((rows / 2))" one-pan-names
    run_case clean "$rows" "--identical $rows" identical
done

# Growth from 100,000 to 1,000,000 rows: a stage that is linear in the rows grows about 10 times.
scaling=""
for label in typical worst one-pan-names identical; do
    small="${stage[$label 100000]:-}" large="${stage[$label 1000000]:-}"
    [ -n "$small" ] && [ -n "$large" ] || continue
    read -r s_read s_fc s_write s_total <<<"$small"
    read -r l_read l_fc l_write l_total <<<"$large"
    scaling+="
$(printf '| %s | %.1f | %.1f | %.1f | %.1f |' "$label" "$(echo "$l_read / $s_read" | bc -l)" \
    "$(echo "$l_fc / $s_fc" | bc -l)" "$(echo "$l_write / $s_write" | bc -l)" \
    "$(echo "$l_total / $s_total" | bc -l)")"
done
if [ -n "$scaling" ]; then
    table+="

1,000,000 rows against 100,000 (times as long; each stage on its fastest run):

| mix | read | forecast | write | total |
|---|---|---|---|---|$scaling"
fi

# The targets, judged on the 1,000,000-row runs.
verdict() { if (($(echo "$1 <= $2" | bc -l))); then echo met; else echo missed; fi; }
targets=""
# judge MIX "TIME LIMIT (bc, of total cat_s alone_s peak file_mb)" "ITS WORDS" "MEMORY LIMIT" "ITS WORDS"
judge() {
    [ -n "${figures[$1 1000000]:-}" ] || return 0
    local total cat_s alone_s peak file_mb limit mem
    read -r total cat_s alone_s peak file_mb <<<"${figures[$1 1000000]}"
    limit=$(echo "$2" | sed "s/cat_s/$cat_s/; s/alone_s/$alone_s/" | bc -l)
    mem=$(echo "$4" | sed "s/file_mb/$file_mb/" | bc -l)
    targets+="
$(printf -- '- %s, 1,000,000 rows: %.2f s against %s = %.2f s: %s; peak %.0f MB against %s = %.0f MB: %s.' \
    "$1" "$total" "$3" "$limit" "$(verdict "$total" "$limit")" "$peak" "$5" "$mem" \
    "$(verdict "$peak" "$mem")")"
}
judge typical "3 * cat_s + 2" "3 x cat + 2 s" "1.5 * file_mb" "1.5 x file"
judge worst "1.3 * alone_s" "1.3 x xlsx alone" "1.5 * file_mb + 200" "1.5 x file + 200 MB"
if [ -n "$scaling" ]; then
    worst_growth=$(grep -o '[0-9.]*' <<<"$(sed 's/^| [a-z-]* //' <<<"$scaling")" | sort -g | tail -1)
    targets+="
$(printf -- '- growth from 100,000 to 1,000,000 rows, largest of any stage and mix: %.1f times against 12: %s.' \
    "$worst_growth" "$(verdict "$worst_growth" 12)")"
fi
[ -n "$targets" ] && table+="

Targets:
$targets"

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
