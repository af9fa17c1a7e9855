# No zig on PATH, and none given: configure fails at once, saying how to get
# the pinned one, and nothing else.
file(MAKE_DIRECTORY "${SCRATCH}/none")
run(ENV "PATH=${SCRATCH}/none" COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${generator}
  --toolchain "${SOURCE}/cmake/toolchains/zig.cmake")
expect(FAILS SAYS "cmmdc: no zig on PATH" "npm install --prefix DIR" NOT "CMake Error: ")
