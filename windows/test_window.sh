#!/usr/bin/env bash
# The window of the Windows program under Wine, on a virtual display, driven as a user drives it.
# For each screen density, 96 and 120 dots per inch, in a fresh Wine prefix and a fresh copy of
# the program folder:
#   - the window opens at its size for that density, with the minimum size for it (as the window
#     records it);
#     a screenshot of it is saved as OUT_DIR/window-{dpi}dpi.png and its size checked;
#   - the logo is drawn from the program's folder (the header's pixels match the logo resized) and
#     the window has an icon;
#   - "Browse...", a path typed into the file dialog, "Generate Forecast": the report is written
#     beside the statement and the tiles show its figures;
#   - "Open report" and "Open folder" hand the report's path to the Windows shell.
# Then once more without the logo and icon files: the header shows no logo, and the window has
# another icon (the system's default).
# What the window shows and asks of the shell is read from its test record (CORVANTIS_TEST_RECORD).
# Usage: windows/test_window.sh PROGRAM_DIR OUT_DIR
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: windows/test_window.sh PROGRAM_DIR OUT_DIR" >&2; exit 2; }
PROGRAM="$(cd "$1" && pwd)"
OUT="$(mkdir -p "$2" && cd "$2" && pwd)"
# shellcheck source=windows/wine_session.sh
. "$ROOT/windows/wine_session.sh"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

TITLE='Corvantis  v2.0'
LOGO="$ROOT/resources/newquenlorlogo.png"
STATEMENT="$ROOT/examples/Q1_2026-27_Form140.txt"

# Sizes for each density: window, minimum, logo position and size (scaled pixels, halves to even).
declare -A WINDOW_SIZE=([96]="940 730" [120]="1175 912")
declare -A MINIMUM_SIZE=([96]="820 710" [120]="1025 888")
declare -A LOGO_AT=([96]="18 10 206 62" [120]="22 12 260 78")

# The tiles of the example statement: caption, then the value as the window shows it.
EXPECTED_TILES="Short deduction (Rs)	18,300.00
Short payment (Rs)	300.00
Interest on late payment (Rs)	270
Interest on late deduction (Rs)	140
Late filing fee (Rs)	800
PAN error rows	2
High-severity warnings	0
Net payable, estimated (Rs)	20,530"

# The lines of the record's COUNT-th snapshot (each snapshot ends with a line "end").
snapshot() {
    local record="$1" count="$2"
    awk -v n="$count" 'BEGIN { s = 1 } $0 == "end" { s++; next } s == n' "$record"
}
snapshots() {
    local count
    count="$(grep -c '^end$' "$1" 2>/dev/null)"
    echo "${count:-0}"
}
# Whether the record RECORD holds at least COUNT snapshots (read anew at each call, for wait_until).
has_snapshots() { [ "$(snapshots "$1")" -ge "$2" ]; }

# "x y" of the centre of the button labelled TEXT, on the screen, from snapshot COUNT.
button_centre() {
    local record="$1" count="$2" text="$3" window="$4"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    snapshot "$record" "$count" | awk -F'\t' -v t="$text" -v X="$X" -v Y="$Y" \
        '$1 == "button" && $2 == t { print X + $3 + int($5 / 2), Y + $4 + int($6 / 2) }'
}

click() {
    [ -n "$1" ] || fail "no position to click"
    # shellcheck disable=SC2086
    xdotool mousemove --sync $1 click 1
}

# Starts the program in folder PROGRAM_COPY with the record RECORD and waits for its window.
# Sets WINDOW_ID.
open_window() {
    local program_copy="$1" record="$2"
    CORVANTIS_TEST_RECORD="$(windows_path "$record")" "$WINE" "$program_copy/corvantis.exe" \
        >"$WORK/window.log" 2>&1 </dev/null &
    disown $!  # ended by end_wine, without the shell reporting it killed
    wait_until 120 has_snapshots "$record" 1 ||
        fail "the window did not open (no record); the program wrote: $(tail -n 20 "$WORK/window.log")"
    wait_until 30 xdotool search --name "^$TITLE\$" >/dev/null || fail "no window titled '$TITLE'"
    WINDOW_ID="$(xdotool search --name "^$TITLE\$" | head -n 1)"
    sleep 1  # the first paint
}

# PSNR in dB of the logo as drawn in SHOT against the logo file resized with ImageMagick's
# Lanczos filter onto the header's white.
logo_psnr() {
    local shot="$1" dpi="$2"
    # shellcheck disable=SC2086
    set -- ${LOGO_AT[$dpi]}
    convert "$shot" -crop "$3x$4+$1+$2" +repage "$WORK/logo-drawn.png"
    convert "$LOGO" -filter Lanczos -resize "$3x$4!" -background white -alpha remove \
        "$WORK/logo-reference.png"
    # compare exits with 1 when the images differ at all, which they do by rounding.
    { compare -metric PSNR "$WORK/logo-drawn.png" "$WORK/logo-reference.png" null: 2>&1 || true; } |
        awk '{ printf "%d", ($1 == "inf" ? 99 : $1) }'
}

# Width of the first icon Wine gives the X window, 0 when it has none.
icon_width() {
    local width
    width="$(xprop -id "$1" _NET_WM_ICON 2>/dev/null |
        sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' | head -n 1)"
    echo "${width:-0}"
}

# A fingerprint of the icons Wine gives the X window.
icon_fingerprint() {
    xprop -id "$1" _NET_WM_ICON 2>/dev/null | md5sum | cut -c1-32
}

start_display
for dpi in 96 120; do
    echo "--- window at $dpi dpi"
    new_prefix "$WORK/prefix-$dpi" "$dpi"
    program_copy="$WORK/program-$dpi"
    cp -r "$PROGRAM" "$program_copy"
    statements="$WORK/statements-$dpi"
    mkdir -p "$statements"
    statement="$statements/Q1 statement.txt"
    cp "$STATEMENT" "$statement"
    record="$WORK/record-$dpi.txt"
    open_window "$program_copy" "$record"

    # Size, minimum size, screenshot.
    eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
    [ "$WIDTH $HEIGHT" = "${WINDOW_SIZE[$dpi]}" ] ||
        fail "at $dpi dpi the window is $WIDTH x $HEIGHT, expected ${WINDOW_SIZE[$dpi]/ / x }"
    # The minimum as the window sets it (Wine gives an X11 window without a window manager no
    # size hints to read it from).
    minimum="$(snapshot "$record" 1 | awk -F'\t' '$1 == "minimum" { print $2, $3 }')"
    [ "$minimum" = "${MINIMUM_SIZE[$dpi]}" ] ||
        fail "at $dpi dpi the minimum size is '$minimum', expected ${MINIMUM_SIZE[$dpi]}"
    shot="$OUT/window-${dpi}dpi.png"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shot"
    [ "$(identify -format '%w %h' "$shot")" = "${WINDOW_SIZE[$dpi]}" ] ||
        fail "screenshot $shot is $(identify -format '%w x %h' "$shot")"
    echo "window $WIDTH x $HEIGHT, minimum ${minimum/ / x }, screenshot $shot"

    # Logo and icon from the program's folder.
    psnr="$(logo_psnr "$shot" "$dpi")"
    [ "$psnr" -ge 30 ] || fail "at $dpi dpi the header's logo differs from the logo file (PSNR $psnr dB)"
    icon="$(icon_width "$WINDOW_ID")"
    [ "$icon" -gt 0 ] || fail "at $dpi dpi the window has no icon"
    [ "$dpi" = 96 ] && icon_with_file="$(icon_fingerprint "$WINDOW_ID")"
    echo "logo drawn (PSNR $psnr dB against the file resized), icon ${icon} pixels wide"

    # Browse..., a path typed into the file dialog, Generate Forecast.
    click "$(button_centre "$record" 1 "Browse..." "$WINDOW_ID")"
    wait_until 30 xdotool search --onlyvisible --name '^Select eTDS statement text file$' \
        >/dev/null || fail "the file dialog did not open"
    dialog="$(xdotool search --onlyvisible --name '^Select eTDS statement text file$' | head -n 1)"
    # Wine gives its newest window the keyboard focus itself; focusing it again may be refused.
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 1
    xdotool type --delay 20 "$(windows_path "$statement")"
    xdotool key Return
    wait_until 30 sh -c "! xdotool search --name '^Select eTDS statement text file\$' >/dev/null" ||
        fail "the file dialog did not close"
    click "$(button_centre "$record" 1 "Generate Forecast" "$WINDOW_ID")"
    wait_until 120 has_snapshots "$record" 2 || fail "no forecast after Generate Forecast"
    result="$(snapshot "$record" 2)"
    expect_line() {
        grep -qxF "$1" <<<"$result" || { echo "$result" >&2; fail "at $dpi dpi the window lacks: $1"; }
    }
    expect_line "src	$(windows_path "$statement")"
    expect_line "status	Report saved in the same folder as the text file."
    report="$(ls "$statements"/*_Corvantis.xlsx 2>/dev/null | head -n 1)"
    [ -n "$report" ] || fail "no report beside the statement in $statements"
    expect_line "report_name	$(basename "$report")"
    while IFS=$'\t' read -r caption value; do
        expect_line "tile	$caption	$value"
    done <<<"$EXPECTED_TILES"
    echo "forecast through the window: $(basename "$report"), the eight tiles as expected"

    # Open report, Open folder: the shell gets the report's path.
    click "$(button_centre "$record" 2 "Open report" "$WINDOW_ID")"
    click "$(button_centre "$record" 2 "Open folder" "$WINDOW_ID")"
    report_windows="$(windows_path "$report")"
    wait_until 20 grep -qxF "shell	explorer	/select,	$report_windows" "$record" ||
        fail "Open folder did not ask explorer to show $report_windows: $(grep '^shell' "$record")"
    grep -qxF "shell	open	$report_windows" "$record" ||
        fail "Open report did not ask the shell to open $report_windows: $(grep '^shell' "$record")"
    echo "Open report and Open folder hand $report_windows to the shell"
    end_wine
done

echo "--- window without the logo and icon files"
WINEPREFIX="$WORK/prefix-96"
bare="$WORK/program-bare"
cp -r "$PROGRAM" "$bare"
rm "$bare/newquenlorlogo.png" "$bare/quenlor_icon.ico"
open_window "$bare" "$WORK/record-bare.txt"
eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$WORK/bare.png"
psnr="$(logo_psnr "$WORK/bare.png" 96)"
[ "$psnr" -lt 20 ] || fail "without the logo file the header still matches the logo (PSNR $psnr dB)"
[ "$(icon_fingerprint "$WINDOW_ID")" != "$icon_with_file" ] ||
    fail "without the icon file the window still has the same icon"
echo "no logo drawn (PSNR $psnr dB), the system's default icon"
echo "test_window: passed"
