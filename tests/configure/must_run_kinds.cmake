# With memcheck, output-failures and typed kinds that must run, a build
# that finds no valgrind, no device that is always full and no POSIX shell
# fails a test of each kind, saying what it lacks, rather than skip it.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build}
  "-DCMMDC_TESTS_MUST_RUN=memcheck;output-failures;typed" "-DCMMDC_VALGRIND=${SCRATCH}/no-valgrind"
  "-DCMMDC_FULL_DEVICE=${SCRATCH}/no-full-device" "-DCMMDC_SH=${SCRATCH}/no-sh")
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure
  -R "^cmmdc_(memcheck_empty|output_full_device|typed_each_prompt_before_the_wait)$")
expect(FAILS SAYS "3 tests failed out of 3" "CMMDC_TESTS_MUST_RUN says memcheck must run here, but"
  "CMMDC_TESTS_MUST_RUN says output-failures must run here, but there is no POSIX shell"
  "CMMDC_TESTS_MUST_RUN says typed must run here, but there is no POSIX shell")
