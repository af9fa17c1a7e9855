# With memcheck a kind that must run, a build that finds no valgrind fails
# its memcheck tests, rather than skip them.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DCMMDC_TESTS_MUST_RUN=memcheck
  "-DCMMDC_VALGRIND=${SCRATCH}/no-valgrind")
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure -R "^cmmdc_memcheck_empty$")
expect(FAILS SAYS "CMMDC_TESTS_MUST_RUN says memcheck must run here, but valgrind is not installed")
