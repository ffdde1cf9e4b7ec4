#!/usr/bin/env bash
# Chooses the zlib level libxlsxwriter compresses the report at: builds libxlsxwriter by its
# recipe at each level (CORVANTIS_ZIP_LEVEL), links bench_run_stages against each, and runs all
# of them turn about on the same statements, printing the write stage's wall and the whole run's
# processor time (fastest of three) and the report's size for each level.
#   bench/zip_levels.sh [--levels "1 2 3 4 5 6"] STATEMENT ...
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-levels"
LEVELS="1 2 3 4 5 6"
if [ "${1:-}" = --levels ]; then
    LEVELS="$2"
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: bench/zip_levels.sh [--levels \"N ...\"] STATEMENT ..." >&2; exit 2; }

# One library folder whose library is swapped level by level: only the link is redone.
lib="$BUILD/libxlsxwriter"
mkdir -p "$BUILD/programs"
for level in $LEVELS; do
    prefix="$(CORVANTIS_ZIP_LEVEL="$level" "$ROOT/libxlsxwriter/build.sh" linux)"
    if [ ! -d "$lib" ]; then cp -r "$prefix" "$lib"; fi
    cp "$prefix/lib/libxlsxwriter.a" "$lib/lib/libxlsxwriter.a"
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF \
        -DCORVANTIS_GUI=OFF -DCORVANTIS_XLSXWRITER_PREFIX="$lib" >/dev/null
    cmake --build "$BUILD" -j"$(nproc)" --target bench_run_stages >/dev/null
    cp "$BUILD/bench_run_stages" "$BUILD/programs/level$level"
done

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }
smaller() { if [ -z "$1" ] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }
echo "| statement | level | write s | processor s | report MB |"
echo "|---|---|---|---|---|"
for stmt in "$@"; do
    declare -A write=() cpu=() size=()
    for _ in 1 2 3; do
        for level in $LEVELS; do
            times="$(mktemp)"
            o=$(/usr/bin/time -f '%U %S' -o "$times" "$BUILD/programs/level$level" "$stmt" "$BUILD/level.xlsx")
            write[$level]=$(smaller "${write[$level]:-}" "$(field write_s "$o")")
            cpu[$level]=$(smaller "${cpu[$level]:-}" "$(awk 'END { printf "%.3f", $1 + $2 }' "$times")")
            size[$level]=$(field report_mb "$o")
            rm -f "$times"
        done
    done
    for level in $LEVELS; do
        echo "| $(basename "$stmt") | $level | ${write[$level]} | ${cpu[$level]} | ${size[$level]} |"
    done
done
