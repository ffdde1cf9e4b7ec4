#!/usr/bin/env bash
# Lays out the Windows program with its window in one folder, as the zip and the installer ship it:
#   corvantis.exe, the logo and the icon, Qt's DLLs (Core, Gui, Widgets), the plugins
#   platforms/qwindows.dll, imageformats/qico.dll and styles/qwindowsvistastyle.dll, the MinGW
#   runtime DLLs, "User guide.md" (docs/user-guide.md, which Help > User guide shows), and
#   licences/ with the licence texts of Qt, the MinGW runtime and the libraries built into the
#   program: the texts the build gathered into BUILD_DIR/licences, which Help > About shows.
# Then checks that every DLL that a program or DLL of the folder imports is in the folder or is
# a DLL of Windows itself.
# Usage: windows/stage.sh QT_PREFIX BUILD_DIR DEST
#        windows/stage.sh --runtime QT_PREFIX DEST   only the DLLs and plugins (and the offscreen
#                                                    platform of the tests), beside the programs of
#                                                    a build folder
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runtime_only=false
if [ "${1:-}" = "--runtime" ]; then
    runtime_only=true
    shift
    [ $# -eq 2 ] || { echo "usage: windows/stage.sh --runtime QT_PREFIX DEST" >&2; exit 2; }
    QT="$1" DEST="$2" BUILD=""
else
    [ $# -eq 3 ] || { echo "usage: windows/stage.sh QT_PREFIX BUILD_DIR DEST" >&2; exit 2; }
    QT="$1" BUILD="$2" DEST="$3"
fi

MINGW_GCC_DIR="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
MINGW_RUNTIME=(
    "$MINGW_GCC_DIR/libstdc++-6.dll"
    "$MINGW_GCC_DIR/libgcc_s_seh-1.dll"
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
)
# Windows' own DLLs, as Wine provides them.
SYSTEM_DLLS=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

fail() {
    echo "windows/stage.sh: $*" >&2
    exit 1
}

copy() {  # copy SOURCE... FOLDER
    local folder="${!#}"
    mkdir -p "$folder"
    for file in "${@:1:$#-1}"; do
        [ -f "$file" ] || fail "missing $file"
        cp "$file" "$folder/"
    done
}

mkdir -p "$DEST"
copy "$QT/bin/Qt6Core.dll" "$QT/bin/Qt6Gui.dll" "$QT/bin/Qt6Widgets.dll" "${MINGW_RUNTIME[@]}" "$DEST"
copy "$QT/plugins/platforms/qwindows.dll" "$DEST/platforms"
copy "$QT/plugins/imageformats/qico.dll" "$DEST/imageformats"
copy "$QT/plugins/styles/qwindowsvistastyle.dll" "$DEST/styles"

if $runtime_only; then
    # The window's tests run on Qt's offscreen platform.
    copy "$QT/plugins/platforms/qoffscreen.dll" "$DEST/platforms"
else
    copy "$BUILD/corvantis.exe" "$ROOT/resources/newquenlorlogo.png" "$ROOT/resources/quenlor_icon.ico" \
        "$DEST"
    x86_64-w64-mingw32-strip "$DEST/corvantis.exe"
    cp "$ROOT/docs/user-guide.md" "$DEST/User guide.md"
    licences="$DEST/licences"
    mkdir -p "$licences/qt"
    [ -f "$BUILD/licences/README.txt" ] || fail "no $BUILD/licences (the build gathers the licence texts there)"
    cp "$BUILD/licences/"* "$licences/"
    cp "$QT/licenses/"* "$licences/qt/"
fi

# Every imported DLL must be in the folder or be one of Windows' own. The api-ms-win-* and
# ext-ms-win-* names are API sets, which the Windows loader (and Wine's) maps to its own DLLs:
# there is no such file.
missing=()
while IFS= read -r -d '' binary; do
    while read -r dll; do
        case "${dll,,}" in api-ms-win-* | ext-ms-win-*) continue ;; esac
        if [ -z "$(find "$DEST" -maxdepth 1 -iname "$dll" -print -quit)" ] &&
            [ -z "$(find "$SYSTEM_DLLS" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
            missing+=("${binary#"$DEST/"} needs $dll")
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$DEST" -maxdepth 2 \( -iname '*.exe' -o -iname '*.dll' \) -print0)
if [ ${#missing[@]} -ne 0 ]; then
    printf '%s\n' "${missing[@]}" >&2
    fail "DLLs missing from $DEST"
fi
