#!/usr/bin/env bash
# Lays out the Windows program with its window in one folder, as the zip and the installer ship it:
#   corvantis.exe, the logo and the icon, Qt's DLLs (Core, Gui, Widgets), the plugins
#   platforms/qwindows.dll, imageformats/qico.dll and styles/qwindowsvistastyle.dll, the MinGW
#   runtime DLLs, and licences/ with the licence texts of Qt, the MinGW runtime and the libraries
#   built into the program.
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
    licences="$DEST/licences"
    mkdir -p "$licences/qt"
    cp "$QT/licenses/"* "$licences/qt/"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/mingw-gcc-runtime.txt"
    cp /usr/share/doc/mingw-w64-common/copyright "$licences/mingw-w64-winpthreads.txt"
    cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.txt"
    cp /usr/share/doc/nlohmann-json3-dev/copyright "$licences/nlohmann-json.txt"
    xlsxwriter_licence="$BUILD/deps/prefix/share/licences/libxlsxwriter.txt"
    [ -f "$xlsxwriter_licence" ] || fail "no $xlsxwriter_licence (windows/build_deps.sh puts it there)"
    cp "$xlsxwriter_licence" "$licences/libxlsxwriter.txt"
    cat >"$licences/README.txt" <<'README'
Corvantis for Windows uses these libraries:

- Qt 6 (qtbase: Core, Gui, Widgets and the windows platform plugin), under the GNU Lesser General
  Public License version 3 (qt/LGPL-3.0-only.txt). Qt is linked dynamically: its DLLs
  (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in platforms/, imageformats/ and
  styles/) may be replaced by other builds of the same Qt version. Built from the source of
  Debian's qt6-base package, whose copyright file is qt/debian-copyright.txt. Qt's bundled
  third-party code (zlib, libpng, pcre2, harfbuzz, freetype, double-conversion, md4c) is listed
  there with its licences.
- The GCC runtime (libstdc++-6.dll, libgcc_s_seh-1.dll), under the GNU General Public License
  version 3 with the GCC Runtime Library Exception (mingw-gcc-runtime.txt, GPL-3.txt).
- MinGW-w64's winpthreads (libwinpthread-1.dll), under the licences in mingw-w64-winpthreads.txt.
- libxlsxwriter (libxlsxwriter.txt) and nlohmann-json (nlohmann-json.txt), built into corvantis.exe.
README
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
