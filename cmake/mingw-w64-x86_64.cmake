# Cross-builds for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix).
#
#   cmake -S . -B build-mingw --toolchain cmake/mingw-w64-x86_64.cmake
#
# The posix thread-model compilers: with the win32 model GCC 12 has no
# std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMMDC_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CMMDC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CMMDC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CMMDC_MINGW_TRIPLE}-windres)

# Libraries and packages come from the target's tree only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${CMMDC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps wine64 off PATH. With it, ctest and test discovery run the
# .exe files through wine.
find_program(CMMDC_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(CMMDC_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMMDC_WINE64})
endif()
