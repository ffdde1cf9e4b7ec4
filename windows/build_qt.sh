#!/usr/bin/env bash
# Cross-compiles Qt 6 qtbase for 64-bit Windows (x86_64-w64-mingw32, posix threads) from Debian's
# own source package of the same version as the host's qt6-base-dev-tools, whose moc, rcc and uic
# the cross build uses. Only what the window needs: Core, Gui, Widgets, the "windows" platform
# plugin, PNG and ICO images. Qt is linked dynamically (LGPL): its DLLs ship beside the program.
#
# The result is cached per machine, outside any clone, in
#   ${CORVANTIS_CACHE:-/var/cache/corvantis}/qt-<Qt version>-<first 12 hex digits of this script's sha256>
# so every clone reuses it and a change to this script installs anew. Prints that folder (the Qt
# prefix) and nothing else unless a step fails. About half an hour on 2 idle cores.
# Usage: windows/build_qt.sh       (JOBS=n sets the parallel jobs; needs root or sudo once)
set -euo pipefail
# shellcheck source=windows/debian_sources.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian_sources.sh"

SCRIPT="$(realpath "${BASH_SOURCE[0]}")"
CACHE="${CORVANTIS_CACHE:-/var/cache/corvantis}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || true)"
if [ -z "$version" ]; then
    echo "windows/build_qt.sh: qt6-base-dev-tools is not installed (it gives the host's moc, rcc and uic)" >&2
    exit 1
fi
key="$(sha256sum "$SCRIPT" | cut -c1-12)"
PREFIX="$CACHE/qt-$version-$key"
if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

$SUDO mkdir -p "$CACHE"
[ -w "$CACHE" ] || $SUDO chown "$(id -u):$(id -g)" "$CACHE"
# One build at a time per machine: a second caller waits, then finds the finished prefix.
exec 9>"$CACHE/qt.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

# --- A plain MinGW-w64 toolchain (posix threads) for Qt's own build.
toolchain='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)'

# Features: the modules and plugins the window does not use are off; so are those whose code the
# dfsg tarball drops (wintab for tablets, iaccessible2 for accessibility, sqlite). OpenGL stays
# on: the windows platform plugin of this version needs it, and loads opengl32.dll only at run
# time ("Dynamic OpenGL"). zlib, libpng, pcre2, harfbuzz, freetype, double-conversion and md4c
# come from the bundled copies in src/3rdparty, so no DLL beyond Qt's own is needed.
features=(
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_testlib=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_icu=OFF -DFEATURE_accessibility=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_png=ON -DFEATURE_ico=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_opengl=ON
)
configure=(
    -G Ninja -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    "${features[@]}"
)

# One build folder per Qt version. A build that was interrupted (a session or a CI run ended)
# resumes where it stopped, as long as the toolchain and the configuration are the same (the
# recipe); the install prefix is not part of the recipe and is given again at install time.
recipe="$(printf '%s\n' "$version" "$toolchain" "${configure[@]}" | sha256sum | cut -c1-12)"
WORK="$CACHE/qt-build-$version"
LOG="$CACHE/qt-build-$version.log"

# Runs a build step with its output in a log that is shown (its end) only when the step fails.
quietly() {
    if ! "$@" >"$LOG" 2>&1; then
        tail -n 60 "$LOG" >&2
        echo "windows/build_qt.sh: failed: $* (whole log: $LOG)" >&2
        exit 1
    fi
}

if [ "$(cat "$WORK/recipe" 2>/dev/null)" != "$recipe" ] || [ ! -f "$WORK/build/build.ninja" ]; then
    rm -rf "$WORK"
    mkdir -p "$WORK"
    # --- Debian's source package, the version of the host tools.
    ensure_debian_sources "qt6-base=$version"
    (cd "$WORK" && quietly apt-get source "qt6-base=$version")
    printf '%s\n' "$toolchain" >"$WORK/toolchain.cmake"
    src="$(ls -d "$WORK"/qt6-base-*/ | head -n 1)"
    quietly cmake -S "${src%/}" -B "$WORK/build" -DCMAKE_TOOLCHAIN_FILE="$WORK/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" "${configure[@]}"
    echo "$recipe" >"$WORK/recipe"
fi
src="$(ls -d "$WORK"/qt6-base-*/ | head -n 1)"
src="${src%/}"
quietly cmake --build "$WORK/build" --parallel "$JOBS"
rm -rf "$PREFIX"
quietly cmake --install "$WORK/build" --prefix "$PREFIX" --strip
# Qt's licence texts, shipped with the DLLs.
mkdir -p "$PREFIX/licenses"
cp "$src/LICENSES/"*.txt "$PREFIX/licenses/"
cp "$src/debian/copyright" "$PREFIX/licenses/debian-copyright.txt"
touch "$PREFIX/.complete"
rm -rf "$WORK" "$LOG"
echo "$PREFIX"
