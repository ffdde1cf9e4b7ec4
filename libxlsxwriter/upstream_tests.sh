#!/usr/bin/env bash
# Runs libxlsxwriter's own tests on the library as libxlsxwriter/build.sh patched and configured
# it, and fails when one fails; prints their counts. Called by build.sh once per recipe, so an
# unchanged recipe costs nothing (the result is cached with the library).
#   unit tests        upstream's test/unit programs (every folder its Makefile lists), compiled
#                     against the library built again with TESTING, which makes its internal
#                     functions visible to them, with the same settings otherwise
#   functional tests  upstream's test/functional programs, linked with the library that is
#                     installed, each writing a workbook that upstream's Python test compares
#                     with the one Excel wrote, run by the system's pytest (python3-pytest) as
#                     upstream's Makefile runs them
# Usage: libxlsxwriter/upstream_tests.sh linux SOURCE WORK LIBRARY CFLAGS [CMAKE FLAG ...]
#   SOURCE: the patched source; WORK: a scratch folder; LIBRARY: the built libxlsxwriter.a;
#   CFLAGS and the CMake flags: those the library was built with.
set -euo pipefail

target="$1" src="$2" work="$3" library="$4" cflags="$5"
shift 5
flags=("$@")
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$target" = linux ] || { echo "upstream_tests.sh: only the linux target runs here" >&2; exit 2; }

# Runs a step with its output in a log that is shown only when the step fails.
quietly() {
    if ! "$@" >"$work/tests.log" 2>&1; then
        tail -n 60 "$work/tests.log" >&2
        echo "libxlsxwriter/upstream_tests.sh: failed: $*" >&2
        return 1
    fi
}
# The preprocessor settings of the library's configuration, for the programs compiled by hand.
defines=(-DUSE_DTOA_LIBRARY -DUSE_SYSTEM_MINIZIP)
for f in "${flags[@]}"; do
    [ "$f" = -DUSE_FMEMOPEN=ON ] && defines+=(-DUSE_FMEMOPEN)
done
libs=(-lminizip -lz -lpthread)

started=$SECONDS
# --- Unit tests: the library again with TESTING, and one program of all of upstream's cases.
quietly cmake -S "$src" -B "$work/unit" "${flags[@]}" -DBUILD_TESTS=ON -DCMAKE_C_FLAGS="$cflags"
quietly cmake --build "$work/unit" -j"$JOBS" --target xlsxwriter
mkdir -p "$work/unit/objects"
# Each case compiled on its own, JOBS at a time: "source object" pairs for xargs.
(cd "$src/test/unit" && ls test_all.c ./*/test*.c) |
    sed -E "s#^(\./)?(.*)\.c\$#$src/test/unit/\2.c $work/unit/objects/\2.o#; s#(objects/[^ ]*)/#\1_#" \
    >"$work/unit/sources"
cc_unit="gcc -c -O0 -w -DTESTING -DCOLOR_OK ${defines[*]} -I$src/include -I$src/include/xlsxwriter"
# shellcheck disable=SC2016
quietly xargs -P "$JOBS" -n 2 sh -c "$cc_unit \"\$0\" -o \"\$1\"" <"$work/unit/sources"
quietly gcc -o "$work/unit/all" "$work/unit/objects"/*.o "$work/unit/libxlsxwriter.a" "${libs[@]}"
unit_log="$work/unit/run.log"
if ! (cd "$src" && "$work/unit/all" >"$unit_log" 2>&1); then
    grep -v '\[OK\]$' "$unit_log" | tail -n 60 >&2
    echo "libxlsxwriter/upstream_tests.sh: upstream's unit tests failed" >&2
    exit 1
fi
unit_result="$(grep -o 'RESULTS: .*' "$unit_log" | sed 's/ ran in .*//')"

# --- Functional tests: every program against the installed library, then the comparisons.
quietly make -C "$src/test/functional/src" -j"$JOBS" LIBXLSXWRITER="$library" \
    LIBS="$library ${libs[*]}" CFLAGS="-O1 -w ${defines[*]}"
functional_log="$work/functional.log"
# The system's Python, where python3-pytest is installed (not one a user put first on PATH).
python=/usr/bin/python3
if ! "$python" -c 'import pytest' 2>/dev/null; then
    echo "libxlsxwriter/upstream_tests.sh: upstream's functional tests need python3-pytest" \
        "(./dev installs it)" >&2
    exit 1
fi
if ! (cd "$src" && "$python" -m pytest -q -p no:cacheprovider test/functional \
        >"$functional_log" 2>&1); then
    grep -E '^(FAILED|ERROR) ' "$functional_log" | head -n 40 >&2
    tail -n 1 "$functional_log" >&2
    echo "libxlsxwriter/upstream_tests.sh: upstream's functional tests failed" >&2
    exit 1
fi
functional_result="$(tail -n 1 "$functional_log" | grep -oE '[0-9]+ passed.*' | sed 's/=*$//; s/ in [0-9.]*s.*//')"
echo "libxlsxwriter upstream unit tests: ${unit_result#RESULTS: }" >&2
echo "libxlsxwriter upstream functional tests: $functional_result" \
    "(unit and functional built and run in $((SECONDS - started)) s)" >&2
