# One case of configure's refusals and warnings, in the manner of CMake's
# RunCMake tests: a fresh build folder of SOURCE configured with what the
# case gives, with the compiler and probe results of the build tree BUILD, as
# ctest runs it (tests/CMakeLists.txt has the table):
#
#   cmake -DSOURCE=DIR -DBUILD=DIR -DSCRATCH=DIR -DARGS=WORDS -DENV=WORDS -DPASSES=ON|OFF
#         -DSAYS=TEXT [-DFORTIFIED=LEVEL] [-DGTEST_SOURCES=DIR -DGTEST_VERSION=V]
#         [-DCTEST=TEST -DCTEST_SAYS=TEXT] [-DOTHER_ZIG=ON] -P configure.cmake
#
# WORDS are joined by "|"; ENV's are NAME=VALUE; "@SCRATCH@" in either is
# SCRATCH. Configure must pass, or fail, as PASSES says, and say SAYS
# (blanks and line ends taken as one blank). With FORTIFIED, every
# -D_FORTIFY_SOURCE in the build files of cmmdc, Release's where there are
# several, is at that level. With GTEST_VERSION, GTEST_SOURCES stand as the
# fetched GoogleTest, its version set to that. With CTEST, ctest in that
# folder runs that test, which fails and says CTEST_SAYS. With OTHER_ZIG,
# SCRATCH/other-zig holds a zig that answers 0.0.0.
cmake_minimum_required(VERSION 3.21)

function(fail)
  string(JOIN "" why ${ARGN})
  message(FATAL_ERROR "${why}")
endfunction()

# In `out` the words `words`, split at "|", with @SCRATCH@ filled in.
function(words out words)
  string(REPLACE "@SCRATCH@" "${SCRATCH}" words "${words}")
  string(REPLACE "|" ";" words "${words}")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# In `out` what `text` says, its blanks and line ends as one blank.
function(squeezed out text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
set(build "${SCRATCH}/build")
file(MAKE_DIRECTORY "${build}")
words(args "${ARGS}")
words(env "${ENV}")
if(GTEST_VERSION)
  set(fetched "${build}/_deps/googletest-src")
  file(COPY "${GTEST_SOURCES}/" DESTINATION "${fetched}")
  file(READ "${fetched}/CMakeLists.txt" text)
  string(REGEX REPLACE "set\\(GOOGLETEST_VERSION [^)]*\\)" "set(GOOGLETEST_VERSION ${GTEST_VERSION})" text "${text}")
  file(WRITE "${fetched}/CMakeLists.txt" "${text}")
endif()

if(OTHER_ZIG)
  file(WRITE "${SCRATCH}/other-zig/zig" "#!/bin/sh\necho 0.0.0\n")
  file(CHMOD "${SCRATCH}/other-zig/zig" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()

# This build's compiler, as CMake identified it, and what its probes found:
# the same toolchain, not identified and probed again.
file(GLOB identified "${BUILD}/CMakeFiles/${CMAKE_VERSION}/*.cmake")
file(COPY ${identified} DESTINATION "${build}/CMakeFiles/${CMAKE_VERSION}")
file(STRINGS "${BUILD}/CMakeCache.txt" probed REGEX "^(CMMDC_(HAVE|LIBC_IS|PROCESSOR_IS|LONG_DOUBLE)_|CMAKE_HAVE_)[A-Za-z0-9_]*:INTERNAL=")
list(TRANSFORM probed REPLACE "^([^:]*):INTERNAL=(.*)$" "set(\\1 [==[\\2]==] CACHE INTERNAL \"\")")
list(JOIN probed "\n" probed)
file(WRITE "${SCRATCH}/probed.cmake" "${probed}\n")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${env} "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}"
    -C "${SCRATCH}/probed.cmake" ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(passed OFF)
if(status EQUAL 0)
  set(passed ON)
endif()
squeezed(said "${output}")
squeezed(says "${SAYS}")
string(FIND "${said}" "${says}" at)
if(NOT passed STREQUAL PASSES OR at EQUAL -1)
  set(verb "fail")
  if(PASSES)
    set(verb "pass")
  endif()
  fail("configure with ${args}: expected it to ${verb} and say \"${SAYS}\"; it gave ${status}, saying:\n${output}")
endif()

if(FORTIFIED)
  file(GLOB files "${build}/CMakeFiles/cmmdc.dir/flags.make" "${build}/build.ninja" "${build}/CMakeFiles/impl-Release.ninja")
  set(levels "")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "-D_FORTIFY_SOURCE=")
    string(REGEX MATCHALL "-D_FORTIFY_SOURCE=[0-9]*" found "${lines}")
    list(APPEND levels ${found})
  endforeach()
  list(REMOVE_DUPLICATES levels)
  if(NOT levels STREQUAL "-D_FORTIFY_SOURCE=${FORTIFIED}")
    fail("configure with ${args}: expected -D_FORTIFY_SOURCE=${FORTIFIED} alone in cmmdc's build files "
      "(${files}); found '${levels}'")
  endif()
endif()

if(CTEST)
  execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C Release --output-on-failure -R "^${CTEST}$"
      --no-tests=error
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  squeezed(said "${output}")
  squeezed(says "${CTEST_SAYS}")
  string(FIND "${said}" "${says}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    fail("ctest -R ${CTEST} in ${build}: expected it to fail and say \"${CTEST_SAYS}\"; it gave ${status}, saying:\n${output}")
  endif()
endif()
