# With output-failures a kind that must run, a build that finds no device
# that is always full fails the test that writes to it, rather than skip it.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DCMMDC_TESTS_MUST_RUN=output-failures
  "-DCMMDC_FULL_DEVICE=${SCRATCH}/no-full-device")
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure -R "^cmmdc_output_full_device$")
expect(FAILS SAYS "CMMDC_TESTS_MUST_RUN says output-failures must run here, but there is no device on which every write fails")
