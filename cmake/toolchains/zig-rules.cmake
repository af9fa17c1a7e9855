# Read after CMake's rules for Zig's compiler, as zig.cmake asks: for
# macOS, CMake's rules for Apple's compilers pass the linker -v when they
# learn the compiler's defaults, which Zig's linker for macOS rejects.
foreach(lang IN ITEMS C CXX)
  string(REPLACE " -Wl,-v" "" CMAKE_${lang}_VERBOSE_FLAG "${CMAKE_${lang}_VERBOSE_FLAG}")
endforeach()
