#!/usr/bin/env bash
# The window's pictures under Wine: corvantis_screens.exe of the Windows build (BUILD_DIR, with
# Qt's DLLs, the logo and the icon beside it) on a virtual display, in a fresh Wine prefix for
# each density, 96 and 144 dots per inch, with DejaVu Sans standing in for Segoe UI as in the
# window's tests. Writes OUT_DIR/{name}-{dpi}dpi.png (the names of tests/window_record/screens.hpp), and
# settings_screens.exe's settings-{picture}-{dpi}dpi.png of the settings dialog.
# Usage: windows/screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: windows/screenshots.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
BUILD="$(cd "$1" && pwd)"
OUT="$(mkdir -p "$2" && cd "$2" && pwd)"
# shellcheck source=windows/wine_session.sh
. "$ROOT/windows/wine_session.sh"

for program in corvantis_screens settings_screens; do
    [ -f "$BUILD/$program.exe" ] || fail "no $BUILD/$program.exe"
done
for dpi in 96 144; do
    start_display 2560x1600
    new_prefix "$WORK/prefix-$dpi" "$dpi"
    "$WINE" "$BUILD/corvantis_screens.exe" "$(windows_path "$OUT")" "$(windows_path "$ROOT")" \
        >"$WORK/screens.log" 2>&1 </dev/null ||
        fail "the pictures at $dpi dpi failed: $(tail -n 20 "$WORK/screens.log")"
    # The settings dialog's own pictures, each tab, a refused save and a certificate import.
    "$WINE" "$BUILD/settings_screens.exe" "$(windows_path "$OUT")" >"$WORK/screens.log" 2>&1 \
        </dev/null || fail "the settings pictures at $dpi dpi failed: $(tail -n 20 "$WORK/screens.log")"
    for name in empty forecast tax-year user-guide about settings-sections settings-certificates \
        settings-certificate-import settings-errors; do
        [ -s "$OUT/$name-${dpi}dpi.png" ] || fail "no picture $OUT/$name-${dpi}dpi.png"
    done
    end_wine
    stop_display
done
echo "screenshots: pictures in $OUT"
