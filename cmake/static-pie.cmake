# cmmdc_check_static_pie(<var>): sets <var> to ON where the compiler and
# linker make a static PIE of a small C++ program: an ELF file of type
# ET_DYN (position-independent) without a PT_INTERP header (no loader).
# That the link succeeds is not enough: some toolchains take -static-pie
# and give a static executable of type ET_EXEC (Zig 0.11 for musl does).
#
# cmmdc_check_packed_relocations(<var>): sets <var> to ON where a static
# PIE links with -z pack-relative-relocs and runs: the linker packs the
# relocations and the C library's start unpacks them. A cross build runs
# the probe through its emulator, or goes without.

# The unsigned number of `size` bytes at byte `offset` of `hex` (a file
# read with file(READ ... HEX)), in the file's byte order.
function(cmmdc_elf_number hex offset size little_endian out)
  math(EXPR start "${offset} * 2")
  math(EXPR length "${size} * 2")
  string(SUBSTRING "${hex}" ${start} ${length} bytes)
  if(little_endian)
    set(reversed "")
    foreach(i RANGE 0 ${length} 2)
      if(i LESS length)
        string(SUBSTRING "${bytes}" ${i} 2 byte)
        string(PREPEND reversed "${byte}")
      endif()
    endforeach()
    set(bytes "${reversed}")
  endif()
  math(EXPR value "0x${bytes}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(cmmdc_check_static_pie var)
  if(DEFINED CACHE{${var}})
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/cmmdc_static_pie")
  file(WRITE "${dir}/probe.cpp" "#include <iostream>\nint main() { std::cout << 1; }\n")
  try_compile(linked "${dir}/build" "${dir}/probe.cpp"
    COMPILE_DEFINITIONS -fPIE
    LINK_OPTIONS -static-pie
    COPY_FILE "${dir}/probe"
    OUTPUT_VARIABLE log)
  set(result OFF)
  set(why "it does not link")
  if(linked)
    file(READ "${dir}/probe" header LIMIT 64 HEX)
    string(SUBSTRING "${header}" 0 8 magic)
    string(SUBSTRING "${header}" 8 2 class)
    string(SUBSTRING "${header}" 10 2 data)
    set(why "it is not an ELF file")
    if(magic STREQUAL "7f454c46" AND class MATCHES "^0[12]$" AND data MATCHES "^0[12]$")
      set(little OFF)
      if(data STREQUAL "01")
        set(little ON)
      endif()
      cmmdc_elf_number("${header}" 16 2 ${little} type)
      if(class STREQUAL "02")  # 64-bit
        cmmdc_elf_number("${header}" 32 8 ${little} phoff)
        cmmdc_elf_number("${header}" 54 2 ${little} phentsize)
        cmmdc_elf_number("${header}" 56 2 ${little} phnum)
      else()
        cmmdc_elf_number("${header}" 28 4 ${little} phoff)
        cmmdc_elf_number("${header}" 42 2 ${little} phentsize)
        cmmdc_elf_number("${header}" 44 2 ${little} phnum)
      endif()
      set(interp OFF)
      if(phnum GREATER 0)
        math(EXPR last "${phnum} - 1")
        foreach(i RANGE 0 ${last})
          math(EXPR at "${phoff} + ${i} * ${phentsize}")
          file(READ "${dir}/probe" entry OFFSET ${at} LIMIT 4 HEX)
          cmmdc_elf_number("${entry}" 0 4 ${little} p_type)
          if(p_type EQUAL 3)  # PT_INTERP
            set(interp ON)
          endif()
        endforeach()
      endif()
      if(NOT type EQUAL 3)  # ET_DYN
        set(why "it is not position-independent (ELF type ${type}, not 3)")
      elseif(interp)
        set(why "it needs a loader (it has a PT_INTERP header)")
      else()
        set(result ON)
      endif()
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
    set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/cmmdc_packed_relocations")
    file(WRITE "${dir}/probe.cpp" "#include <iostream>\nint main() { std::cout << \"ok\"; }\n")
    try_run(ran built "${dir}/build" "${dir}/probe.cpp"
      COMPILE_DEFINITIONS -fPIE
      LINK_OPTIONS -static-pie LINKER:-z,pack-relative-relocs
      COMPILE_OUTPUT_VARIABLE log RUN_OUTPUT_VARIABLE output)
    # Some linkers take the option and pack nothing, with a warning
    # (GNU ld 2.40 for aarch64: "-z pack-relative-relocs ignored").
    if(built AND ran EQUAL 0 AND output STREQUAL "ok" AND
       NOT log MATCHES "warning[^\n]*pack-relative-relocs")
      set(result ON)
    endif()
  endif()
  message(STATUS "cmmdc: packed relative relocations: ${result}")
  set(${var} ${result} CACHE INTERNAL "Whether a static PIE links and runs with -z pack-relative-relocs")
endfunction()
