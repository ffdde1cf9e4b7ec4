#!/usr/bin/env bash
# What the operations a forecast leans on cost on each system (bench/platform_costs.cpp): the
# Linux build, and the Windows build under Wine, each run as it is and on one processor alone.
# Under Wine a request to its server is a round trip to another process; where that is dear on
# a machine (waking a process on another processor), the one-processor figures show it.
# Prints a Markdown table of nanoseconds per operation. Builds what it needs into $WORK (the
# Windows libraries as ./dev test-windows builds them, which it needs to have run once).
#   bench/platform_costs.sh [--cpu N]   (the one processor, 0 unless given)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/windows_configure.sh
. "$ROOT/bench/windows_configure.sh"
# shellcheck source=windows/wine_server.sh
. "$ROOT/windows/wine_server.sh"
WORK="${BENCH_WORK:-/tmp/corvantis-platform-costs}"
JOBS="${JOBS:-6}"
CPU=0
if [ "${1:-}" = --cpu ]; then CPU="$2"; shift 2; fi
[ $# -eq 0 ] || { echo "usage: bench/platform_costs.sh [--cpu N]" >&2; exit 2; }
mkdir -p "$WORK/run"

cmake -S "$ROOT" -B "$WORK/build-linux" -DCMAKE_BUILD_TYPE=Release -DCORVANTIS_TESTS=OFF \
    -DCORVANTIS_GUI=OFF -DCORVANTIS_BENCH=ON \
    -DCORVANTIS_XLSXWRITER_PREFIX="$(JOBS="$JOBS" "$ROOT/libxlsxwriter/build.sh" linux)" >/dev/null
cmake --build "$WORK/build-linux" -j"$JOBS" --target bench_platform_costs >/dev/null
deps="$(JOBS="$JOBS" "$ROOT/windows/build_deps.sh" "$ROOT/build-win/deps" | tail -n 1)"
windows_configure "$ROOT" "$WORK/build-windows" "$deps" -DCORVANTIS_BENCH=ON
cmake --build "$WORK/build-windows" -j"$JOBS" --target bench_platform_costs >/dev/null

WINE="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
WINESERVER="$(dirname "$(realpath "$WINE")")/wineserver"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$WORK/wine-prefix"
# Runs the Windows bench under a Wine server started for it, with `taskset` args before both.
under_wine() {
    keep_wine_server_up "$WINE" "$@"
    "$@" "$WINE" "$WORK/build-windows/bench_platform_costs.exe" "$WORK/run"
    "$WINESERVER" -k 2>/dev/null || true
}
cd "$WORK/run"
declare -A ns
read_lines() {  # $1: the column; stdin: the bench's lines
    local name value
    while IFS= read -r line; do
        name="$(echo "${line:0:16}" | sed 's/ *$//')"
        value="$(echo "${line:16}" | awk '{print $1}')"
        ns["$1 $name"]="$value"
        names["$name"]=1
        [[ " ${order[*]:-} " == *" $name "* ]] || order+=("$name")
    done
}
declare -A names
order=()
read_lines linux < <("$WORK/build-linux/bench_platform_costs" "$WORK/run")
read_lines "linux-1" < <(taskset -c "$CPU" "$WORK/build-linux/bench_platform_costs" "$WORK/run")
read_lines wine < <(under_wine)
read_lines "wine-1" < <(under_wine taskset -c "$CPU")

echo "Machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1). Run $(date -u +%Y-%m-%d)."
echo "Nanoseconds per operation, fastest of five rounds; \"1 CPU\": the program (and Wine's server) on processor $CPU alone."
echo
echo "| operation | Linux | Linux, 1 CPU | Wine | Wine, 1 CPU | Wine / Linux |"
echo "|---|---|---|---|---|---|"
# A figure as the table shows it: whole nanoseconds from 100 up, "-" for none.
shown() { [ -n "$1" ] && awk -v x="$1" 'BEGIN { printf (x >= 100 ? "%.0f" : "%.1f"), x }' || echo -; }
for name in "${order[@]}"; do
    l="${ns[linux $name]:-}" w="${ns[wine $name]:-}"
    ratio="-"
    [ -n "$l" ] && [ -n "$w" ] && ratio="$(printf '%.1f' "$(echo "$w / $l" | bc -l)")"
    echo "| $name | $(shown "$l") | $(shown "${ns[linux-1 $name]:-}") | $(shown "$w") |" \
        "$(shown "${ns[wine-1 $name]:-}") | $ratio |"
done
