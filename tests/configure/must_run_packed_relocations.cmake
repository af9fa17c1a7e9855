# With packed-relocations a kind that must run, the archive of a build that
# packs no relocations fails its check, rather than leave the claim out.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DCMMDC_TESTS_MUST_RUN=packed-relocations
  -DCMMDC_STATIC_RUNTIME=OFF)
expect(PASSES)
run(COMMAND "${CMAKE_COMMAND}" --build "${build}" --config Release --target cmmdc)
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure -R "^cmmdc_package_archive$")
expect(FAILS SAYS "in its program's headers (relr)")
