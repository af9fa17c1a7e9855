# A Zig build for Linux is a static PIE alone: configure refuses the
# dynamic one, saying how to build that instead.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DBUILD_TESTING=OFF -DCMMDC_STATIC_RUNTIME=OFF)
expect(FAILS SAYS "CMMDC_STATIC_RUNTIME=OFF cannot be built with it")
