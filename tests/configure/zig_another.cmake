# A zig on PATH of another version: configure fails at once, naming both,
# and nothing else.
file(WRITE "${SCRATCH}/other-zig/zig" "#!/bin/sh\necho 0.0.0\n")
file(CHMOD "${SCRATCH}/other-zig/zig" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
run(ENV "PATH=${SCRATCH}/other-zig" COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${generator}
  --toolchain "${SOURCE}/cmake/toolchains/zig.cmake")
expect(FAILS SAYS "is Zig '0.0.0', not the pinned Zig" NOT "CMake Error: ")
