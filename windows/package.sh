#!/usr/bin/env bash
# Packages the Windows program with its window, built in BUILD_DIR against the Qt in QT_PREFIX:
#   OUT_DIR/Corvantis-{version}-win64.zip   the program folder, to unpack and run anywhere writable
#   OUT_DIR/Corvantis-{version}-setup.exe   an installer built with NSIS (windows/corvantis.nsi)
# The version is the CMake project's. The staged program runs once under Wine on the example
# statement before it is packed: that proves it starts, and gives the settings file it writes
# on its first run, which ships as defaults/corvantis_config.json (the uninstaller keeps a
# corvantis_config.json that differs from it).
# Usage: windows/package.sh QT_PREFIX BUILD_DIR OUT_DIR      (prints the two files' paths)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 3 ] || { echo "usage: windows/package.sh QT_PREFIX BUILD_DIR OUT_DIR" >&2; exit 2; }
QT="$1"
BUILD="$(cd "$2" && pwd)"
OUT="$(mkdir -p "$3" && cd "$3" && pwd)"

fail() {
    echo "windows/package.sh: $*" >&2
    exit 1
}

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $BUILD/CMakeCache.txt"
# Windows' version resources take four numbers.
version4="$version"
while [ "$(tr -cd . <<<"$version4" | wc -c)" -lt 3 ]; do version4="$version4.0"; done
name="Corvantis-$version-win64"
stage="$OUT/$name"
rm -rf "$stage" "$OUT/$name.zip" "$OUT/Corvantis-$version-setup.exe"
"$ROOT/windows/stage.sh" "$QT" "$BUILD" "$stage"

# One run of the staged program, in a copy of it, on the example statement.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$stage" "$work/program"
cp "$ROOT/examples/Q1_2026-27_Form140.txt" "$work/statement.txt"
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
if ! WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    "$wine" "$work/program/corvantis.exe" "$work/statement.txt" >"$work/run.log" 2>&1 </dev/null; then
    cat "$work/run.log" >&2
    fail "the staged program failed on the example statement"
fi
WINEPREFIX="$work/wine-prefix" "$(dirname "$(realpath "$wine")")/wineserver" -k 2>/dev/null || true
ls "$work"/statement_*_Corvantis.xlsx >/dev/null 2>&1 || fail "the staged program wrote no report"
[ -f "$work/program/corvantis_config.json" ] || fail "the staged program wrote no settings file"
mkdir -p "$stage/defaults"
cp "$work/program/corvantis_config.json" "$stage/defaults/corvantis_config.json"

(cd "$OUT" && rm -f "$name.zip" && zip -qr -X "$name.zip" "$name")

# The uninstaller removes exactly the files it installed: every file of the stage, then the
# folders, deepest first, each only when empty.
files="$work/files.nsh"
(
    cd "$stage"
    find . -type f | sort | sed 's#^\./##; s#/#\\#g; s#.*#    Delete "$INSTDIR\\&"#'
    find . -mindepth 1 -type d | sort -r | sed 's#^\./##; s#/#\\#g; s#.*#    RMDir "$INSTDIR\\&"#'
) >"$files"
if ! makensis -V2 -NOCD -DVERSION="$version" -DVERSION4="$version4" -DSTAGE="$stage" -DFILES="$files" \
    -DOUTFILE="$OUT/Corvantis-$version-setup.exe" "$ROOT/windows/corvantis.nsi" >"$work/nsis.log" 2>&1; then
    cat "$work/nsis.log" >&2
    fail "makensis failed"
fi
echo "$OUT/$name.zip"
echo "$OUT/Corvantis-$version-setup.exe"
