# Shared by the Windows tests that drive the window under Wine (sourced after wine_session.sh, not
# run): what the window recorded (CORVANTIS_TEST_RECORD), clicking its buttons, and one forecast
# through it of the example statement.

TITLE='Corvantis  v2.0'
STATEMENT="$ROOT/examples/Q1_2026-27_Form140.txt"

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

# Starts the program with the test record (corvantis_recorded.exe, copied into the folder
# PROGRAM_COPY) with the record RECORD and waits for its window; the file DROPPED, if given, is
# dropped onto it as it opens.
# Sets WINDOW_ID.
open_window() {
    local program_copy="$1" record="$2" dropped="${3:-}"
    CORVANTIS_TEST_RECORD="$(windows_path "$record")" \
        CORVANTIS_TEST_DROP="${dropped:+$(windows_path "$dropped")}" \
        "$WINE" "$program_copy/corvantis_recorded.exe" >"$WORK/window.log" 2>&1 </dev/null &
    disown $!  # ended by end_wine, without the shell reporting it killed
    wait_until 120 has_snapshots "$record" 1 ||
        fail "the window did not open (no record); the program wrote: $(tail -n 20 "$WORK/window.log")"
    wait_until 30 xdotool search --name "^$TITLE\$" >/dev/null || fail "no window titled '$TITLE'"
    WINDOW_ID="$(xdotool search --name "^$TITLE\$" | head -n 1)"
    sleep 1  # the first paint
}

# Generate Forecast for the chosen STATEMENT: the report beside it, the tiles, and Open report and
# Open folder handing its path to the shell.
forecast_through_window() {
    local statement="$1" what="$2" result report report_windows
    click "$(button_centre "$RECORD" 1 "Generate Forecast" "$WINDOW_ID")"
    wait_until 120 has_snapshots "$RECORD" 2 || fail "$what: no forecast after Generate Forecast"
    result="$(snapshot "$RECORD" 2)"
    expect_line() {
        grep -qxF "$1" <<<"$result" || { echo "$result" >&2; fail "$what the window lacks: $1"; }
    }
    expect_line "src	$(windows_path "$statement")"
    expect_line "status	Report saved in the same folder as the text file."
    report="$(ls "$(dirname "$statement")"/*_Corvantis.xlsx 2>/dev/null | head -n 1)"
    [ -n "$report" ] || fail "$what: no report beside $statement"
    expect_line "report_name	$(basename "$report")"
    while IFS=$'\t' read -r caption value; do
        expect_line "tile	$caption	$value"
    done <<<"$EXPECTED_TILES"
    echo "forecast through the window: $(basename "$report"), the eight tiles as expected"

    # Open report, Open folder: the shell gets the report's path.
    click "$(button_centre "$RECORD" 2 "Open report" "$WINDOW_ID")"
    click "$(button_centre "$RECORD" 2 "Open folder" "$WINDOW_ID")"
    report_windows="$(windows_path "$report")"
    wait_until 20 grep -qxF "shell	explorer	/select,	$report_windows" "$RECORD" ||
        fail "$what: Open folder did not ask explorer to show $report_windows: $(grep '^shell' "$RECORD")"
    grep -qxF "shell	open	$report_windows" "$RECORD" ||
        fail "$what: Open report did not ask the shell to open $report_windows: $(grep '^shell' "$RECORD")"
    echo "Open report and Open folder hand $report_windows to the shell"
}

