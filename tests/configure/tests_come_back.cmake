# The program alone, as the README offers, then the tests again, in the
# same folder: they come back.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DBUILD_TESTING=OFF)
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -N)
expect(PASSES SAYS "Total Tests: 0")
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" -DBUILD_TESTING=ON)
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -N)
expect(PASSES SAYS "Total Tests: " NOT "Total Tests: 0")
