# Builds with Zig's C++ compiler (clang, with its own C libraries and
# libc++) for another system or C library, from a POSIX host:
#
#   cmake -S . -B build-x86_64-linux-musl --toolchain cmake/toolchains/zig.cmake -DCMMDC_ZIG_TARGET=x86_64-linux-musl
#
# CMMDC_ZIG_TARGET: x86_64-linux-musl (the default), another
# PROCESSOR-linux-musl (tested under qemu-PROCESSOR-static where found),
# x86_64-macos or aarch64-macos, with the pinned zig (zig-pinned.cmake).
if(NOT CMMDC_ZIG_TARGET)
  set(CMMDC_ZIG_TARGET x86_64-linux-musl)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/zig-pinned.cmake)
set(CMMDC_ZIG_VERSION ${CMMDC_ZIG_PINNED})  # which the notices name, and which tells a Zig build
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMMDC_ZIG_TARGET CMMDC_ZIG)

if(CMMDC_ZIG_TARGET MATCHES "^([^-]+)-macos")
  set(CMAKE_SYSTEM_NAME Darwin)
  set(CMAKE_SYSTEM_PROCESSOR ${CMAKE_MATCH_1})
  # GNU strip knows no Mach-O.
  find_program(CMAKE_STRIP NAMES llvm-strip llvm-strip-14)
  if(NOT CMAKE_STRIP)
    message(FATAL_ERROR "cmmdc: the ${CMMDC_ZIG_TARGET} build strips with llvm-strip: install it (Debian: llvm)")
  endif()
elseif(NOT CMMDC_ZIG_TARGET MATCHES "^([^-]+)-linux")
  message(FATAL_ERROR "cmake/toolchains/zig.cmake knows PROCESSOR-linux-* and PROCESSOR-macos targets, "
    "not ${CMMDC_ZIG_TARGET}")
else()
  # GNU binutils for the target's processor: llvm-strip, which CMake would
  # take, strips to other bytes.
  set(binutils ${CMAKE_MATCH_1}-linux-gnu)
  find_program(CMAKE_STRIP ${binutils}-strip)
  find_program(CMAKE_OBJDUMP ${binutils}-objdump)
  if(NOT CMAKE_STRIP OR NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "cmmdc: the ${CMMDC_ZIG_TARGET} build strips with ${binutils}-strip, and its tests "
      "disassemble with ${binutils}-objdump: install them (Debian: binutils-${binutils}, or binutils on an "
      "${CMAKE_MATCH_1} machine)")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR)
    set(CMAKE_SYSTEM_NAME Linux)
    set(CMAKE_SYSTEM_PROCESSOR ${CMAKE_MATCH_1})
    # A static binary: qemu-user needs no tree of the target's libraries.
    find_program(CMMDC_QEMU NAMES qemu-${CMAKE_MATCH_1}-static qemu-${CMAKE_MATCH_1})
    if(CMMDC_QEMU)
      set(CMAKE_CROSSCOMPILING_EMULATOR ${CMMDC_QEMU})
    endif()
  endif()
  # Zig builds the runtime from source for each kind of link, for minutes:
  # so every link, the probes' and the tests' too, is one kind, a static PIE
  # optimized across the runtime (a quarter smaller, a fifth fewer
  # instructions to start). Zig's -static-pie alone gives no PIE.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -pie -flto")
endif()
# So that CMake identifies the compiler by compiling alone, not by a link
# that would build a Debug runtime.
set(CMAKE_TRY_COMPILE_CONFIGURATION Release)
set(CMAKE_C_COMPILER_TARGET ${CMMDC_ZIG_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${CMMDC_ZIG_TARGET})

# Zig itself, as compilers, archiver and ranlib.
set(CMAKE_C_COMPILER "${CMMDC_ZIG}" cc)
set(CMAKE_CXX_COMPILER "${CMMDC_ZIG}" c++)
set(CMAKE_AR "${CMMDC_ZIG}" CACHE FILEPATH "zig, whose ar archives" FORCE)
set(CMAKE_RANLIB "${CMMDC_ZIG}" CACHE FILEPATH "zig, whose ranlib indexes" FORCE)
foreach(lang IN ITEMS C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> ar qc <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> ar q <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> ranlib <TARGET>")
endforeach()
# For macOS, CMake's rules want the linker's -v, which zig-rules.cmake
# drops, and install_name_tool, which no program without shared libraries
# needs: `false` fails if one does.
if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/zig-rules.cmake")
  find_program(CMAKE_INSTALL_NAME_TOOL NAMES install_name_tool false REQUIRED)
endif()
