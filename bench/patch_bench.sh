#!/usr/bin/env bash
# What each of libxlsxwriter's patches buys: builds the library with every patch (the shipped
# recipe), with none (Debian's libxlsxwriter as it is) and with each patch left out in turn, links
# the program against each (a build folder per variant, the corvantis target only) and times the
# program on the users' cases, every variant in turn in each round, fastest of the rounds:
#   typical   a statement of 1,000,000 rows of the typical mix
#   worst     a statement of 200,000 rows of the worst mix
#   batch     200 statements of 2,000 rows in one run (--jobs 1), a firm's quarter-end batch
# on Linux and, with the Windows build, under Wine; then the Windows build's time against the
# Linux build's on each case, both with every patch. Prints Markdown tables (wall and processor
# seconds: user + system of the program and its children; under Wine that leaves out
# wineserver, which runs apart). Needs GNU time (/usr/bin/time), bc, and for Windows what
# ./dev test-windows installs.
#   bench/patch_bench.sh [--systems "linux windows"] [--rounds 3] [--cases "typical worst batch"]
#                        [--variants "all none -fast-cell-xml ..."]
# A variant "-NAME" is every patch but NAME.patch; "all" and "none" as said.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/windows_configure.sh
. "$ROOT/bench/windows_configure.sh"
# shellcheck source=windows/wine_server.sh
. "$ROOT/windows/wine_server.sh"
WORK="${BENCH_WORK:-/tmp/corvantis-patch-bench}"
JOBS="${JOBS:-6}"
SYSTEMS="linux windows"
ROUNDS=3
CASES="typical worst batch"
ALL_PATCHES=(mingw-utf8-file-names.patch thread-safe.patch compression-level.patch
             fast-cell-xml.patch deflate-rows-while-writing.patch quiet-errors.patch
             reuse-row-memory.patch one-part-file.patch)
VARIANTS="all none"
for p in "${ALL_PATCHES[@]}"; do VARIANTS+=" -${p%.patch}"; done
while [ $# -gt 0 ]; do
    case "$1" in
        --systems) SYSTEMS="$2"; shift 2 ;;
        --rounds) ROUNDS="$2"; shift 2 ;;
        --cases) CASES="$2"; shift 2 ;;
        --variants) VARIANTS="$2"; shift 2 ;;
        *) echo "usage: bench/patch_bench.sh [--systems \"linux windows\"] [--rounds N] [--cases \"...\"] [--variants \"...\"]" >&2
           exit 2 ;;
    esac
done
mkdir -p "$WORK"
# The compiler cache, as ./dev uses it, with paths taken relative to each build folder, so that
# the variants' build folders share what does not depend on the library.
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR=/ CCACHE_NOHASHDIR=1
fi

# The patches of variant $1, as libxlsxwriter/build.sh takes them.
patches_of() {
    case "$1" in
        all) echo "${ALL_PATCHES[*]}" ;;
        none) echo "" ;;
        -*) local p kept=()
            for p in "${ALL_PATCHES[@]}"; do [ "$p" = "${1#-}.patch" ] || kept+=("$p"); done
            echo "${kept[*]}" ;;
    esac
}
# The library of variant $1 for system $2 (linux or windows): prints its prefix.
library_of() {
    CORVANTIS_XLSXWRITER_PATCHES="$(patches_of "$1")" CORVANTIS_XLSXWRITER_TESTS=0 JOBS="$JOBS" \
        "$ROOT/libxlsxwriter/build.sh" "$2"
}
# The Windows libraries besides libxlsxwriter (minizip, expat, nlohmann-json), built once.
windows_deps() {
    JOBS="$JOBS" "$ROOT/windows/build_deps.sh" "$WORK/win-deps" | tail -n 1
}
# Builds the program of variant $1 for system $2; prints the program's path.
program_of() {
    local variant="$1" system="$2" lib build="$WORK/build-$2/$1"
    lib="$(library_of "$variant" "$system")"
    # A build folder made from another checkout is made again: CMake refuses to reuse it.
    if [ -f "$build/CMakeCache.txt" ] &&
        ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$ROOT" "$build/CMakeCache.txt"; then
        rm -rf "$build"
    fi
    if [ "$system" = linux ]; then
        cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF \
            -DCORVANTIS_GUI=OFF -DCORVANTIS_BENCH=OFF -DCORVANTIS_XLSXWRITER_PREFIX="$lib" >/dev/null
        cmake --build "$build" -j"$JOBS" --target corvantis >/dev/null
        echo "$build/corvantis"
        return
    fi
    # Windows: the other libraries' prefix with this variant's libxlsxwriter in it.
    local deps="$WORK/win-deps-$variant"
    rm -rf "$deps" && cp -r "$WIN_DEPS" "$deps"
    rm -rf "$deps/include/xlsxwriter" "$deps/include/xlsxwriter.h"
    cp -r "$lib/include/." "$deps/include/" && cp "$lib/lib/libxlsxwriter.a" "$deps/lib/"
    windows_configure "$ROOT" "$build" "$deps" -DCORVANTIS_BENCH=OFF
    cmake --build "$build" -j"$JOBS" --target corvantis >/dev/null
    echo "$build/corvantis.exe"
}

# The statements, made once and kept for the next run.
cases_dir="$WORK/statements"
mkdir -p "$cases_dir/batch"
[ -f "$cases_dir/typical.txt" ] ||
    python3 "$ROOT/bench/make_statement.py" "$cases_dir/typical.txt" --rows 1000000 --mix typical
[ -f "$cases_dir/worst.txt" ] ||
    python3 "$ROOT/bench/make_statement.py" "$cases_dir/worst.txt" --rows 200000 --mix worst
for i in $(seq 1 200); do
    [ -f "$cases_dir/batch/s$i.txt" ] ||
        python3 "$ROOT/bench/make_statement.py" "$cases_dir/batch/s$i.txt" --rows 2000 --seed "$i"
done

WINE="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$WORK/wine-prefix"
if [[ " $SYSTEMS " == *" windows "* ]]; then
    WIN_DEPS="$(windows_deps)"
    # One Wine session for every run, kept up between them, so that no run pays its start.
    keep_wine_server_up "$WINE"
    WINESERVER="$(dirname "$(realpath "$WINE")")/wineserver"
    trap '"$WINESERVER" -k || true' EXIT
fi

declare -A program wall cpu
for system in $SYSTEMS; do
    for variant in $VARIANTS; do
        program["$system $variant"]="$(program_of "$variant" "$system")"
        echo "built $system $variant" >&2
    done
done

# One run of case $3 by the program of variant $2 on system $1: "wall processor" seconds. What
# it prints goes to a file, as when a user keeps it: under Wine /dev/null is a character device,
# to which the C runtime writes a character at a time, each with a request to Wine's server.
timed() {
    local exe="${program[$1 $2]}" run=() args=()
    [ "$1" = windows ] && run=("$WINE")
    case "$3" in
        typical | worst) args=("$3.txt") ;;
        batch) args=(--jobs 1 batch/s*.txt) ;;
    esac
    { /usr/bin/time -f '%e %U %S' "${run[@]}" "$exe" "${args[@]}" >"$WORK/printed.txt"; } 2>&1 |
        awk 'END { print $1, $2 + $3 }'
}
cd "$cases_dir"
smaller() { if [ -z "$1" ] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }
for ((round = 0; round < ROUNDS; round++)); do
    for system in $SYSTEMS; do
        # One run not counted first: the first run after the other system's was the slowest.
        timed "$system" "${VARIANTS%% *}" typical >/dev/null
        for variant in $VARIANTS; do
            for c in $CASES; do
                read -r t p < <(timed "$system" "$variant" "$c")
                wall["$system $variant $c"]=$(smaller "${wall[$system $variant $c]:-}" "$t")
                cpu["$system $variant $c"]=$(smaller "${cpu[$system $variant $c]:-}" "$p")
            done
        done
        echo "round $((round + 1)) of $ROUNDS done on $system" >&2
    done
done

ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
machine="$(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)"
echo "Machine: $machine. Run $(date -u +%Y-%m-%d), fastest of $ROUNDS rounds."
echo
echo "Seconds, wall / processor, and in brackets against every patch (wall / processor):"
header="| system | variant |" rule="|---|---|"
for c in $CASES; do header+=" $c |"; rule+="---|"; done
echo
echo "$header"
echo "$rule"
for system in $SYSTEMS; do
    for variant in $VARIANTS; do
        line="| $system | $variant |"
        for c in $CASES; do
            w="${wall[$system $variant $c]}" p="${cpu[$system $variant $c]}"
            line+=" $w / $p"
            if [ "$variant" != all ] && [ -n "${wall[$system all $c]:-}" ]; then
                line+=" ($(ratio "$w" "${wall[$system all $c]}") / $(ratio "$p" "${cpu[$system all $c]}"))"
            fi
            line+=" |"
        done
        echo "$line"
    done
done
if [[ " $SYSTEMS " == *" windows "* ]] && [[ " $SYSTEMS " == *" linux "* ]]; then
    echo
    echo "The Windows build under Wine against the Linux build, each with every patch (wall / processor):"
    echo
    echo "$header"
    echo "$rule"
    for variant in $VARIANTS; do
        line="| windows / linux | $variant |"
        for c in $CASES; do
            line+=" $(ratio "${wall[windows $variant $c]}" "${wall[linux $variant $c]}") / $(ratio "${cpu[windows $variant $c]}" "${cpu[linux $variant $c]}") |"
        done
        echo "$line"
    done
fi
