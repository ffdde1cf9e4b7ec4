#!/usr/bin/env bash
# Benchmarks the whole program (read, forecast, write) on generated statements of 10,000,
# 100,000 and 1,000,000 rows in two mixes, against references measured in the same run:
# reading the file once (cat > /dev/null), compressing the report's own parts with `zip -1`, and
# libxlsxwriter alone writing the same cells as the report's detail sheets; and, with --before,
# against an earlier version of the program run turn about with this one on the same statements.
#   bench/run_bench.sh [--sizes "10000 100000"] [--worst-sizes "200000"] [--before DIR]
#                      [--update-readme]
# --worst-sizes: the sizes of the worst mix (the --sizes by default).
# --before DIR: a checkout of the earlier version (git worktree add DIR COMMIT), whose benchmark
#   programs are built in DIR/build-bench by its own build files (the system's libxlsxwriter,
#   libxlsxwriter-dev, for a version that links that).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
WORK="${BENCH_WORK:-/tmp/corvantis-bench}"
SIZES="10000 100000 1000000"
WORST_SIZES=""
BEFORE=""
UPDATE_README=0
while [ $# -gt 0 ]; do
    case "$1" in
        --sizes) SIZES="$2"; shift 2 ;;
        --worst-sizes) WORST_SIZES="$2"; shift 2 ;;
        --before) BEFORE="$(cd "$2" && pwd)"; shift 2 ;;
        --update-readme) UPDATE_README=1; shift ;;
        *) echo "usage: bench/run_bench.sh [--sizes \"N ...\"] [--worst-sizes \"N ...\"] [--before DIR] [--update-readme]" >&2; exit 2 ;;
    esac
done
WORST_SIZES="${WORST_SIZES:-$SIZES}"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF -DCORVANTIS_GUI=OFF \
    -DCORVANTIS_XLSXWRITER_PREFIX="$("$ROOT/libxlsxwriter/build.sh" linux)" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target bench_run_stages bench_xlsx_alone bench_cancel_latency >/dev/null
if [ -n "$BEFORE" ]; then
    cmake -S "$BEFORE" -B "$BEFORE/build-bench" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF \
        -DCORVANTIS_GUI=OFF >/dev/null
    cmake --build "$BEFORE/build-bench" -j"$(nproc)" --target bench_run_stages >/dev/null
fi
mkdir -p "$WORK"

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }
smaller() { if [ -z "$1" ] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N); echo "$e - $s" | bc -l; }

table="| mix | rows | file MB | read s | forecast s | write s | total s | processor s | before total s | before processor s | processor / before | peak MB | before peak MB | report MB | before report MB | cat s | zip -1 s | xlsx alone s |
|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
declare -A stage    # "label rows" -> "read forecast write total" seconds
declare -A figures  # "label rows" -> "total cat alone" seconds, "peak file" MB
declare -A against  # "label rows" -> "total cpu before_total before_cpu peak before_peak report before_report"
# Runs bench_run_stages of build folder $1 on statement $2 into report $3; prints its line with
# the processor time (user + system) added as cpu_s.
stages_of() {
    local times; times="$(mktemp)"
    local o; o=$(/usr/bin/time -f '%U %S' -o "$times" "$1/bench_run_stages" "$2" "$3")
    echo "$o cpu_s=$(awk 'END { printf "%.3f", $1 + $2 }' "$times")"
    rm -f "$times"
}
# The physical reference for the report's compression: its own parts, zipped at zlib's level 1.
zip_seconds() {
    local parts; parts="$(mktemp -d)"
    unzip -q "$1" -d "$parts"
    local s; s=$(cd "$parts" && seconds zip -1 -q -r -X "$parts.zip" .)
    rm -rf "$parts" "$parts.zip"
    echo "$s"
}
run_case() {
    local mix="$1" rows="$2" extra="${3:-}" label="${4:-$1}"
    local stmt="$WORK/${label}_${rows}.txt"
    [ -f "$stmt" ] || python3 "$ROOT/bench/make_statement.py" "$stmt" --rows "$rows" --mix "$mix" $extra
    local file_mb; file_mb=$(echo "$(stat -c %s "$stmt") / 1048576" | bc -l)
    cat "$stmt" >/dev/null  # warm the page cache like a second look at the file would
    local cat_s; cat_s=$(seconds cat "$stmt")
    cat_s=$(printf '%s\n' "$cat_s" "$(seconds cat "$stmt")" "$(seconds cat "$stmt")" | sort -g | head -1)
    # A shared machine's timings scatter by a third from run to run: the fastest of three runs
    # stands for each (two for the worst mix at a million rows, whose runs take minutes). The
    # earlier version runs turn about with this one, so that a busy machine slows both alike.
    local repeat=3 out="" alone_s="" zip_s="" try fastest_read="" fastest_forecast="" fastest_write=""
    local before="" before_cpu="" cpu=""
    [ "$mix" = worst ] && [ "$rows" -ge 1000000 ] && repeat=2
    for ((try = 0; try < repeat; try++)); do
        local o; o=$(stages_of "$BUILD" "$stmt" "$WORK/${label}_${rows}.xlsx")
        if [ -z "$out" ] || (($(echo "$(field total_s "$o") < $(field total_s "$out")" | bc -l))); then out="$o"; fi
        cpu=$(smaller "$cpu" "$(field cpu_s "$o")")
        fastest_read=$(smaller "$fastest_read" "$(field read_s "$o")")
        fastest_forecast=$(smaller "$fastest_forecast" "$(field forecast_s "$o")")
        fastest_write=$(smaller "$fastest_write" "$(field write_s "$o")")
        if [ -n "$BEFORE" ]; then
            local b; b=$(stages_of "$BEFORE/build-bench" "$stmt" "$WORK/${label}_${rows}_before.xlsx")
            if [ -z "$before" ] || (($(echo "$(field total_s "$b") < $(field total_s "$before")" | bc -l))); then before="$b"; fi
            before_cpu=$(smaller "$before_cpu" "$(field cpu_s "$b")")
        fi
        local a; a=$(field xlsx_alone_s "$("$BUILD/bench_xlsx_alone" "$stmt" "$WORK/alone.xlsx")")
        alone_s=$(smaller "$alone_s" "$a")
        zip_s=$(smaller "$zip_s" "$(zip_seconds "$WORK/${label}_${rows}.xlsx")")
    done
    local total peak; total=$(field total_s "$out"); peak=$(field peak_mb "$out")
    local b_total="-" b_peak="-" b_report="-" b_cpu="-" ratio="-"
    if [ -n "$before" ]; then
        b_total=$(field total_s "$before") b_peak=$(field peak_mb "$before")
        b_report=$(field report_mb "$before") b_cpu="$before_cpu"
        ratio=$(printf '%.2f' "$(echo "$cpu / $before_cpu" | bc -l)")
        against["$label $rows"]="$total $cpu $b_total $b_cpu $peak $b_peak $(field report_mb "$out") $b_report"
    fi
    table+="
$(printf '| %s | %s | %.0f | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %.3f | %.3f | %s |' \
    "$label" "$rows" "$file_mb" "$(field read_s "$out")" "$(field forecast_s "$out")" \
    "$(field write_s "$out")" "$total" "$cpu" "$b_total" "$b_cpu" "$ratio" "$peak" "$b_peak" \
    "$(field report_mb "$out")" "$b_report" "$cat_s" "$zip_s" "$alone_s")"
    # Growth is judged stage by stage, each on its fastest run: the run with the fastest total
    # may have had a slow stage while something else took the machine.
    stage["$label $rows"]="$fastest_read $fastest_forecast $fastest_write $total"
    figures["$label $rows"]="$total $cat_s $alone_s $peak $file_mb"
    echo "$label $rows: $out" >&2
    [ -z "$before" ] || echo "$label $rows before: $before" >&2
}

for rows in $SIZES; do run_case typical "$rows"; done
for rows in $WORST_SIZES; do run_case worst "$rows"; done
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
# Against the earlier version: processor time (user + system, which another busy process on the
# machine disturbs less than the wall clock) and the wall clock, the report's size and the peak.
# judge_before MIX ROWS "LIMIT (times the earlier total)"
judge_before() {
    [ -n "${against[$1 $2]:-}" ] || return 0
    local total cpu b_total b_cpu peak b_peak report b_report
    read -r total cpu b_total b_cpu peak b_peak report b_report <<<"${against[$1 $2]}"
    targets+="
$(printf -- '- %s, %s rows, against the earlier version: processor %.2f s of %.2f s = %.2f x, wall %.2f s of %.2f s = %.2f x, against %s x: %s; report %.2f x against 1.4 x: %s; peak %.0f MB against %.0f MB + 10 %%: %s.' \
    "$1" "$2" "$cpu" "$b_cpu" "$(echo "$cpu / $b_cpu" | bc -l)" "$total" "$b_total" \
    "$(echo "$total / $b_total" | bc -l)" "$3" "$(verdict "$cpu" "$(echo "$3 * $b_cpu" | bc -l)")" \
    "$(echo "$report / $b_report" | bc -l)" "$(verdict "$report" "$(echo "1.4 * $b_report" | bc -l)")" \
    "$peak" "$b_peak" "$(verdict "$peak" "$(echo "1.1 * $b_peak" | bc -l)")")"
}
judge_before typical 1000000 0.5
judge_before worst 200000 0.4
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
