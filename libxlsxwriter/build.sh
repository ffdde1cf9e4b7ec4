#!/usr/bin/env bash
# Builds libxlsxwriter, the library that writes the report, from Debian's own source package of
# the version the system offers (libxlsxwriter-dev's), with the patches beside this script, as a
# static library for Linux or for Windows (MinGW-w64), and runs upstream's own tests on the result
# (upstream_tests.sh: for Linux the unit and functional tests, for Windows the functional tests'
# workbooks written under Wine), failing when one fails. One recipe for both systems:
#   USE_DTOA_LIBRARY    numbers as the shortest text that reads back as the same double, by the
#                       locale-free formatter libxlsxwriter ships, instead of printf's "%.16G"
#                       (slower, and 16 digits lose the 17th some doubles need)
#   LEVEL               the zlib level the report's parts are compressed at (compression-level.patch)
#   the patches         each one concern, each applying to Debian's source alone, in any subset and
#                       order; each says in its head why it exists and what it was measured to buy
#                       (README, Performance, has the table)
# Not used: the system's OpenSSL for MD5 (libxlsxwriter's own MD5 serves images, too), and
# USE_FMEMOPEN: the small parts of the package put together in memory bought a tenth at most, on
# Linux's batch alone (README, Performance), and MinGW's C runtime cannot do it at all.
#
# The result is cached per machine, outside any clone, like Qt for Windows, in
#   ${CORVANTIS_CACHE:-/var/cache/corvantis}/libxlsxwriter-<Debian version>-<target>-<12 hex digits>
# where the digits are the sha256 of the recipe (these scripts, the patches used, the level), so a
# changed recipe builds and tests anew, and an unchanged one costs nothing.
# Prints that folder (include/, lib/libxlsxwriter.a) on standard output, upstream's test counts
# on standard error, and nothing else unless a step fails.
# Usage: libxlsxwriter/build.sh [linux|windows|linux-tsan]
#   linux-tsan: for the test of two workbooks on two threads, built with ThreadSanitizer.
# CORVANTIS_XLSXWRITER_PATCHES="a.patch b.patch": only those patches (bench/patch_bench.sh builds
#   the library with each left out in turn); CORVANTIS_XLSXWRITER_TESTS=0: upstream's tests not
#   run (the bench's variants; the prefix's name says so).
# Needs root (or sudo) once, to add a deb-src entry for Debian's own archive and make the cache.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=windows/debian_sources.sh
. "$HERE/../windows/debian_sources.sh"

# zlib's level for the report's parts (CORVANTIS_ZIP_LEVEL, 1 to 9): 1, its fastest, by the
# measurements in README, Performance.
LEVEL="${CORVANTIS_ZIP_LEVEL:-1}"
# The patches, in the order they are applied (any order works: none depends on another).
PATCHES=(mingw-utf8-file-names.patch thread-safe.patch compression-level.patch
         fast-cell-xml.patch deflate-rows-while-writing.patch quiet-errors.patch
         reuse-row-memory.patch one-part-file.patch)
if [ -n "${CORVANTIS_XLSXWRITER_PATCHES+set}" ]; then
    read -r -a PATCHES <<<"$CORVANTIS_XLSXWRITER_PATCHES"
fi
TESTS="${CORVANTIS_XLSXWRITER_TESTS:-1}"
# Whether the patch named $1 is applied.
uses() {
    local p
    for p in "${PATCHES[@]}"; do [ "$p" = "$1" ] && return 0; done
    return 1
}

target="${1:-linux}"
CACHE="${CORVANTIS_CACHE:-/var/cache/corvantis}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

case "$target" in
    linux | linux-tsan | windows) ;;
    *) echo "usage: libxlsxwriter/build.sh [linux|windows|linux-tsan]" >&2; exit 2 ;;
esac

version="$(apt-cache policy libxlsxwriter-dev 2>/dev/null | sed -n 's/^ *Candidate: //p')"
if [ -z "$version" ] || [ "$version" = "(none)" ]; then
    echo "libxlsxwriter/build.sh: the package lists offer no libxlsxwriter-dev (apt-get update?)" >&2
    exit 1
fi
key="$( (cd "$HERE" && cat build.sh upstream_tests.sh "${PATCHES[@]}" &&
        echo "patches ${PATCHES[*]}" && echo "level $LEVEL tests $TESTS") | sha256sum | cut -c1-12)"
untested=""
[ "$TESTS" = 1 ] || untested="-untested"
PREFIX="$CACHE/libxlsxwriter-$version-$target$untested-$key"
if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

$SUDO mkdir -p "$CACHE"
[ -w "$CACHE" ] || $SUDO chown "$(id -u):$(id -g)" "$CACHE"
# One build at a time per machine: a second caller waits, then finds the finished prefix.
exec 9>"$CACHE/libxlsxwriter.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

work="$(mktemp -d "$CACHE/.libxlsxwriter-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Runs a build step with its output in a log that is shown only when the step fails.
quietly() {
    if ! "$@" >"$work/step.log" 2>&1; then
        cat "$work/step.log" >&2
        echo "libxlsxwriter/build.sh: failed: $*" >&2
        return 1
    fi
}

# The source package of the binary package's version (a binary-only rebuild "+bN" has none).
ensure_debian_sources "libxlsxwriter=${version%+b*}" >&2
(cd "$work" && quietly apt-get source --only-source "libxlsxwriter=${version%+b*}")
src="$(ls -d "$work"/libxlsxwriter-*/ | head -n 1)"
for p in "${PATCHES[@]}"; do
    quietly patch -d "$src" -p1 -F0 --no-backup-if-mismatch -i "$HERE/$p"
done

flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib
       -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_OPENSSL_MD5=OFF
       -DUSE_DTOA_LIBRARY=ON)
# The library's settings beyond its CMake options: preprocessor flags, one a line.
cflags="-O2"
uses compression-level.patch && cflags+=" -DLXW_ZIP_COMPRESSION_LEVEL=$LEVEL"
case "$target" in
    # The system's minizip, which the PAN status list's reader links too: one copy of zip.c.
    linux | linux-tsan)
        flags+=(-DUSE_SYSTEM_MINIZIP=ON)
        [ "$target" = linux-tsan ] && cflags+=" -g -fsanitize=thread"
        ;;
    windows)
        flags+=(-DCMAKE_TOOLCHAIN_FILE="$HERE/../windows/mingw_toolchain.cmake" -DUSE_SYSTEM_MINIZIP=OFF)
        ;;
esac
quietly cmake -S "$src" -B "$work/build" "${flags[@]}" -DCMAKE_C_FLAGS="$cflags"
quietly cmake --build "$work/build" -j"$JOBS"
rm -rf "$PREFIX"
quietly cmake --install "$work/build"
# Upstream's own tests, on the library just built (its patches and settings): on Linux the unit
# and functional tests, for Windows the functional tests' workbooks written under Wine.
if [ "$target" != linux-tsan ] && [ "$TESTS" = 1 ]; then
    JOBS="$JOBS" "$HERE/upstream_tests.sh" "$target" "$src" "$work" "$PREFIX/lib/libxlsxwriter.a" \
        "$cflags" "${flags[@]}" || { rm -rf "$PREFIX"; exit 1; }
fi
# Its licence, which the Windows package ships beside the program.
mkdir -p "$PREFIX/share/licences"
cp "$src/License.txt" "$PREFIX/share/licences/libxlsxwriter.txt"
touch "$PREFIX/.complete"
echo "$PREFIX"
