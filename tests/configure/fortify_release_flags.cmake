# A distribution's own FORTIFY level in Release's flags stays, alone.
run(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" ${this_build} -DBUILD_TESTING=OFF
  "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -D_FORTIFY_SOURCE=3")
expect(PASSES)
include("${CMAKE_CURRENT_LIST_DIR}/fortified.cmake")
expect_fortified(3)
