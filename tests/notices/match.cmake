# The parts declared are the parts whose files the link took from, as its
# map says (link.map): the comparison passes, naming them. libm.a was
# loaded, and nothing taken from it. libstdc++'s path, and that of one of
# its members, as lld names it, hold parentheses and brackets.
file(WRITE "${build}/cmmdc-runtime.txt" "libc ^(libc[.]a|Scrt1[.]o)$\nlibstdc++ ^libstdc[+][+][.]a$\n")
run(COMMAND "${CMAKE_COMMAND}" "-DBUILD=${build}" "-DREPORT=${here}/link.map" "-DSCRATCH=${SCRATCH}/notices"
  -P "${SOURCE}/tests/notices.cmake")
expect(PASSES SAYS "the link of cmmdc took something from each of libc, libstdc++, and nothing else")
