# The install tree and the archive, checked where the tests run, as ctest
# runs it:
#
#   cmake -DCHECK=install|archive|download -DBUILD=DIR -DCONFIG=CONFIG
#         -DSOURCE=DIR -DSCRATCH=DIR -DWINDOWS=ON|OFF -DCPACK=PATH -P package.cmake
#
# install:  `cmake --install` into SCRATCH holds exactly the README's
#           Install list, and NOTICES.txt gives each part it lists with
#           licence text, not only its head line;
# archive:  `cpack` into SCRATCH makes the build's archive (named in
#           cmmdc-packages.txt) and its .sha256, which matches, and the
#           archive holds exactly that list under one top folder; where
#           RUNS, its program, run by EMULATOR (its words joined by "|")
#           if any, answers exactly as PROGRAM, the one built, does;
# download: the README's Download table lists the release set, in order.
#
# Each failure says what it expected and what it found.
cmake_minimum_required(VERSION 3.21)

function(fail)
  string(JOIN "" why ${ARGN})
  message(FATAL_ERROR "${why}")
endfunction()

# A fact of the build's cmmdc-packages.txt: the words after KEY on each of
# its lines.
function(manifest key out)
  file(STRINGS "${BUILD}/cmmdc-packages.txt" lines REGEX "^${key} ")
  list(TRANSFORM lines REPLACE "^${key} " "")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE}/README.md" readme)
# The rows of the table in the README's section HEADING, below its header,
# in `out`: a row a string, its cells joined by "|".
function(readme_table heading out)
  string(FIND "${readme}" "\n## ${heading}\n" start)
  if(start EQUAL -1)
    fail("README.md: expected a section '## ${heading}'; there is none")
  endif()
  string(SUBSTRING "${readme}" ${start} -1 section)
  string(SUBSTRING "${section}" 1 -1 section)
  string(FIND "${section}" "\n## " end)
  string(SUBSTRING "${section}" 0 ${end} section)
  string(REPLACE ";" "," section "${section}")
  string(REPLACE "\n" ";" lines "${section}")
  set(rows "")
  set(header ON)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^\\|")
      set(header ON)
    elseif(line MATCHES "^[-| ]+$")
      set(header OFF)  # the line under the header
    elseif(NOT header)
      string(REGEX REPLACE "^\\| *| *\\|$" "" line "${line}")
      string(REGEX REPLACE " *\\| *" "|" line "${line}")
      list(APPEND rows "${line}")
    endif()
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The files of the tree at ROOT, relative to it, sorted.
function(files_below root out)
  # Brackets, * and ? in a path would be read as a pattern.
  string(REGEX REPLACE "([][*?])" "[\\1]" pattern "${root}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${pattern}/*")
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# What the README's Install list says this build installs: the second
# column, or on Windows the third, with "none" for nothing.
readme_table(Install rows)
set(expected "")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" cells "${row}")
  list(LENGTH cells count)
  if(NOT count EQUAL 3)
    fail("README.md: expected three cells in each row of the Install list; found '${row}'")
  endif()
  set(column 1)
  if(WINDOWS)
    set(column 2)
  endif()
  list(GET cells ${column} path)
  if(NOT path STREQUAL "none")
    string(REGEX REPLACE "^`(.*)`$" "\\1" path "${path}")
    string(REPLACE "\\" "/" path "${path}")
    list(APPEND expected "${path}")
  endif()
endforeach()
list(SORT expected)
if(NOT expected)
  fail("README.md: expected its Install list to name files; it names none")
endif()

function(expect_tree root what)
  files_below("${root}" actual)
  if(NOT actual STREQUAL expected)
    list(JOIN expected "\n  " e)
    list(JOIN actual "\n  " a)
    fail("${what}: expected the README's Install list:\n  ${e}\nfound:\n  ${a}")
  endif()
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    fail("${command}: expected it to pass; it failed (${status}):\n${output}")
  endif()
endfunction()

# Each part NOTICES.txt lists comes with licence text: every notice under
# its head lines has a "From FILE:" with the file's text after it, which
# names a copyright.
function(expect_licence_texts notices)
  file(READ "${notices}" text)
  # Nothing that a CMake list would read: semicolons, and brackets, in
  # which it splits nothing.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  # A notice starts with a line of "=" and the head line of a part: some
  # licence texts have such lines of their own.
  string(REGEX REPLACE "\n=+\n- " ";- " blocks "${text}")
  list(POP_FRONT blocks)  # what the file says of itself
  foreach(block IN LISTS blocks)
    string(REGEX MATCH "^[^\n]*" head "${block}")
    string(REGEX REPLACE "\nFrom ([^\n]*):\n" ";\\1\n" sections "${block}")
    list(POP_FRONT sections)
    if(NOT sections)
      fail("${notices}: expected licence text for '${head}'; there is no 'From FILE:' under it")
    endif()
    foreach(section IN LISTS sections)
      string(REGEX MATCH "^[^\n]*" from "${section}")
      string(REGEX MATCHALL "\n[^\n]*[^ \n][^\n]*" lines "${section}")
      list(LENGTH lines count)
      string(TOLOWER "${section}" lower)
      if(count LESS 3 OR NOT lower MATCHES "copyright")
        fail("${notices}: expected the text of ${from} under '${head}'; found ${count} lines of text:\n${section}")
      endif()
    endforeach()
  endforeach()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
if(CHECK STREQUAL "install")
  run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${SCRATCH}/prefix" --config "${CONFIG}")
  expect_tree("${SCRATCH}/prefix" "cmake --install ${BUILD}")
  list(FILTER expected INCLUDE REGEX "NOTICES.txt$")
  expect_licence_texts("${SCRATCH}/prefix/${expected}")
elseif(CHECK STREQUAL "archive")
  manifest(archive archive)
  run("${CPACK}" --config "${BUILD}/CPackConfig.cmake" -C "${CONFIG}" -B "${SCRATCH}")
  foreach(file IN ITEMS "${archive}" "${archive}.sha256")
    if(NOT EXISTS "${SCRATCH}/${file}")
      files_below("${SCRATCH}" made)
      list(FILTER made EXCLUDE REGEX "^_CPack_Packages/")
      fail("cpack: expected ${file}, which cmmdc-packages.txt names, and made only: ${made}")
    endif()
  endforeach()
  file(SHA256 "${SCRATCH}/${archive}" sum)
  file(READ "${SCRATCH}/${archive}.sha256" said)
  if(NOT said STREQUAL "${sum}  ${archive}\n")
    fail("${archive}.sha256: expected '${sum}  ${archive}'; it says '${said}'")
  endif()
  file(ARCHIVE_EXTRACT INPUT "${SCRATCH}/${archive}" DESTINATION "${SCRATCH}/unpacked")
  string(REGEX REPLACE "\\.(tar\\.gz|zip)$" "" top "${archive}")
  list(TRANSFORM expected PREPEND "${top}/")
  expect_tree("${SCRATCH}/unpacked" "${archive}")
  if(RUNS)
    string(REPLACE "|" ";" emulator "${EMULATOR}")
    get_filename_component(suffix "${PROGRAM}" LAST_EXT)
    set(packed "${SCRATCH}/unpacked/${top}/bin/cmmdc${suffix}")
    file(WRITE "${SCRATCH}/input.txt" "12 18\n")
    foreach(program IN ITEMS PROGRAM packed)
      execute_process(COMMAND ${emulator} "${${program}}" INPUT_FILE "${SCRATCH}/input.txt"
        OUTPUT_VARIABLE answer_${program} RESULT_VARIABLE status_${program})
    endforeach()
    if(NOT status_PROGRAM EQUAL 0 OR answer_PROGRAM STREQUAL "")
      fail("${PROGRAM}: expected it to answer 12 18; it answered '${answer_PROGRAM}', with status ${status_PROGRAM}")
    elseif(NOT answer_packed STREQUAL answer_PROGRAM OR NOT status_packed EQUAL 0)
      fail("${archive}: expected its program to answer 12 18 as ${PROGRAM} does, '${answer_PROGRAM}'; "
        "it answered '${answer_packed}', with status ${status_packed}")
    endif()
  endif()
elseif(CHECK STREQUAL "download")
  manifest(version version)
  manifest(release release)
  list(TRANSFORM release REPLACE "^[^ ]* " "")
  list(TRANSFORM release REPLACE "-${version}-" "-VERSION-")
  list(TRANSFORM release REPLACE "(.+)" "`\\1`")
  readme_table(Download rows)
  list(TRANSFORM rows REPLACE "\\|.*" "")
  if(NOT rows STREQUAL release)
    fail("README.md: expected the Download table to list the release set ${release}; it lists ${rows}")
  endif()
else()
  fail("package.cmake: no check '${CHECK}'")
endif()
