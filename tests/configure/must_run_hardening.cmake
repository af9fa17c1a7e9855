# With static-pie and packed-relocations kinds that must run, the archive
# of a build that is no static PIE and packs no relocations fails its
# check on both claims, rather than leave them out.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build}
  "-DCMMDC_TESTS_MUST_RUN=static-pie;packed-relocations" -DCMMDC_STATIC_RUNTIME=OFF)
expect(PASSES)
run(COMMAND "${CMAKE_COMMAND}" --build "${build}" --config Release --target cmmdc)
expect(PASSES)
run(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure -R "^cmmdc_package_archive$")
expect(FAILS SAYS "no INTERP (static-pie)" "(relr)")
