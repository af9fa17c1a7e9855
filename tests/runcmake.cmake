# Runs a case in the manner of CMake's RunCMake tests, as ctest runs it:
#
#   cmake -DCASE=KIND/NAME -DSOURCE=DIR -DSCRATCH=DIR [-DTHIS_BUILD=WORDS -DGENERATOR=WORDS]
#         -P runcmake.cmake
#
# The case is the file KIND/NAME.cmake here (configure/, notices/):
# commands it runs, each followed by what it must give. It has, besides
# the two below, `build`, a new folder in SCRATCH; `here`, the case's
# folder; SOURCE, cmmdc's sources; `this_build`, the words that configure
# a build with this build's generator and toolchain, and `generator`, with
# its generator alone (WORDS are joined by "|").
#
#   run([ENV NAME=VALUE...] [INPUT TEXT] COMMAND...)
#                                         runs COMMAND in SCRATCH with those
#                                         variables set, TEXT on its input
#   expect(PASSES|FAILS [SAYS TEXT...] [NOT TEXT...])
#                                         of the last run: that it passed or
#                                         failed, and said each TEXT of SAYS
#                                         and none of NOT, blanks and line
#                                         ends taken as one blank
cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/fail.cmake)

# In `out` what `text` says, its blanks and line ends as one blank.
function(squeezed out text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(run)
  cmake_parse_arguments(PARSE_ARGV 0 r "" "INPUT" "ENV;COMMAND")  # a ";" in an argument stays
  file(WRITE "${SCRATCH}/input" "${r_INPUT}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${r_ENV} ${r_COMMAND} WORKING_DIRECTORY "${SCRATCH}"
    INPUT_FILE "${SCRATCH}/input" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  list(JOIN r_COMMAND " " command)
  set(run_command "${command}" PARENT_SCOPE)
  set(run_status "${status}" PARENT_SCOPE)
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(expect verdict)
  cmake_parse_arguments(e "" "" "SAYS;NOT" ${ARGN})
  set(passed FAILS)
  if(run_status STREQUAL "0")
    set(passed PASSES)
  endif()
  squeezed(said "${run_output}")
  set(missing "")
  foreach(text IN LISTS e_SAYS)
    squeezed(says "${text}")
    string(FIND "${said}" "${says}" at)
    if(at EQUAL -1)
      list(APPEND missing "\"${text}\"")
    endif()
  endforeach()
  set(more "")
  foreach(text IN LISTS e_NOT)
    squeezed(says "${text}")
    string(FIND "${said}" "${says}" at)
    if(NOT at EQUAL -1)
      list(APPEND more "\"${text}\"")
    endif()
  endforeach()
  if(NOT passed STREQUAL verdict OR missing OR more)
    set(verb pass)
    if(verdict STREQUAL "FAILS")
      set(verb fail)
    endif()
    set(wanted "to ${verb}")
    if(e_SAYS)
      list(JOIN e_SAYS "\", \"" says)
      string(APPEND wanted ", saying \"${says}\"")
    endif()
    if(e_NOT)
      list(JOIN e_NOT "\", \"" not)
      string(APPEND wanted ", and not \"${not}\"")
    endif()
    fail("${CASE}: ${run_command}\nexpected it ${wanted}; it gave ${run_status}, saying:\n${run_output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
set(build "${SCRATCH}/build")
file(MAKE_DIRECTORY "${build}")
string(REPLACE "|" ";" this_build "${THIS_BUILD}")
string(REPLACE "|" ";" generator "${GENERATOR}")
set(here "${CMAKE_CURRENT_LIST_DIR}/${CASE}")
get_filename_component(here "${here}" DIRECTORY)
include("${CMAKE_CURRENT_LIST_DIR}/${CASE}.cmake")
