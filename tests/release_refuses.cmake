# .ci/release refuses a folder that exists, empty or not, at once: with
# nothing on PATH, so that it could build nothing, it exits 2, says so and
# leaves the folder as it was.
#   cmake -DBASH=PATH -DSOURCE=DIR -DSCRATCH=DIR -P release_refuses.cmake
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/empty" "${SCRATCH}/full" "${SCRATCH}/none")
file(WRITE "${SCRATCH}/full/kept.txt" "kept\n")
foreach(folder IN ITEMS empty full)
  file(GLOB before RELATIVE "${SCRATCH}" "${SCRATCH}/*" "${SCRATCH}/*/*")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PATH=${SCRATCH}/none" "${BASH}" "${SOURCE}/.ci/release"
      "${SCRATCH}/${folder}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(GLOB after RELATIVE "${SCRATCH}" "${SCRATCH}/*" "${SCRATCH}/*/*")
  if(NOT status EQUAL 2 OR NOT after STREQUAL before OR
     NOT output STREQUAL ".ci/release: ${SCRATCH}/${folder} exists already; give a folder that does not, which it makes for the release set alone\n")
    message(FATAL_ERROR ".ci/release ${SCRATCH}/${folder}: expected it to exit 2 at once, saying that the folder "
      "exists, and to leave ${before} as it was; it exited ${status}, left ${after}, and said:\n${output}")
  endif()
endforeach()
