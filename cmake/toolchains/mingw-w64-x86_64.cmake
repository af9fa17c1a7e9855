# Cross-builds for 64-bit Windows with MinGW-w64 (Debian and Ubuntu:
# g++-mingw-w64-x86-64-posix; Fedora: mingw64-gcc-c++; Arch: mingw-w64-gcc).
#
#   cmake -S . -B build-mingw --toolchain cmake/toolchains/mingw-w64-x86_64.cmake
#
# Debian's posix thread-model compilers first, which the release's ZIP is
# built with and its notices name. Elsewhere the plain name is of the
# posix model.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMMDC_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMMDC_MINGW_CXX NAMES ${CMMDC_MINGW_TRIPLE}-g++-posix ${CMMDC_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMMDC_MINGW_CC NAMES ${CMMDC_MINGW_TRIPLE}-gcc-posix ${CMMDC_MINGW_TRIPLE}-gcc REQUIRED)
set(CMAKE_C_COMPILER ${CMMDC_MINGW_CC})
set(CMAKE_CXX_COMPILER ${CMMDC_MINGW_CXX})
set(CMAKE_RC_COMPILER ${CMMDC_MINGW_TRIPLE}-windres)

# Libraries and packages from the target's tree only: Debian's, Fedora's.
set(CMAKE_FIND_ROOT_PATH /usr/${CMMDC_MINGW_TRIPLE} /usr/${CMMDC_MINGW_TRIPLE}/sys-root/mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps wine64 off PATH. ctest runs the program's cases through it.
find_program(CMMDC_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(CMMDC_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMMDC_WINE64})
endif()
