#!/usr/bin/env bash
# The window of the Windows program under Wine, on a virtual display, driven as a user drives it.
# For each screen density laptops use, 96, 120, 144 and 192 dots per inch (100 % to 200 %), on a
# screen large enough for the window, in a fresh Wine prefix and a fresh copy of the program
# folder:
#   - the window opens at its size for that density, with the minimum size for it (as the window
#     records it); a screenshot of it is saved as OUT_DIR/window-{dpi}dpi.png and its size checked;
#   - the path entry and every button give their text the room it needs (nothing clipped);
#   - the logo is drawn from the program's folder (the header's pixels match the logo resized) and
#     the window has an icon;
#   - "Browse...", a path typed into the file dialog, "Generate Forecast": the report is written
#     beside the statement and the tiles show its figures;
#   - "Open report" and "Open folder" hand the report's path to the Windows shell.
# Once more at 144 dots per inch with the font Wine itself puts in place of the window's (no
# stand-in set): nothing clipped (OUT_DIR/window-144dpi-wine-font.png).
# On the two small laptop screens, 1920 x 1080 at 144 dots per inch and 1366 x 768 at 96, the
# whole window lies inside the screen (OUT_DIR/window-1920x1080-144dpi.png, window-1366x768-96dpi.png).
# Then once more without the logo and icon files: the header shows no logo, and the window has
# another icon (the system's default).
# The window is the packaged program's, started as RECORDED_EXE (corvantis_recorded.exe of the
# Windows build: the same window with the test record) placed in a copy of the program folder;
# what it shows and asks of the shell is read from its record (CORVANTIS_TEST_RECORD). The
# packaged corvantis.exe has no record.
# Usage: windows/test_window.sh PROGRAM_DIR RECORDED_EXE OUT_DIR
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 3 ] || { echo "usage: windows/test_window.sh PROGRAM_DIR RECORDED_EXE OUT_DIR" >&2; exit 2; }
PROGRAM="$(cd "$1" && pwd)"
RECORDED="$(realpath "$2")"
OUT="$(mkdir -p "$3" && cd "$3" && pwd)"
# shellcheck source=windows/wine_session.sh
. "$ROOT/windows/wine_session.sh"
# shellcheck source=windows/drive_window.sh
. "$ROOT/windows/drive_window.sh"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

LOGO="$ROOT/resources/newquenlorlogo.png"

# The test record is the test program's alone: the shipped program does not know its variable.
! grep -qa CORVANTIS_TEST_RECORD "$PROGRAM/corvantis.exe" ||
    fail "the packaged corvantis.exe carries the test record"
grep -qa CORVANTIS_TEST_RECORD "$RECORDED" || fail "$RECORDED has no test record"

# Sizes for each density: window, minimum, logo position within the header band and size (scaled
# pixels, halves to even).
declare -A WINDOW_SIZE=([96]="940 730" [120]="1175 912" [144]="1410 1095" [192]="1880 1460")
declare -A MINIMUM_SIZE=([96]="820 710" [120]="1025 888" [144]="1230 1065" [192]="1640 1420")
declare -A LOGO_AT=([96]="18 10 206 62" [120]="22 12 260 78" [144]="27 15 310 93"
                    [192]="36 20 413 124")

# PSNR in dB of the logo as drawn in SHOT against the logo file resized with ImageMagick's
# Lanczos filter onto the header's white; the header band is where RECORD's first snapshot places
# it (below the menu bar).
logo_psnr() {
    local shot="$1" dpi="$2" record="$3" band_y
    band_y="$(snapshot "$record" 1 | awk -F'\t' '$1 == "field" && $2 == "header_band" { print $4 }')"
    [ -n "$band_y" ] || fail "the record does not place the header band"
    # shellcheck disable=SC2086
    set -- ${LOGO_AT[$dpi]}
    convert "$shot" -crop "$3x$4+$1+$(($2 + band_y))" +repage "$WORK/logo-drawn.png"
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

# Every text the window recorded in its COUNT-th snapshot has the room it needs: the path entry
# the height of its font (a long path may scroll sideways), a button its label's width and height.
expect_no_clipping() {
    local record="$1" count="$2" what="$3" clipped
    clipped="$(snapshot "$record" "$count" | awk -F'\t' '$1 == "text_room" &&
        ($4 < $6 || ($2 != "path_entry" && $3 < $5)) {
            print $2 ": room " $3 " x " $4 ", needs " $5 " x " $6 }')"
    [ -z "$clipped" ] || fail "$what: text does not fit: $clipped"
}

# The path entry as drawn in SHOT (where snapshot COUNT of RECORD places it) shows its text: dark
# pixels inside it, where an entry whose text falls out of sight is white throughout.
expect_entry_text() {
    local shot="$1" record="$2" count="$3" what="$4" place dark
    place="$(snapshot "$record" "$count" | awk -F'\t' '$1 == "field" && $2 == "path_entry" {
        print $5 - 8 "x" $6 - 8 "+" $3 + 4 "+" $4 + 4 }')"
    [ -n "$place" ] || fail "$what: the record does not place the path entry"
    dark="$(convert "$shot" -crop "$place" +repage -colorspace gray -threshold 50% -negate \
        -format '%[fx:round(mean * w * h)]' info:)"
    [ "$dark" -gt 50 ] || fail "$what: the path entry shows no text ($dark dark pixels in $place)"
}

# The window at DPI dots per inch on a SCREEN (WIDTHxHEIGHT), with FONTS as new_prefix takes them
# and the statement DROPPED onto it if given: opened, measured, photographed as
# OUT_DIR/window-NAME.png, no text clipped.
# Sets WINDOW_ID, X, Y, WIDTH, HEIGHT, RECORD, PROGRAM_COPY.
open_case() {
    local name="$1" screen="$2" dpi="$3" fonts="$4" dropped="${5:-}"
    echo "--- window $name"
    start_display "$screen"
    new_prefix "$WORK/prefix-$name" "$dpi" "$fonts"
    PROGRAM_COPY="$WORK/program-$name"
    cp -r "$PROGRAM" "$PROGRAM_COPY"
    cp "$RECORDED" "$PROGRAM_COPY/"
    RECORD="$WORK/record-$name.txt"
    open_window "$PROGRAM_COPY" "$RECORD" "$dropped"
    eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
    SHOT="$OUT/window-$name.png"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$SHOT"
    [ "$(identify -format '%w %h' "$SHOT")" = "$WIDTH $HEIGHT" ] ||
        fail "screenshot $SHOT is $(identify -format '%w x %h' "$SHOT")"
    expect_no_clipping "$RECORD" 1 "$name"
}

# The window at one density on a screen with room for it: sizes, logo, icon, a forecast.
density_case() {
    local dpi="$1" screen="$2"
    open_case "${dpi}dpi" "$screen" "$dpi" mapped
    [ "$WIDTH $HEIGHT" = "${WINDOW_SIZE[$dpi]}" ] ||
        fail "at $dpi dpi the window is $WIDTH x $HEIGHT, expected ${WINDOW_SIZE[$dpi]/ / x }"
    # The minimum as the window sets it (Wine gives an X11 window without a window manager no
    # size hints to read it from).
    local minimum
    minimum="$(snapshot "$RECORD" 1 | awk -F'\t' '$1 == "minimum" { print $2, $3 }')"
    [ "$minimum" = "${MINIMUM_SIZE[$dpi]}" ] ||
        fail "at $dpi dpi the minimum size is '$minimum', expected ${MINIMUM_SIZE[$dpi]}"
    echo "window $WIDTH x $HEIGHT, minimum ${minimum/ / x }, nothing clipped, screenshot $SHOT"

    # Logo and icon from the program's folder.
    local psnr icon
    psnr="$(logo_psnr "$SHOT" "$dpi" "$RECORD")"
    [ "$psnr" -ge 30 ] || fail "at $dpi dpi the header's logo differs from the logo file (PSNR $psnr dB)"
    icon="$(icon_width "$WINDOW_ID")"
    [ "$icon" -gt 0 ] || fail "at $dpi dpi the window has no icon"
    [ "$dpi" = 96 ] && ICON_WITH_FILE="$(icon_fingerprint "$WINDOW_ID")"
    echo "logo drawn (PSNR $psnr dB against the file resized), icon ${icon} pixels wide"

    # Browse..., a path typed into the file dialog, Generate Forecast.
    local statements="$WORK/statements-$dpi"
    mkdir -p "$statements"
    local statement="$statements/Q1 statement.txt"
    cp "$STATEMENT" "$statement"
    click "$(button_centre "$RECORD" 1 "Browse..." "$WINDOW_ID")"
    wait_until 30 xdotool search --onlyvisible --name '^Select eTDS statement text file$' \
        >/dev/null || fail "the file dialog did not open"
    local dialog
    dialog="$(xdotool search --onlyvisible --name '^Select eTDS statement text file$' | head -n 1)"
    # Wine gives its newest window the keyboard focus itself; focusing it again may be refused.
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 1
    xdotool type --delay 20 "$(windows_path "$statement")"
    xdotool key Return
    wait_until 30 sh -c "! xdotool search --name '^Select eTDS statement text file\$' >/dev/null" ||
        fail "the file dialog did not close"
    forecast_through_window "$statement" "at $dpi dpi"
    expect_no_clipping "$RECORD" 2 "at $dpi dpi with a result"
    # The picture kept is the window with the statement's path and its result.
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$SHOT"
    expect_entry_text "$SHOT" "$RECORD" 2 "at $dpi dpi"
    end_wine
    stop_display
}

# A laptop screen SCREEN (WIDTHxHEIGHT) at DPI: the whole window inside it.
small_screen_case() {
    local screen="$1" dpi="$2"
    open_case "$screen-${dpi}dpi" "$screen" "$dpi" mapped "$WORK/dropped/Q1 statement.txt"
    local screen_width="${screen%x*}" screen_height="${screen#*x}"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
        [ $((Y + HEIGHT)) -le "$screen_height" ] ||
        fail "on $screen at $dpi dpi the window ($WIDTH x $HEIGHT at $X,$Y) leaves the screen"
    expect_entry_text "$SHOT" "$RECORD" 1 "on $screen at $dpi dpi"
    echo "on $screen at $dpi dpi: window $WIDTH x $HEIGHT at $X,$Y, inside the screen, screenshot $SHOT"
    end_wine
    stop_display
}

density_case 96 1920x1200
density_case 120 1920x1200
density_case 144 2560x1600
density_case 192 2560x1600
mkdir -p "$WORK/dropped"
cp "$STATEMENT" "$WORK/dropped/Q1 statement.txt"
open_case 144dpi-wine-font 2560x1600 144 wine "$WORK/dropped/Q1 statement.txt"
expect_entry_text "$SHOT" "$RECORD" 1 "with Wine's own font"
echo "with Wine's own font: window $WIDTH x $HEIGHT, nothing clipped, the path shown, screenshot $SHOT"
end_wine
stop_display
small_screen_case 1920x1080 144
small_screen_case 1366x768 96

start_display
echo "--- window without the logo and icon files"
WINEPREFIX="$WORK/prefix-96dpi"
bare="$WORK/program-bare"
cp -r "$PROGRAM" "$bare"
cp "$RECORDED" "$bare/"
rm "$bare/newquenlorlogo.png" "$bare/quenlor_icon.ico"
open_window "$bare" "$WORK/record-bare.txt"
eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$WORK/bare.png"
psnr="$(logo_psnr "$WORK/bare.png" 96 "$WORK/record-bare.txt")"
[ "$psnr" -lt 20 ] || fail "without the logo file the header still matches the logo (PSNR $psnr dB)"
[ "$(icon_fingerprint "$WINDOW_ID")" != "$ICON_WITH_FILE" ] ||
    fail "without the icon file the window still has the same icon"
echo "no logo drawn (PSNR $psnr dB), the system's default icon"
echo "test_window: passed"
