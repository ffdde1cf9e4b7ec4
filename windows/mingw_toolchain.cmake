# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads), e.g.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=windows/mingw_toolchain.cmake \
#         -DCORVANTIS_WIN_DEPS=build-win/deps/prefix -DCORVANTIS_GUI=OFF
# or, with the window, against the Qt that windows/build_qt.sh builds:
#         -DCORVANTIS_WIN_QT=$(windows/build_qt.sh) -DQT_HOST_PATH=/usr \
#         -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
# Without Qt, programs are linked statically, so each .exe runs alone (on Windows or under Wine).
# With Qt, whose DLLs use the MinGW runtime DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1),
# programs use those DLLs too, so that the process holds one C++ runtime; windows/deploy.sh
# puts them beside the programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Libraries built for Windows by windows/build_deps.sh live in CORVANTIS_WIN_DEPS.
set(CORVANTIS_WIN_DEPS "" CACHE PATH "Prefix of the Windows builds of libxlsxwriter and GoogleTest")
# Qt for Windows built by windows/build_qt.sh, or empty for a build without the window.
set(CORVANTIS_WIN_QT "" CACHE PATH "Prefix of the Windows build of Qt 6")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CORVANTIS_WIN_DEPS CORVANTIS_WIN_QT)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${CORVANTIS_WIN_DEPS} ${CORVANTIS_WIN_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns falsely about std::string's operator+ at -O2 and above (GCC bug 105329).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
if(NOT CORVANTIS_WIN_QT)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")  # no symbols in a release .exe

# Test programs run under Wine when it is there.
find_program(CORVANTIS_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CORVANTIS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVANTIS_WINE})
endif()
