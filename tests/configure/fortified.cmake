# expect_fortified(LEVEL): every -D_FORTIFY_SOURCE in the build files of
# `build` that compile cmmdc, Release's where there are several, is at LEVEL.
function(expect_fortified level)
  file(GLOB files "${build}/CMakeFiles/cmmdc.dir/flags.make" "${build}/build.ninja"
    "${build}/CMakeFiles/impl-Release.ninja")
  set(levels "")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "-D_FORTIFY_SOURCE=")
    string(REGEX MATCHALL "-D_FORTIFY_SOURCE=[0-9]*" found "${lines}")
    list(APPEND levels ${found})
  endforeach()
  list(REMOVE_DUPLICATES levels)
  if(NOT levels STREQUAL "-D_FORTIFY_SOURCE=${level}")
    fail("${CASE}: expected -D_FORTIFY_SOURCE=${level} alone in cmmdc's build files (${files}); found '${levels}'")
  endif()
endfunction()
