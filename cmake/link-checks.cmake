# Checks of what the toolchain really makes of cmake/probe.cpp, cached:
#
# cmmdc_check_static_pie(<var>): ON where -static-pie gives a static PIE,
# of type DYN with no INTERP header (no loader). The pinned Zig for musl takes
# -static-pie and gives a static executable of type EXEC.
#
# cmmdc_check_packed_relocations(<var>): ON where a static PIE links with
# -z pack-relative-relocs without a warning, and runs (through a cross
# build's emulator).
#
# cmmdc_check_strip(<program>), below.

set(CMMDC_PROBE "${CMAKE_CURRENT_LIST_DIR}/probe.cpp")

function(cmmdc_check_static_pie var)
  if(DEFINED CACHE{${var}})
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/cmmdc_static_pie")
  try_compile(linked "${dir}" SOURCES "${CMMDC_PROBE}"
    COMPILE_DEFINITIONS -fPIE
    LINK_OPTIONS -static-pie
    COPY_FILE "${dir}/probe")
  set(result OFF)
  set(why "it does not link")
  if(linked AND NOT CMAKE_READELF)
    set(why "there is no readelf to look at it with")
  elseif(linked)
    execute_process(COMMAND "${CMAKE_READELF}" -h -l "${dir}/probe"
      RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_QUIET)
    string(REGEX MATCH "Type: +[A-Z]+" type "${headers}")
    if(NOT status EQUAL 0)
      set(why "it is not an ELF file")
    elseif(NOT type MATCHES "DYN$")
      set(why "it is not position-independent (ELF ${type}, not DYN)")
    elseif(headers MATCHES "INTERP")
      set(why "it needs a loader (it has an INTERP header)")
    else()
      set(result ON)
    endif()
  endif()
  if(result)
    message(STATUS "cmmdc: -static-pie gives a static PIE")
  else()
    message(STATUS "cmmdc: -static-pie gives no static PIE here: ${why}")
  endif()
  set(${var} ${result} CACHE INTERNAL "Whether -static-pie gives a static PIE")
endfunction()

function(cmmdc_check_packed_relocations var)
  if(DEFINED CACHE{${var}})
    return()
  endif()
  set(result OFF)
  if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
    try_run(ran built "${CMAKE_BINARY_DIR}/CMakeFiles/cmmdc_packed_relocations" "${CMMDC_PROBE}"
      COMPILE_DEFINITIONS -fPIE
      LINK_OPTIONS -static-pie LINKER:-z,pack-relative-relocs
      COMPILE_OUTPUT_VARIABLE log RUN_OUTPUT_VARIABLE output)
    # GNU ld 2.40 for aarch64 takes the option and packs nothing, with a
    # warning that it is ignored.
    if(built AND ran EQUAL 0 AND output STREQUAL "ok" AND
       NOT log MATCHES "warning[^\n]*pack-relative-relocs")
      set(result ON)
    endif()
  endif()
  message(STATUS "cmmdc: packed relative relocations: ${result}")
  set(${var} ${result} CACHE INTERNAL "Whether a static PIE links and runs with -z pack-relative-relocs")
endfunction()

# cmmdc_check_strip(<program>): where CMAKE_STRIP fails on a program this
# toolchain links (GNU strip on Zig's riscv64 static PIE: "not enough
# room for program headers"), llvm-strip takes its place, where it is
# found and strips it; else cpack fails at the strip.
function(cmmdc_check_strip program)
  if(NOT CMAKE_STRIP OR NOT EXISTS "${program}" OR DEFINED CACHE{CMMDC_STRIP_CHECKED})
    return()
  endif()
  execute_process(COMMAND "${CMAKE_STRIP}" -o "${program}.stripped" "${program}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    find_program(CMMDC_LLVM_STRIP NAMES llvm-strip llvm-strip-14)
    set(status 1)
    if(CMMDC_LLVM_STRIP)
      execute_process(COMMAND "${CMMDC_LLVM_STRIP}" -o "${program}.stripped" "${program}"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(status EQUAL 0)
      message(STATUS "cmmdc: ${CMAKE_STRIP} cannot strip this toolchain's programs; ${CMMDC_LLVM_STRIP} strips them")
      set(CMAKE_STRIP "${CMMDC_LLVM_STRIP}" CACHE FILEPATH "The strip that strips this toolchain's programs" FORCE)
    else()
      message(STATUS "cmmdc: ${CMAKE_STRIP} cannot strip this toolchain's programs, nor can llvm-strip")
    endif()
  endif()
  set(CMMDC_STRIP_CHECKED ON CACHE INTERNAL "Whether CMAKE_STRIP was tried on a program of this toolchain")
endfunction()
