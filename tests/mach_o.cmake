# Each program given is a 64-bit Mach-O executable for the processor:
#   cmake -DCPU=x86_64|arm64 -DPROGRAMS=PATH|PATH... -P mach_o.cmake
cmake_minimum_required(VERSION 3.21)
# The magic, the CPU type, any subtype, and the file type (2: an
# executable), little-endian.
set(cpu_x86_64 07000001)
set(cpu_arm64 0c000001)
string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  file(READ "${program}" header LIMIT 16 HEX)
  if(NOT header MATCHES "^cffaedfe${cpu_${CPU}}[0-9a-f]+02000000$")
    message(FATAL_ERROR "${program}: expected a 64-bit Mach-O executable for ${CPU} "
      "(cffaedfe ${cpu_${CPU}} SUBTYPE 02000000); its first 16 bytes are ${header}")
  endif()
endforeach()
