# Cross-builds for 64-bit ARM Linux with GCC (Debian: g++-aarch64-linux-gnu),
# tested under qemu-user (Debian: qemu-user-static):
#
#   cmake -S . -B build-aarch64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMMDC_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CMMDC_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CMMDC_CROSS_TRIPLE}-g++)

# Libraries and packages from the target's tree only.
set(CMAKE_FIND_ROOT_PATH /usr/${CMMDC_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and the tests run the programs under qemu, which finds their
# shared libraries in the target's tree.
find_program(CMMDC_QEMU NAMES qemu-aarch64-static qemu-aarch64)
if(CMMDC_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMMDC_QEMU} -L ${CMAKE_FIND_ROOT_PATH})
endif()
