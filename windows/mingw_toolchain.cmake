# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads), e.g.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=windows/mingw_toolchain.cmake \
#         -DCORVANTIS_WIN_DEPS=build-win/deps/prefix -DCORVANTIS_GUI=OFF
# Programs are linked statically, so each .exe runs alone (on Windows or under Wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Libraries built for Windows by windows/build_deps.sh live in CORVANTIS_WIN_DEPS.
set(CORVANTIS_WIN_DEPS "" CACHE PATH "Prefix of the Windows builds of libxlsxwriter and GoogleTest")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CORVANTIS_WIN_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${CORVANTIS_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns falsely about std::string's operator+ at -O2 and above (GCC bug 105329).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")  # no symbols in a release .exe

# Test programs run under Wine when it is there.
find_program(CORVANTIS_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CORVANTIS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVANTIS_WINE})
endif()
