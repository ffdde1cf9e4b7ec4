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
# For the Windows build the functional tests' programs are built with MinGW into one program
# (each one's main renamed, called in turn), run once under Wine, and their workbooks compared
# by upstream's Python tests as above: upstream's unit tests need the TESTING build and stay on
# Linux.
# Usage: libxlsxwriter/upstream_tests.sh linux|windows SOURCE WORK LIBRARY CFLAGS [CMAKE FLAG ...]
#   SOURCE: the patched source; WORK: a scratch folder; LIBRARY: the built libxlsxwriter.a;
#   CFLAGS and the CMake flags: those the library was built with.
set -euo pipefail

target="$1" src="$2" work="$3" library="$4" cflags="$5"
shift 5
flags=("$@")
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
case "$target" in
    linux | windows) ;;
    *) echo "usage: libxlsxwriter/upstream_tests.sh linux|windows SOURCE WORK LIBRARY CFLAGS [FLAG ...]" >&2
       exit 2 ;;
esac

# Runs a step with its output in a log that is shown only when the step fails.
quietly() {
    if ! "$@" >"$work/tests.log" 2>&1; then
        tail -n 60 "$work/tests.log" >&2
        echo "libxlsxwriter/upstream_tests.sh: failed: $(printf '%s ' "$@" | cut -c1-300)" >&2
        return 1
    fi
}
# The preprocessor settings of the library's configuration, for the programs compiled by hand.
defines=(-DUSE_DTOA_LIBRARY)
for f in "${flags[@]}"; do
    [ "$f" = -DUSE_FMEMOPEN=ON ] && defines+=(-DUSE_FMEMOPEN)
    [ "$f" = -DUSE_SYSTEM_MINIZIP=ON ] && defines+=(-DUSE_SYSTEM_MINIZIP)
done
libs=(-lminizip -lz -lpthread)

# Compares the workbooks the functional programs wrote (or, through $1, write) with Excel's, by
# upstream's Python tests; sets functional_result.
compare_functional() {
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
}

# The functional tests' programs for Windows, as one: each one's main renamed and called in turn,
# under Wine, in a Wine prefix of its own, in the folder where upstream's tests look for the
# workbooks. Each workbook is put aside, and the Python tests find it through a stand-in for the
# program that copies it back (a workbook is compared, then removed, and some twice).
windows_functional() {
    local cc=x86_64-w64-mingw32-gcc-posix functional="$src/test/functional/src" objects="$work/win"
    local made="$work/win/made" name
    mkdir -p "$objects" "$made"
    (cd "$functional" && ls test_*.c) | sed 's/\.c$//' >"$objects/names"
    # Each program's other globals (some define the same image data) made its own.
    quietly xargs -P "$JOBS" -I{} sh -c "$cc -c -O1 -w ${defines[*]} -Dmain=lxw_functional_{} \
        -I$src/include $functional/{}.c -o $objects/{}.o &&
        x86_64-w64-mingw32-objcopy --keep-global-symbol=lxw_functional_{} $objects/{}.o" \
        <"$objects/names"
    # The program that calls them (C text: its "\n" is for printf).
    # shellcheck disable=SC2028
    {
        echo '#include <stdio.h>'
        sed 's/.*/int lxw_functional_&(void);/' "$objects/names"
        echo 'static const struct { const char *name; int (*run)(void); } programs[] = {'
        sed 's/.*/    { "&", lxw_functional_& },/' "$objects/names"
        echo '};'
        echo 'int main(void) {'
        echo '    size_t i, failed = 0;'
        echo '    for (i = 0; i < sizeof(programs) / sizeof(programs[0]); i++)'
        echo '        if (programs[i].run() != 0 && ++failed)'
        echo '            printf("failed: %s\n", programs[i].name);'
        echo '    return failed != 0;'
        echo '}'
    } >"$objects/all.c"
    quietly "$cc" -O1 -static -o "$objects/all.exe" "$objects/all.c" "$objects"/test_*.o \
        "$library" /usr/x86_64-w64-mingw32/lib/libz.a
    local wine
    wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
    export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if ! (cd "$functional" && "$wine" "$objects/all.exe" >"$work/wine.log" 2>&1); then
        head -n 40 "$work/wine.log" >&2
        echo "libxlsxwriter/upstream_tests.sh: upstream's functional programs failed under Wine" >&2
        "$(dirname "$(realpath "$wine")")/wineserver" -k || true
        exit 1
    fi
    "$(dirname "$(realpath "$wine")")/wineserver" -w || true
    while read -r name; do
        mv "$functional/$name".xls? "$made/" 2>/dev/null || true
        printf '#!/bin/sh\ncp %s/%s.xls? . 2>/dev/null\nexit 0\n' "$made" "$name" >"$functional/$name"
        chmod +x "$functional/$name"
    done <"$objects/names"
    compare_functional
}

started=$SECONDS
if [ "$target" = windows ]; then
    windows_functional
    echo "libxlsxwriter upstream functional tests, workbooks written under Wine: $functional_result" \
        "(built and run in $((SECONDS - started)) s)" >&2
    exit 0
fi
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
compare_functional
echo "libxlsxwriter upstream unit tests: ${unit_result#RESULTS: }" >&2
echo "libxlsxwriter upstream functional tests: $functional_result" \
    "(unit and functional built and run in $((SECONDS - started)) s)" >&2
