#!/usr/bin/env bash
# Checks that the Windows build writes the same report as the Linux build: runs both programs
# (the Windows one under Wine) on one statement, unzips both workbooks and compares every part
# byte for byte, apart from the creation time in docProps/core.xml, the "Report generated" time
# and the statement's own path (which each system writes in its own form).
# Usage: windows/compare_reports.sh LINUX_PROGRAM WINDOWS_PROGRAM STATEMENT
set -euo pipefail

linux_exe="$(realpath "$1")"
windows_exe="$(realpath "$2")"
statement="$(realpath "$3")"
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"
export WINEPREFIX="${WINEPREFIX:-$(dirname "$windows_exe")/wine-prefix}" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
name="$(basename "$statement")"
for side in linux windows; do
    # Each program in a folder of its own, so that both start from the built-in settings.
    mkdir -p "$work/$side/program" "$work/$side/statement"
    cp "$statement" "$work/$side/statement/$name"
done
cp "$linux_exe" "$work/linux/program/"
cp "$windows_exe" "$work/windows/program/"
# The program with the window needs Qt's and the MinGW runtime's DLLs and Qt's plugins beside it.
windows_dir="$(dirname "$windows_exe")"
cp "$windows_dir"/*.dll "$work/windows/program/" 2>/dev/null || true
for plugins in platforms imageformats styles; do
    [ -d "$windows_dir/$plugins" ] && cp -r "$windows_dir/$plugins" "$work/windows/program/"
done
(cd "$work/linux/statement" && "$work/linux/program/$(basename "$linux_exe")" "$name" >/dev/null)
(cd "$work/windows/statement" && "$wine" "$work/windows/program/$(basename "$windows_exe")" "$name" >/dev/null)

for side in linux windows; do
    report="$(ls "$work/$side/statement/"*_Corvantis.xlsx)"
    echo "$side: $(basename "$report")"
    mkdir -p "$work/$side/parts"
    (cd "$work/$side/parts" && unzip -q "$report")
    unzip -Z1 "$report" >"$work/$side/order"
    # Times and the statement's path, everything else stays as written.
    sed -i -E 's#<dcterms:(created|modified) ([^>]*)>[^<]*<#<dcterms:\1 \2>TIME<#g' \
        "$work/$side/parts/docProps/core.xml"
    grep -rlE '[0-9]{2}-[A-Z][a-z]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}' "$work/$side/parts" |
        xargs -r sed -i -E 's#[0-9]{2}-[A-Z][a-z]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}#GENERATED#g'
done
linux_source="$work/linux/statement/$name"
windows_source="Z:${work//\//\\}\\windows\\statement\\$name"
grep -rlF "$linux_source" "$work/linux/parts" | xargs -r sed -i "s#$linux_source#SOURCE#g"
grep -rlF "$windows_source" "$work/windows/parts" |
    xargs -r sed -i "s#${windows_source//\\/\\\\}#SOURCE#g"

if diff -r "$work/linux/parts" "$work/windows/parts" >/dev/null &&
    diff "$work/linux/order" "$work/windows/order" >/dev/null; then
    echo "identical: $(wc -l <"$work/linux/order") parts, in the same order"
else
    diff -r "$work/linux/parts" "$work/windows/parts" | head -40
    diff "$work/linux/order" "$work/windows/order" || true
    exit 1
fi
