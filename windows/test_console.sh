#!/usr/bin/env bash
# The Windows program with the window is a windowed program (no console opens when it is
# double-clicked); started from a console (cmd.exe under Wine) with statement paths: the batch's summary and errors appear in that console, redirected output goes to its
# file as UTF-8, and the exit status is the documented one (0, 1 for a statement that cannot be
# read, 2 for an unknown option). The statement's name holds a rupee sign and Devanagari.
# Usage: windows/test_console.sh PROGRAM_DIR
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: windows/test_console.sh PROGRAM_DIR" >&2; exit 2; }
PROGRAM="$(cd "$1" && pwd)"
WORK="$(mktemp -d)"
TEST_NAME="test_console"
# shellcheck source=windows/wine_session.sh
. "$ROOT/windows/wine_session.sh"
trap 'end_wine; rm -rf "$WORK"' EXIT

# A windowed program (subsystem 2, "Windows GUI"): started by a double-click, no console opens.
x86_64-w64-mingw32-objdump -p "$PROGRAM/corvantis.exe" | grep -Eq '^Subsystem\s+0+2\s' ||
    fail "corvantis.exe is not a windowed program: $(x86_64-w64-mingw32-objdump -p "$PROGRAM/corvantis.exe" | grep '^Subsystem')"
echo "corvantis.exe is a windowed program"

new_prefix "$WORK/prefix" 96
cp -r "$PROGRAM" "$WORK/program"
mkdir -p "$WORK/statements"
statement="$WORK/statements/Q1 ₹ कर.txt"
cp "$ROOT/examples/Q1_2026-27_Form140.txt" "$statement"
exe="$(windows_path "$WORK/program/corvantis.exe")"

# Runs cmd.exe with the command line ARGS, its console's text in $WORK/console.txt; sets STATUS.
in_console() {
    STATUS=0
    (cd "$WORK/statements" && "$WINE" cmd /c "$@" >"$WORK/console.txt" 2>&1 </dev/null) || STATUS=$?
    tr -d '\r' <"$WORK/console.txt" >"$WORK/console.clean" && mv "$WORK/console.clean" "$WORK/console.txt"
}

expect_status() {
    [ "$STATUS" = "$1" ] || { cat "$WORK/console.txt" >&2; fail "$2: exit status $STATUS, expected $1"; }
}

expect_text() {
    grep -qF "$1" "$2" || { cat "$2" >&2; fail "no '$1' in $(basename "$2")"; }
}

in_console "$exe" "Q1 ₹ कर.txt"
expect_status 0 "a statement"
expect_text "Short deduction: Rs 18,300.00 (4 rows)" "$WORK/console.txt"
expect_text "Q1 ₹ कर_PNEK40217C_140_Q1_Corvantis.xlsx" "$WORK/console.txt"
echo "summary in the console, status 0"

in_console "$exe" "missing ₹.txt"
expect_status 1 "a missing statement"
expect_text "corvantis: missing ₹.txt: Cannot read the file" "$WORK/console.txt"
echo "error in the console, status 1"

in_console "$exe" --no-such-option
expect_status 2 "an unknown option"
expect_text "corvantis: unknown option '--no-such-option'" "$WORK/console.txt"
echo "unknown option in the console, status 2"

in_console "$exe" "Q1 ₹ कर.txt" ">" "summary.txt"
expect_status 0 "a statement with its output redirected"
expect_text "Short deduction: Rs 18,300.00 (4 rows)" "$WORK/statements/summary.txt"
expect_text "Q1 ₹ कर_PNEK40217C_140_Q1_Corvantis" "$WORK/statements/summary.txt"
echo "redirected summary in its file as UTF-8"
echo "test_console: passed"
