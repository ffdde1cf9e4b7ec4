#!/usr/bin/env bash
# Builds the libraries the Windows programs link, for x86_64-w64-mingw32, into one prefix:
#   libxlsxwriter from Debian's own source package, as libxlsxwriter/build.sh builds it,
#   minizip (unzip and zip over zlib) and expat, which read the PAN status list's .xlsx, likewise,
#   GoogleTest from the sources Debian's libgtest-dev ships in /usr/src/googletest,
#   nlohmann-json's headers copied from Debian's package into a separate include folder.
# Usage: windows/build_deps.sh DEPS_DIR      (the prefix is DEPS_DIR/prefix)
# Needs root (or sudo) once, to add a deb-src entry for Debian's own archive.
set -euo pipefail
# shellcheck source=windows/debian_sources.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian_sources.sh"

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="$(mkdir -p "$1" && cd "$1" && pwd)"
PREFIX="$DEPS/prefix"
TOOLCHAIN="$ROOT/windows/mingw_toolchain.cmake"
JOBS="${JOBS:-2}"

mkdir -p "$PREFIX/include" "$PREFIX/lib"

# Runs a build step with its output in a log that is shown only when the step fails.
quietly() {
    if ! "$@" >"$DEPS/step.log" 2>&1; then
        cat "$DEPS/step.log" >&2
        echo "windows/build_deps.sh: failed: $*" >&2
        return 1
    fi
}

# Fetches Debian's source package PACKAGE into DEPS/source once; prints its folder.
debian_source() {
    local src_parent="$DEPS/source"
    mkdir -p "$src_parent"
    if ! ls -d "$src_parent/$1"-*/ >/dev/null 2>&1; then
        ensure_debian_sources "$1" >&2
        (cd "$src_parent" && quietly apt-get source "$1")
    fi
    local src
    src="$(ls -d "$src_parent/$1"-*/ | head -n 1)"
    echo "${src%/}"
}

# --- nlohmann-json: header-only, taken from Debian's nlohmann-json3-dev.
if [ ! -f "$PREFIX/include/nlohmann/json.hpp" ]; then
    rm -rf "$PREFIX/include/nlohmann"
    cp -r /usr/include/nlohmann "$PREFIX/include/nlohmann"
fi

# --- libxlsxwriter by the recipe the Linux build uses too (cached per machine), copied in.
xlsxwriter="$(JOBS="$JOBS" "$ROOT/libxlsxwriter/build.sh" windows)"
if ! cmp -s "$xlsxwriter/lib/libxlsxwriter.a" "$PREFIX/lib/libxlsxwriter.a"; then
    rm -rf "$PREFIX/include/xlsxwriter" "$PREFIX/include/xlsxwriter.h"
    cp -r "$xlsxwriter/include/." "$PREFIX/include/"
    cp "$xlsxwriter/lib/libxlsxwriter.a" "$PREFIX/lib/"
fi
mkdir -p "$PREFIX/share/licences"
cp "$xlsxwriter/share/licences/libxlsxwriter.txt" "$PREFIX/share/licences/"

# --- minizip from Debian's source package: a static library of its unzip, zip and file
# functions over MinGW's zlib (the readers hand it memory, never a file name), headers in
# include/minizip/ as Debian's libminizip-dev has them.
if [ ! -f "$PREFIX/lib/libminizip.a" ]; then
    src="$(debian_source minizip)"
    mkdir -p "$DEPS/minizip-build" "$PREFIX/include/minizip"
    for c in ioapi unzip zip; do
        quietly x86_64-w64-mingw32-gcc-posix -O2 -c "$src/$c.c" -o "$DEPS/minizip-build/$c.o"
    done
    rm -f "$DEPS/minizip-build/libminizip.a"
    quietly x86_64-w64-mingw32-ar rcs "$DEPS/minizip-build/libminizip.a" "$DEPS/minizip-build"/*.o
    cp "$DEPS/minizip-build/libminizip.a" "$PREFIX/lib/"
    cp "$src"/{ioapi,unzip,zip,crypt}.h "$PREFIX/include/minizip/"
fi

# --- expat from Debian's source package, static, the library alone.
if [ ! -f "$PREFIX/lib/libexpat.a" ]; then
    src="$(debian_source expat)"
    # Debian's security patches test "#if XML_DTD == 1", as its autotools build defines it;
    # the CMake build's configuration header defines it empty.
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat/expat_config.h.cmake"
    quietly cmake -S "$src/expat" -B "$DEPS/expat-build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DEXPAT_SHARED_LIBS=OFF \
        -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
    quietly cmake --build "$DEPS/expat-build" -j"$JOBS"
    quietly cmake --install "$DEPS/expat-build"
fi

# --- GoogleTest from Debian's libgtest-dev sources.
if [ ! -f "$PREFIX/lib/libgtest.a" ]; then
    quietly cmake -S /usr/src/googletest -B "$DEPS/gtest-build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_GMOCK=OFF \
        -DBUILD_SHARED_LIBS=OFF
    quietly cmake --build "$DEPS/gtest-build" -j"$JOBS"
    quietly cmake --install "$DEPS/gtest-build"
fi

echo "$PREFIX"
