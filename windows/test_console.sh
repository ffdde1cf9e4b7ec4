#!/usr/bin/env bash
# The Windows program with the window is a windowed program (no console opens when it is
# double-clicked); started from a console with statement paths, the batch's summary and errors
# appear in that console, output redirected to a file is UTF-8, and the exit status is the
# documented one (0, 1 for a statement that cannot be read, 2 for an unknown option). The
# statement's name holds a rupee sign and Devanagari.
# Usage: windows/test_console.sh PROGRAM_DIR
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: windows/test_console.sh PROGRAM_DIR" >&2; exit 2; }
PROGRAM="$(cd "$1" && pwd)"
# shellcheck source=windows/wine_session.sh
. "$ROOT/windows/wine_session.sh"

# A windowed program (subsystem 2, "Windows GUI"): started by a double-click, no console opens.
subsystem="$(x86_64-w64-mingw32-objdump -p "$PROGRAM/corvantis.exe" | sed -n 's/^Subsystem\s*//p')"
[[ "$subsystem" =~ ^0+2[[:space:]] ]] || fail "corvantis.exe is not a windowed program: $subsystem"
echo "corvantis.exe is a windowed program"

new_prefix "$WORK/prefix" 96
cp -r "$PROGRAM" "$WORK/program"
mkdir -p "$WORK/statements"
statement="$WORK/statements/Q1 ₹ कर.txt"
cp "$ROOT/examples/Q1_2026-27_Form140.txt" "$statement"
exe="$(windows_path "$WORK/program/corvantis.exe")"
# The console: start_from_console.exe starts the program as cmd.exe on Windows starts a windowed
# program, without standard handles, from a process with a console; Wine gives that process a
# console when its output is a terminal, which script(1) provides.
x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -s -o "$WORK/start_from_console.exe" \
    "$ROOT/windows/start_from_console.c"

# Runs the program with ARGS from a console, the console's text in $WORK/console.txt; sets STATUS.
in_console() {
    local command
    command="$(printf '%q ' "$WINE" "$WORK/start_from_console.exe" "$exe" "$@")"
    STATUS=0
    (cd "$WORK/statements" && script -qec "$command" /dev/null >"$WORK/console.raw" 2>&1 </dev/null) ||
        STATUS=$?
    # The terminal's carriage returns and escape sequences (cursor shown and hidden) go.
    tr -d '\r' <"$WORK/console.raw" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' >"$WORK/console.txt"
}

expect_status() {
    [ "$STATUS" = "$1" ] || { cat "$WORK/console.txt" >&2; fail "$2: exit status $STATUS, expected $1"; }
}

# The console breaks lines at its width: the text is looked for with the line ends taken out.
expect_text() {
    tr -d '\n' <"$2" | grep -qF "$1" || { cat "$2" >&2; fail "no '$1' in $(basename "$2")"; }
}

in_console "Q1 ₹ कर.txt"
expect_status 0 "a statement"
expect_text "Short deduction: Rs 18,300.00 (4 rows)" "$WORK/console.txt"
expect_text "Q1 ₹ कर_PNEK40217C_140_Q1_Corvantis.xlsx" "$WORK/console.txt"
echo "summary in the console, status 0"

in_console "missing ₹.txt"
expect_status 1 "a missing statement"
expect_text "corvantis: missing ₹.txt: Cannot read the file" "$WORK/console.txt"
echo "error in the console, status 1"

in_console --no-such-option
expect_status 2 "an unknown option"
expect_text "corvantis: unknown option '--no-such-option'" "$WORK/console.txt"
echo "unknown option in the console, status 2"

# Redirected by cmd.exe to a file: the file gets the summary as UTF-8.
(cd "$WORK/statements" && "$WINE" cmd /c "$exe" "Q1 ₹ कर.txt" ">" "summary.txt" >/dev/null 2>&1 </dev/null) ||
    fail "the program failed with its output redirected"
expect_text "Short deduction: Rs 18,300.00 (4 rows)" "$WORK/statements/summary.txt"
expect_text "Q1 ₹ कर_PNEK40217C_140_Q1_Corvantis" "$WORK/statements/summary.txt"
echo "redirected summary in its file as UTF-8"
echo "test_console: passed"
