# Builds with Zig's C++ compiler (clang, with its own C libraries and
# libc++) for another system or C library, from a POSIX host:
#
#   cmake -S . -B build-musl --toolchain cmake/toolchains/zig.cmake -DCMMDC_ZIG_TARGET=x86_64-linux-musl
#
# CMMDC_ZIG_TARGET is a Zig target: x86_64-linux-musl (the default, which
# runs here, so its tests too), x86_64-macos, aarch64-macos. zig is taken
# from PATH, or from CMMDC_ZIG. Zig 0.11 was used.
if(NOT CMMDC_ZIG_TARGET)
  set(CMMDC_ZIG_TARGET x86_64-linux-musl)
endif()
find_program(CMMDC_ZIG zig REQUIRED)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMMDC_ZIG_TARGET CMMDC_ZIG)

if(CMMDC_ZIG_TARGET MATCHES "^([^-]+)-macos")
  set(CMAKE_SYSTEM_NAME Darwin)
  set(CMAKE_SYSTEM_PROCESSOR ${CMAKE_MATCH_1})
elseif(NOT CMMDC_ZIG_TARGET MATCHES "^x86_64-linux")
  message(FATAL_ERROR "cmake/toolchains/zig.cmake knows x86_64-linux-* and *-macos targets, not ${CMMDC_ZIG_TARGET}")
endif()

# CMake runs each tool as one program, so each is a script in the build
# folder. The compilers drop -Wl,-v, which CMake passes to learn the
# linker's defaults and Zig's Mach-O linker rejects. Zig has no
# install_name_tool, which CMake wants for macOS but a program without
# shared libraries never needs.
set(tools cc c++ ar ranlib)
if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  list(APPEND tools install_name_tool)
endif()
foreach(tool IN LISTS tools)
  set(script "${CMAKE_BINARY_DIR}/zig-${tool}")
  if(tool MATCHES "^(cc|c[+][+])$")
    set(command "for arg\ndo\n  shift\n  [ \"$arg\" = -Wl,-v ] || set -- \"$@\" \"$arg\"\ndone\n"
      "exec \"${CMMDC_ZIG}\" ${tool} -target ${CMMDC_ZIG_TARGET} \"$@\"")
  elseif(tool STREQUAL "install_name_tool")
    set(command "echo 'zig has no install_name_tool' >&2; exit 1")
  else()
    set(command "exec \"${CMMDC_ZIG}\" ${tool} \"$@\"")
  endif()
  string(JOIN "" command ${command})
  file(WRITE "${script}" "#!/bin/sh\n${command}\n")
  file(CHMOD "${script}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_C_COMPILER "${CMAKE_BINARY_DIR}/zig-cc")
set(CMAKE_CXX_COMPILER "${CMAKE_BINARY_DIR}/zig-c++")
set(CMAKE_AR "${CMAKE_BINARY_DIR}/zig-ar" CACHE FILEPATH "zig ar" FORCE)
set(CMAKE_RANLIB "${CMAKE_BINARY_DIR}/zig-ranlib" CACHE FILEPATH "zig ranlib" FORCE)
if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  set(CMAKE_INSTALL_NAME_TOOL "${CMAKE_BINARY_DIR}/zig-install_name_tool" CACHE FILEPATH "none" FORCE)
endif()
