# With consoles a kind that must run, a build that finds no tmux to type
# into wine's consoles with fails the console test, rather than leave it out.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DCMMDC_TESTS_MUST_RUN=consoles
  "-DCMMDC_TMUX=${SCRATCH}/no-tmux")
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure -R "^cmmdc_windows_consoles$")
expect(FAILS SAYS "CMMDC_TESTS_MUST_RUN says consoles must run here, but tmux or bash")
