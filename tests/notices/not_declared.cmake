# A library the link took from that no part declares is named, with the
# file it came from.
file(WRITE "${build}/cmmdc-runtime.txt" "libc ^(libc[.]a|Scrt1[.]o)$\n")
run(COMMAND "${CMAKE_COMMAND}" "-DBUILD=${build}" "-DREPORT=${here}/link.map" "-DSCRATCH=${SCRATCH}/notices"
  -P "${SOURCE}/tests/notices.cmake")
expect(FAILS SAYS "gave something, and not declared" "? /opt/gcc (12) [x86_64]/lib/libstdc++.a")
