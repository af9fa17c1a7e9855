# A part declared that the link took nothing from is named.
file(WRITE "${build}/cmmdc-runtime.txt" "libc ^(libc[.]a|Scrt1[.]o)$\nlibstdc++ ^libstdc[+][+][.]a$\nlibm ^libm[.]a$\n")
run(COMMAND "${CMAKE_COMMAND}" "-DBUILD=${build}" "-DREPORT=${here}/link.map" "-DSCRATCH=${SCRATCH}/notices"
  -P "${SOURCE}/tests/notices.cmake")
expect(FAILS SAYS "declared, and gave nothing: libm")
