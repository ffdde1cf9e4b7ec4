# Sourced by the benches that build the Windows program themselves (bench/patch_bench.sh,
# bench/platform_costs.sh): configures a build folder for 64-bit Windows, without the window and
# the tests, against the libraries in one prefix (windows/build_deps.sh's, with a libxlsxwriter).
#   windows_configure ROOT BUILD PREFIX [more -D options...]
windows_configure() {
    local root="$1" build="$2" deps="$3"
    shift 3
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/windows/mingw_toolchain.cmake" -DCORVANTIS_WIN_DEPS="$deps" \
        -DCORVANTIS_TESTS=OFF -DCORVANTIS_GUI=OFF \
        -DXLSXWRITER_INCLUDE_DIR="$deps/include" -DXLSXWRITER_LIBRARY="$deps/lib/libxlsxwriter.a" \
        -DXLSXWRITER_EXTRA_LIBS=/usr/x86_64-w64-mingw32/lib/libz.a \
        -DMINIZIP_INCLUDE_DIR="$deps/include" -DMINIZIP_LIBRARY="$deps/lib/libminizip.a" \
        -DEXPAT_INCLUDE_DIR="$deps/include" -DEXPAT_LIBRARY="$deps/lib/libexpat.a" \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
        -DNLOHMANN_JSON_INCLUDE_DIR="$deps/include" "$@" >/dev/null
}
