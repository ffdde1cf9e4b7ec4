#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix, twice:
#   1. silent install: the program, its DLLs, plugins and licences land in
#      %LOCALAPPDATA%\Programs\Corvantis, with a Start-menu entry and an uninstall entry in the
#      user's installed programs (HKCU); the installed program runs a statement whose name holds
#      a rupee sign and Devanagari, printing its summary and writing its report beside it; a
#      statement kept inside the program's folder gets its report there too. Its Start-menu entry
#      opens the window. In the installed folder, the same window with the test record
#      (RECORDED_EXE, corvantis_recorded.exe, copied in for this and removed again) forecasts a
#      statement whose path has spaces, a rupee sign and Devanagari, and opens its report through
#      the shell. The user changes
#      the settings file. Silent uninstall: the installed files, the entry and the shortcut are
#      gone; the changed settings file, the statement and both reports stay.
#   2. silent install, one run (the program writes its settings file), silent uninstall: the
#      settings file, unchanged, goes too, and so does the program's folder.
# Usage: windows/test_installer.sh SETUP_EXE RECORDED_EXE
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: windows/test_installer.sh SETUP_EXE RECORDED_EXE" >&2; exit 2; }
SETUP="$(realpath "$1")"
RECORDED="$(realpath "$2")"
# shellcheck source=windows/wine_session.sh
. "$ROOT/windows/wine_session.sh"
# shellcheck source=windows/drive_window.sh
. "$ROOT/windows/drive_window.sh"

UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvantis'

# The Unix path of a Windows folder named by an environment variable of the prefix.
folder_of() {
    "$WINE" winepath -u "$("$WINE" cmd /c echo "%$1%" | tr -d '\r')" 2>/dev/null
}

install() {
    "$WINE" "$SETUP" /S || fail "the installer failed"
    "$WINESERVER" -w
}

# The uninstaller copies itself to a temporary folder and returns at once: wait for the copy.
uninstall() {
    "$WINE" "$INSTALLED/uninstall.exe" /S || fail "the uninstaller failed"
    "$WINESERVER" -w
}

registered() { "$WINE" reg query "$UNINSTALL_KEY" >/dev/null 2>&1; }

start_display
new_prefix "$WORK/prefix" 96
INSTALLED="$(folder_of LOCALAPPDATA)/Programs/Corvantis"
SHORTCUT="$(folder_of APPDATA)/Microsoft/Windows/Start Menu/Programs/Corvantis.lnk"

echo "--- install, run, change the settings, uninstall"
install
for file in corvantis.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    imageformats/qico.dll libstdc++-6.dll newquenlorlogo.png quenlor_icon.ico \
    licences/qt/LGPL-3.0-only.txt licences/Qt-LGPL-3.0.txt licences/libxlsxwriter.txt \
    licences/zlib.txt licences/minizip.txt licences/expat.txt licences/nlohmann-json.txt \
    "User guide.md" defaults/corvantis_config.json uninstall.exe; do
    [ -f "$INSTALLED/$file" ] || fail "not installed: $INSTALLED/$file"
done
[ -f "$SHORTCUT" ] || fail "no Start-menu entry $SHORTCUT"
registered || fail "no uninstall entry $UNINSTALL_KEY"
"$WINE" reg query "$UNINSTALL_KEY" /v UninstallString | grep -q 'uninstall.exe' ||
    fail "the uninstall entry names no uninstaller"
echo "installed into $INSTALLED, Start-menu entry and uninstall entry present"

statements="$WORK/statements"
mkdir -p "$statements"
statement="$statements/Q1 ₹ कर.txt"
cp "$STATEMENT" "$statement"
(cd "$statements" && "$WINE" "$INSTALLED/corvantis.exe" "$(windows_path "$statement")" \
    >"$WORK/summary.txt" 2>&1 </dev/null) || { cat "$WORK/summary.txt" >&2; fail "the installed program failed"; }
grep -q '^Short deduction: Rs 18,300.00 (4 rows)' "$WORK/summary.txt" ||
    { cat "$WORK/summary.txt" >&2; fail "the installed program printed no summary"; }
report="$(ls "$statements"/*_Corvantis.xlsx 2>/dev/null | head -n 1)"
case "$(basename "$report")" in
    "Q1 ₹ कर_"*) ;;
    *) fail "no report beside $statement (found '$report')" ;;
esac
echo "installed program ran $(basename "$statement"): $(basename "$report")"

# As users run it: the Start-menu entry opens the window.
echo "--- the installed program from its Start-menu entry, then a forecast through its window"
"$WINE" start /unix "$SHORTCUT" >"$WORK/window.log" 2>&1 </dev/null ||
    fail "the Start-menu entry did not start: $(cat "$WORK/window.log")"
wait_until 120 xdotool search --name "^$TITLE\$" >/dev/null ||
    fail "no window titled '$TITLE' from the Start-menu entry"
echo "the Start-menu entry opens the window"
end_wine
# The installed window with the test record: a statement whose path has spaces, a rupee sign and
# Devanagari is dropped onto it (no typing of such names into Wine's file dialog from outside),
# Generate Forecast, Open report.
client="$WORK/client files ₹ लेखा"
mkdir -p "$client"
statement_ui="$client/Q2 ₹ बिक्री विवरण.txt"
cp "$STATEMENT" "$statement_ui"
cp "$RECORDED" "$INSTALLED/"
RECORD="$WORK/record.txt"
open_window "$INSTALLED" "$RECORD" "$statement_ui"
forecast_through_window "$statement_ui" "in the installed folder"
end_wine
rm "$INSTALLED/$(basename "$RECORDED")"

cp "$STATEMENT" "$INSTALLED/kept statement.txt"
"$WINE" "$INSTALLED/corvantis.exe" "$(windows_path "$INSTALLED/kept statement.txt")" \
    >/dev/null 2>&1 </dev/null || fail "the installed program failed on a statement in its folder"
[ -f "$INSTALLED/corvantis_config.json" ] || fail "the installed program wrote no settings file"
sed -i 's/"_readme"/ "_readme"/' "$INSTALLED/corvantis_config.json"  # the user's change
cmp -s "$INSTALLED/corvantis_config.json" "$INSTALLED/defaults/corvantis_config.json" &&
    fail "the settings file did not change"
uninstall
left="$(cd "$INSTALLED" && find . -type f | sort | tr '\n' '|')"
expected="./corvantis_config.json|./kept statement.txt|./kept statement_PNEK40217C_140_Q1_Corvantis.xlsx|"
[ "$left" = "$expected" ] || fail "after uninstalling, the program's folder holds: ${left//|/ }"
[ -f "$report" ] || fail "uninstalling removed the report $report"
[ -e "$SHORTCUT" ] && fail "the Start-menu entry is still there"
registered && fail "the uninstall entry is still there"
echo "uninstalled: left the changed settings file, the statement and the reports"

echo "--- install, run, uninstall with the settings unchanged"
rm -rf "$INSTALLED"
install
"$WINE" "$INSTALLED/corvantis.exe" "$(windows_path "$statement")" >/dev/null 2>&1 </dev/null ||
    fail "the installed program failed the second time"
[ -f "$INSTALLED/corvantis_config.json" ] || fail "the installed program wrote no settings file"
uninstall
[ -e "$INSTALLED" ] && fail "the program's folder is still there: $(cd "$INSTALLED" && find . | tr '\n' ' ')"
echo "uninstalled: the unchanged settings file and the program's folder are gone"
echo "test_installer: passed"
