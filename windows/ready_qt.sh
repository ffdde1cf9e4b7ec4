#!/usr/bin/env bash
# Saves the half hour of windows/build_qt.sh when a ready build of it is at hand: a folder of
# ready builds beside the clone (../shared/cache/, or the folder CORVANTIS_READY_BUILDS names) that
# holds `<cache folder name>.tar.zst`, the finished folder build_qt.sh writes, made elsewhere.
#
# The folder's name is the one build_qt.sh gives it (the host tools' Debian version and the first
# 12 hex digits of build_qt.sh's sha256), so a changed build_qt.sh finds no ready build and builds
# Qt from Debian's sources as before; so does a clone without the ready builds. This script never
# changes build_qt.sh's name for the folder, and build_qt.sh then finds the folder finished.
#
# Qt's text files that name the folder it was built in (qt.toolchain.cmake, the .prl, .pc and
# mkspecs .pri files, target_qt.conf, QtBuildInternalsExtra.cmake) are pointed at the cache it is
# unpacked into, wherever CORVANTIS_CACHE puts it. (The build of the program reads none of them:
# Qt's CMake package files find their folder from their own place.)
# Usage: windows/ready_qt.sh     prints what it did on standard error; exit 0 unless unpacking failed
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE="${CORVANTIS_CACHE:-/var/cache/corvantis}"
READY="${CORVANTIS_READY_BUILDS:-$HERE/../../shared/cache}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || true)"
[ -n "$version" ] || exit 0  # build_qt.sh says what is missing
name="qt-$version-$(sha256sum "$HERE/build_qt.sh" | cut -c1-12)"
prefix="$CACHE/$name"
archive="$READY/$name.tar.zst"
[ -f "$prefix/.complete" ] && exit 0
[ -f "$archive" ] || exit 0

$SUDO mkdir -p "$CACHE"
[ -w "$CACHE" ] || $SUDO chown "$(id -u):$(id -g)" "$CACHE"
# The lock build_qt.sh takes: never unpack over a build under way.
exec 9>"$CACHE/qt.lock"
flock 9
[ -f "$prefix/.complete" ] && exit 0

staging="$(mktemp -d "$CACHE/.unpack-XXXXXX")"
trap 'rm -rf "$staging"' EXIT
if ! tar --zstd -xf "$archive" -C "$staging" || [ ! -f "$staging/$name/.complete" ]; then
    echo "windows/ready_qt.sh: $archive does not hold the finished folder $name; Qt is built instead" >&2
    exit 0
fi

# The cache folder it was built under, as its pkg-config file names its prefix; every path in Qt's
# text files that names it (its own folder, or the build folder beside it) is moved to this cache.
pc="$staging/$name/lib/pkgconfig/Qt6Core.pc"
built="$(sed -n "s|^prefix=\(.*\)/$name\$|\1|p" "$pc" 2>/dev/null | head -n 1)"
if [ -z "$built" ]; then
    echo "windows/ready_qt.sh: $pc does not name the folder Qt was built in; Qt is built instead" >&2
    exit 0
fi
if [ "$built" != "$CACHE" ]; then
    grep -rlIF -- "$built/" "$staging/$name" | while IFS= read -r f; do
        sed -i "s|$built/|$CACHE/|g" "$f"
    done
    if grep -rqIF -- "$built/" "$staging/$name"; then
        echo "windows/ready_qt.sh: files still name $built after the fix-up; Qt is built instead" >&2
        exit 0
    fi
fi
rm -rf "$prefix"
mv "$staging/$name" "$prefix"
echo "Qt for Windows unpacked from $archive into $prefix" >&2
