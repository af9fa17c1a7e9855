# The libraries the link of cmmdc took anything from, as its linker
# reports it, against those its notices declare (BUILD/cmmdc-runtime.txt:
# a part a line, its name and "dpkg", or a pattern of the names of the
# files it gives the link), as ctest runs it:
#
#   cmake -DBUILD=DIR -DSCRATCH=DIR -DREPORT=FILE -DZIG=PATH
#         -DDPKG_QUERY=PATH -P notices.cmake
#
# REPORT is GNU ld's map of cmmdc or, with ZIG, the archive that lld's
# LLD_REPRODUCE made of its link (Zig's linker writes no map): linked again
# from it, with a map and the archive members it took (--why-extract). A
# file of the build's own is no library; any other file is a package's, as
# dpkg knows its files, or a part's by its name. Fails unless every library
# the link took from is declared and every one declared gave it something,
# naming each that is one and not the other.
cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/fail.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
if(NOT EXISTS "${REPORT}")
  fail("${BUILD}: expected the report of cmmdc's link in ${REPORT}; there is none")
endif()
file(REAL_PATH "${BUILD}" build)
set(files "")
if(ZIG)
  file(ARCHIVE_EXTRACT INPUT "${REPORT}" DESTINATION "${SCRATCH}")
  file(GLOB response "${SCRATCH}/*/response.txt")
  get_filename_component(repro "${response}" DIRECTORY)
  execute_process(COMMAND "${ZIG}" ld.lld @response.txt "-Map=${SCRATCH}/map" "--why-extract=${SCRATCH}/why"
    WORKING_DIRECTORY "${repro}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    fail("${REPORT}: expected its link to run again with a map; it failed (${status}):\n${output}")
  endif()
  # lld's map: "VMA LMA SIZE ALIGN FILE:(SECTION)"; --why-extract:
  # "REFERENCE<tab>ARCHIVE(MEMBER)<tab>SYMBOL". Paths are inside the
  # archive, an absolute one without its first "/".
  # "archive, an absolute one without its first "/"; a symbol's line, which
  # may hold "::(", is none of these.
  set(section "^ *[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9]+ +([^ ].*[^:]):[(]([.]|COMMON)[^()]*[)]$")
  file(STRINGS "${SCRATCH}/map" lines REGEX "${section}")
  list(TRANSFORM lines REPLACE "${section}" "\\1")
  list(APPEND files ${lines})
  file(STRINGS "${SCRATCH}/why" lines)
  list(POP_FRONT lines)
  list(TRANSFORM lines REPLACE "^[^\t]*\t([^\t]*)\t.*$" "\\1")
  list(APPEND files ${lines})
  string(REGEX REPLACE "^/" "" own "${build}/")
else()
  # GNU ld's: "LOAD FILE.o", and "ARCHIVE(MEMBER)" for each member taken.
  file(STRINGS "${REPORT}" lines REGEX "^(LOAD /.*[.]o *|/.*[.]a[(].*)$")
  list(TRANSFORM lines REPLACE "^LOAD (.*[.]o) *$" "\\1")
  list(APPEND files ${lines})
  set(own "${build}/")
endif()
# An archive's member, whose own path (lld's) may hold parentheses too.
list(TRANSFORM files REPLACE "^(.*[.]a)[(].*[)]$" "\\1")
list(REMOVE_DUPLICATES files)

set(declared "")
set(patterns "")
file(STRINGS "${BUILD}/cmmdc-runtime.txt" parts)
foreach(part IN LISTS parts)
  string(REGEX MATCH "^([^ ]+) (.*)$" part "${part}")
  list(APPEND declared "${CMAKE_MATCH_1}")
  list(APPEND patterns "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
endforeach()

# Each library file, "PART|FILE", PART "?" where none is known.
set(linked "")
foreach(file IN LISTS files)
  if(NOT ZIG)
    if(NOT IS_ABSOLUTE "${file}")
      continue()  # the build's own objects, named from the build folder
    endif()
    file(REAL_PATH "${file}" file)
  endif()
  string(FIND "${file}" "${own}" at)
  if(at EQUAL 0 OR NOT file MATCHES "/")
    continue()  # the build's own, or the linker's (<internal>, lto.tmp)
  endif()
  set(owner "?")
  if(NOT ZIG AND DPKG_QUERY)
    execute_process(COMMAND "${DPKG_QUERY}" -S "${file}" RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_QUIET)
    if(status EQUAL 0 AND found MATCHES "^([^:,]+)[^\n]*: ")
      set(owner "${CMAKE_MATCH_1}")
    endif()
  endif()
  get_filename_component(name "${file}" NAME)
  foreach(entry IN LISTS patterns)
    string(REGEX MATCH "^([^|]*)[|](.*)$" entry "${entry}")
    set(part "${CMAKE_MATCH_1}")
    if(NOT CMAKE_MATCH_2 STREQUAL "dpkg" AND name MATCHES "${CMAKE_MATCH_2}")
      set(owner "${part}")
    endif()
  endforeach()
  list(APPEND linked "${owner}|${file}")
endforeach()

# In `out` what differs between the parts `declared` and those `linked`
# gave, or "" where nothing does.
function(compare declared out)
  set(took "${linked}")
  list(TRANSFORM took REPLACE "[|].*" "")
  list(REMOVE_DUPLICATES took)
  set(idle "${declared}")
  list(REMOVE_ITEM idle ${took})
  set(unknown "")
  foreach(entry IN LISTS linked)
    string(REGEX MATCH "^([^|]*)[|](.*)$" entry "${entry}")
    if(NOT CMAKE_MATCH_1 IN_LIST declared)
      list(APPEND unknown "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(said "")
  if(idle OR unknown)
    list(JOIN unknown "\n  " unknown)
    list(JOIN idle ", " idle)
    set(said "declared, and gave nothing: ${idle}\ngave something, and not declared ('?': no package's, no part's name):\n  ${unknown}")
  endif()
  set(${out} "${said}" PARENT_SCOPE)
endfunction()

compare("${declared}" said)
if(NOT said STREQUAL "")
  list(JOIN declared ", " names)
  fail("${BUILD}: expected the link of cmmdc to take something from each library its notices declare "
    "(${names}), and from no other, as ${REPORT} says. It found\n${said}")
endif()
if(NOT declared)
  fail("${BUILD}: expected cmmdc-runtime.txt to declare the libraries linked; it declares none")
endif()
list(JOIN declared ", " names)
message(STATUS "${BUILD}: the link of cmmdc took something from each of ${names}, and nothing else")
