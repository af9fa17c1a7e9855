# Ninja Multi-Config, built without --config: the program that the README
# names runs.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DBUILD_TESTING=OFF)
expect(PASSES)
run(COMMAND "${CMAKE_COMMAND}" --build "${build}")
expect(PASSES)
run(INPUT "12 18\n" COMMAND "${build}/cmmdc")
expect(PASSES SAYS "a=b=cmmdc=6\ncmmmc=36")
