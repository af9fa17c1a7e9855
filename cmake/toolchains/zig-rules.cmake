# Read after CMake's rules for Zig's compiler (zig.cmake): for macOS they
# pass the linker -v, which Zig's linker rejects.
foreach(lang IN ITEMS C CXX)
  string(REPLACE " -Wl,-v" "" CMAKE_${lang}_VERBOSE_FLAG "${CMAKE_${lang}_VERBOSE_FLAG}")
endforeach()
