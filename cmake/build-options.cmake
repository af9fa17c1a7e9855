# How every program here is compiled (cmmdc_build_options) and how cmmdc
# links its runtime (cmmdc_link_options), with the probes behind them.
include(CheckCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(${CMAKE_CURRENT_LIST_DIR}/link-checks.cmake)
# cmmdc_compiles(<var> <source>): whether the compiler takes the source,
# with an empty main, compiled alone: its headers and macros tell, and no
# link builds a Zig runtime.
function(cmmdc_compiles var source)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  check_cxx_source_compiles("${source}\nint main() {}" ${var})
endfunction()

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
# Linked position-independent by the toolchain's default, or as a static
# PIE below: check_pie_supported()'s -pie would come after -static-pie and
# undo it.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Outside MSVC, which has its own defaults, the usual hardening too.
add_library(cmmdc_build_options INTERFACE)
if(MSVC)
  target_compile_options(cmmdc_build_options INTERFACE
    /W4 $<$<BOOL:${CMMDC_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(cmmdc_build_options INTERFACE
    -Wall -Wextra -Wpedantic $<$<BOOL:${CMMDC_WARNINGS_AS_ERRORS}>:-Werror>)
  check_compiler_flag(CXX -fstack-protector-strong CMMDC_HAVE_STACK_PROTECTOR)
  if(CMMDC_HAVE_STACK_PROTECTOR)
    # Also at link time: MinGW-w64 then links the protector's runtime.
    target_compile_options(cmmdc_build_options INTERFACE -fstack-protector-strong)
    target_link_options(cmmdc_build_options INTERFACE -fstack-protector-strong)
  endif()
  # FORTIFY where optimizing, without which glibc checks nothing, unless
  # the configuration's flags give a level (a distribution's 3, say).
  # MinGW-w64 has it in libssp, which the stack protector's link brings in.
  set(CMMDC_FORTIFIED_CONFIGS "")
  if(NOT WIN32 OR (MINGW AND CMMDC_HAVE_STACK_PROTECTOR))
    foreach(config IN ITEMS Release RelWithDebInfo MinSizeRel)
      string(TOUPPER "${config}" upper)
      if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}}" MATCHES "_FORTIFY_SOURCE")
        list(APPEND CMMDC_FORTIFIED_CONFIGS ${config})
      endif()
    endforeach()
  endif()
  if(CMMDC_FORTIFIED_CONFIGS)
    list(JOIN CMMDC_FORTIFIED_CONFIGS "," configs)
    # Undefined first: some compilers predefine it, and a redefinition warns.
    target_compile_options(cmmdc_build_options INTERFACE
      "$<$<CONFIG:${configs}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  if(NOT WIN32 AND NOT APPLE)
    check_linker_flag(CXX LINKER:-z,relro,-z,now CMMDC_HAVE_RELRO_NOW)
    if(CMMDC_HAVE_RELRO_NOW)
      target_link_options(cmmdc_build_options INTERFACE LINKER:-z,relro,-z,now)
    endif()
  endif()
  if(MINGW)
    # What the Visual C++ linker sets by default for a console program.
    target_link_options(cmmdc_build_options INTERFACE LINKER:--tsaware)
  endif()
endif()

# The C library, which names the Linux archives and decides what memcheck
# checks: gnu (glibc), musl, or "" for another or none.
set(CMMDC_LIBC "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  cmmdc_compiles(CMMDC_LIBC_IS_GLIBC "#include <cstddef>\n#ifndef __GLIBC__\n#error\n#endif")
  # musl names itself nowhere; this header is its own.
  cmmdc_compiles(CMMDC_LIBC_IS_MUSL "#include <bits/alltypes.h>")
  if(CMMDC_LIBC_IS_GLIBC)
    set(CMMDC_LIBC gnu)
  elseif(CMMDC_LIBC_IS_MUSL)
    set(CMMDC_LIBC musl)
  endif()
endif()

# How cmmdc, and the benchmark's baseline, link the runtime.
add_library(cmmdc_link_options INTERFACE)
if(CMMDC_ZIG_VERSION AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMMDC_STATIC_RUNTIME)
  # Its toolchain file links every program as a static PIE.
  message(FATAL_ERROR "cmmdc: a Zig build for Linux is a static PIE alone; "
    "CMMDC_STATIC_RUNTIME=OFF cannot be built with it. Build the dynamic "
    "program with the system's compiler, without the Zig toolchain file.")
endif()
set(CMMDC_STATIC_PIE OFF)
set(CMMDC_MSVC_RUNTIME "")
if(CMMDC_STATIC_RUNTIME)
  if(MSVC)
    set(CMMDC_MSVC_RUNTIME "MultiThreaded$<$<CONFIG:Debug>:Debug>")
  elseif(MINGW)
    # -static-libstdc++ alone still leaves a dependency on libwinpthread.
    target_link_options(cmmdc_link_options INTERFACE -static)
  elseif(NOT APPLE)
    # One file that needs no loader and no shared library, so it runs on any
    # Linux, yet is loaded at a random address.
    cmmdc_check_static_pie(CMMDC_HAVE_STATIC_PIE)
    if(CMMDC_HAVE_STATIC_PIE)
      # Not with -static-libstdc++ -static-libgcc: that binary crashes at start.
      target_link_options(cmmdc_link_options INTERFACE -static-pie)
      set(CMMDC_STATIC_PIE ON)
      cmmdc_check_strip("${CMAKE_BINARY_DIR}/CMakeFiles/cmmdc_static_pie/probe")
      # It applies its relocations itself at start: packed, they cost a
      # fraction of the time and space.
      cmmdc_check_packed_relocations(CMMDC_HAVE_PACKED_RELOCATIONS)
      if(CMMDC_HAVE_PACKED_RELOCATIONS)
        target_link_options(cmmdc_link_options INTERFACE LINKER:-z,pack-relative-relocs)
      endif()
    else()
      message(STATUS "cmmdc: linking the C++ runtime statically, "
        "and the C library as this toolchain does by default")
      check_linker_flag(CXX -static-libstdc++ CMMDC_HAVE_STATIC_LIBSTDCXX)
      check_linker_flag(CXX -static-libgcc CMMDC_HAVE_STATIC_LIBGCC)
      target_link_options(cmmdc_link_options INTERFACE
        $<$<BOOL:${CMMDC_HAVE_STATIC_LIBSTDCXX}>:-static-libstdc++>
        $<$<BOOL:${CMMDC_HAVE_STATIC_LIBGCC}>:-static-libgcc>)
    endif()
  endif()
endif()
# Leaves out what the program does not use of a static runtime. MSVC does
# so by itself in Release builds; macOS links the system's dynamically.
if(NOT MSVC AND NOT APPLE)
  check_compiler_flag(CXX "-ffunction-sections -fdata-sections" CMMDC_HAVE_SECTIONS)
  check_linker_flag(CXX LINKER:--gc-sections CMMDC_HAVE_GC_SECTIONS)
  if(CMMDC_HAVE_SECTIONS AND CMMDC_HAVE_GC_SECTIONS)
    target_compile_options(cmmdc_link_options INTERFACE -ffunction-sections -fdata-sections)
    target_link_options(cmmdc_link_options INTERFACE LINKER:--gc-sections)
  endif()
endif()
