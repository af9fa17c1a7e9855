# With typed a kind that must run, a build that finds no POSIX shell to
# type with fails the typed tests, rather than skip them.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DCMMDC_TESTS_MUST_RUN=typed
  "-DCMMDC_SH=${SCRATCH}/no-sh")
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure
  -R "^cmmdc_typed_each_prompt_before_the_wait$")
expect(FAILS SAYS "CMMDC_TESTS_MUST_RUN says typed must run here, but there is no POSIX shell")
