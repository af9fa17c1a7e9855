# A kind of test that must run, which configure does not know, is refused,
# named: so the list is read at all.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DCMMDC_TESTS_MUST_RUN=everything)
expect(FAILS SAYS "cmmdc: CMMDC_TESTS_MUST_RUN names 'everything'")
