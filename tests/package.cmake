# The install tree and the archive, checked where the tests run, as ctest
# runs it:
#
#   cmake -DCHECK=install|archive|source|download -DBUILD=DIR -DCONFIG=CONFIG
#         -DSOURCE=DIR -DSCRATCH=DIR -DWINDOWS=ON|OFF -DCPACK=PATH
#         -DRUNS=ON|OFF -DPROGRAM=PATH -DEMULATOR=WORDS -DHARDENING=CLAIMS
#         -DREADELF=PATH -DOBJDUMP=PATH -DSTRIP=PATH -DRC=PATH
#         -DDECLARED=ON|OFF -P package.cmake
#
# install:  `cmake --install` into SCRATCH holds exactly the README's
#           Install list; NOTICES.txt gives each part it lists with
#           licence text, not only its head line; cmmdc.spdx.json is SPDX
#           2.3 of cmmdc under MIT with the binary's SHA-256, statically
#           linked with just the parts NOTICES.txt lists, at their
#           versions, and says it is incomplete where NOTICES.txt does; its
#           namespace is another for another SOURCE_DATE_EPOCH, the same
#           for the same;
# archive:  `cpack` into SCRATCH makes the build's archive (named in
#           cmmdc-packages.txt) and its .sha256, which matches, and the
#           archive holds exactly that list under one top folder, its
#           notices checked as the install's are; where
#           RUNS, its program, run by EMULATOR (its words joined by "|")
#           if any, answers exactly as PROGRAM, the one built, does; its
#           program has each hardening that HARDENING names (its words
#           joined by "|", as tests/CMakeLists.txt says; an ELF one is
#           PROGRAM stripped), found by the
#           tools given; a SOURCE_DATE_EPOCH that is no number of seconds,
#           or a strip that fails, fails cpack, named, and leaves no
#           archive; an empty SOURCE_DATE_EPOCH counts as unset;
# source:   `cpack --config CPackSourceConfig.cmake` makes the source
#           package and its .sha256 alone; from a checkout it holds the
#           last commit's files, and a clone with a file changed gives the
#           same bytes, warning that it is changed; else the tree's files;
# download: the README's Download table lists the release set, in order.
#
# Each failure says what it expected and what it found.
cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/fail.cmake)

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

# Runs the command, what it prints in run_output; fails unless it passes.
function(run)
  list(JOIN ARGN " " command)
  if(ARGV0 STREQUAL "")
    fail("expected a program to run '${command}' with; the build found none")
  endif()
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    fail("${command}: expected it to pass; it failed (${status}):\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

# A line of each licence's and exception's text, or of the note that says
# where that text is, as NOTICES.txt must hold it for a part under it.
set(licence_lines
  "GPL-2.0-or-later|Version 2, June 1991"
  "GPL-3.0-or-later|Version 3, 29 June 2007"
  "LGPL-2.1-or-later|Version 2.1, February 1999"
  "Apache-2.0|Version 2.0, January 2004"
  "MIT|Permission is hereby granted, free of charge"
  "GCC-exception-3.1|GCC RUNTIME LIBRARY EXCEPTION"
  "GCC-exception-2.0|with the exception that\ngives unlimited permission to link"
  "LLVM-exception|LLVM Exceptions to the Apache 2.0 License")
# Each part NOTICES.txt lists comes with licence text: every notice under
# its head lines has a "From FILE:" with the file's text after it, which
# names a copyright; and the text of each licence and exception in the
# part's SPDX expression (`licences`: "NAME|EXPRESSION" each). A part that
# dpkg answered for (cmmdc-dpkg.txt) is at dpkg's version, and a source it
# names as built by Built-Using is in that field.
function(expect_licence_texts notices licences)
  file(STRINGS "${BUILD}/cmmdc-dpkg.txt" dpkg_said)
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
    string(REGEX MATCHALL "(^|\n)- [^ \n]+ [^\n]*" parts "${block}")
    foreach(part IN LISTS parts)
      string(STRIP "${part}" part)
      string(REGEX REPLACE "^- ([^ ]+) ([^ ,]+),.*" "\\1;\\2" fields "${part}")
      list(GET fields 0 name)
      list(GET fields 1 version)
      set(expression "")
      foreach(entry IN LISTS licences)
        if(entry MATCHES "^([^|]*)[|](.*)$" AND CMAKE_MATCH_1 STREQUAL name)
          set(expression "${CMAKE_MATCH_2}")
        endif()
      endforeach()
      string(REGEX MATCHALL "[A-Za-z0-9.+-]+" ids "${expression}")
      list(REMOVE_ITEM ids AND OR WITH NOASSERTION)
      foreach(id IN LISTS ids)
        set(line "")
        foreach(entry IN LISTS licence_lines)
          if(entry MATCHES "^([^|]*)[|](.*)$" AND CMAKE_MATCH_1 STREQUAL id)
            set(line "${CMAKE_MATCH_2}")
          endif()
        endforeach()
        if(line STREQUAL "")
          fail("package.cmake: expected a line of ${id}'s text in its table licence_lines, for ${name}; there is none")
        endif()
        string(FIND "${block}" "${line}" at)
        if(at EQUAL -1)
          fail("${notices}: expected the text of ${id}, which ${name}'s licence ${expression} names, in its "
            "notice, with the line '${line}'; it is not there")
        endif()
      endforeach()
      set(dpkg "")
      foreach(entry IN LISTS dpkg_said)
        if(entry MATCHES "^([^|]*)[|]([^|]*)[|](.*)$" AND CMAKE_MATCH_1 STREQUAL name)
          set(dpkg "${CMAKE_MATCH_2}")
          set(built "${CMAKE_MATCH_3}")
        endif()
      endforeach()
      if(NOT dpkg STREQUAL "")
        if(NOT version STREQUAL dpkg)
          fail("${notices}: expected ${name} at dpkg's version ${dpkg}; it names ${version}")
        endif()
        if(part MATCHES "source package ([^ ]+) ([^ ]+) [(]Built-Using[)]")
          string(FIND "${built}" "${CMAKE_MATCH_1} (= ${CMAKE_MATCH_2})" at)
          if(at EQUAL -1)
            fail("${notices}: expected ${name} built from ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}, "
              "as its Built-Using says; that says '${built}'")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# What the SPDX document `spdx` says of the binary `binary`, checked; the
# parts it links, "NAME VERSION" each, sorted, in `out`, and its comment in
# `out`_COMMENT.
function(expect_spdx spdx binary out)
  file(READ "${spdx}" doc)
  string(JSON version GET "${doc}" spdxVersion)
  string(JSON data GET "${doc}" dataLicense)
  string(JSON namespace GET "${doc}" documentNamespace)
  string(JSON created GET "${doc}" creationInfo created)
  string(JSON creators LENGTH "${doc}" creationInfo creators)
  string(JSON creator GET "${doc}" creationInfo creators 0)
  if(NOT version STREQUAL "SPDX-2.3" OR NOT data STREQUAL "CC0-1.0" OR
     NOT namespace MATCHES "^urn:uuid:[0-9a-f-]+$" OR NOT created MATCHES "^[0-9-]+T[0-9:]+Z$" OR
     NOT creators EQUAL 1 OR NOT creator MATCHES "^Tool: cmmdc-notices-[0-9]+[.][0-9]+[.][0-9]+$")
    fail("${spdx}: expected SPDX 2.3 (CC0-1.0), a urn:uuid namespace, a time and one creator, "
      "Tool: cmmdc-notices-VERSION; found ${version}, ${data}, ${namespace}, ${created}, ${creators}: ${creator}")
  endif()
  file(SHA256 "${binary}" sum)
  string(JSON count LENGTH "${doc}" packages)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON id GET "${doc}" packages ${i} SPDXID)
    string(JSON package_${id} GET "${doc}" packages ${i})
  endforeach()
  set(linked "")
  set(licences "")
  set(described "")
  string(JSON count LENGTH "${doc}" relationships)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON from GET "${doc}" relationships ${i} spdxElementId)
    string(JSON kind GET "${doc}" relationships ${i} relationshipType)
    string(JSON to GET "${doc}" relationships ${i} relatedSpdxElement)
    set(package "${package_${to}}")
    if(from STREQUAL "SPDXRef-DOCUMENT" AND kind STREQUAL "DESCRIBES")
      list(APPEND described "${to}")
    elseif(NOT from STREQUAL "SPDXRef-cmmdc" OR NOT kind STREQUAL "STATIC_LINK" OR package STREQUAL "")
      fail("${spdx}: expected cmmdc to be described and STATIC_LINK alone; found ${from} ${kind} ${to}")
    else()
      string(JSON name GET "${package}" name)
      string(JSON at GET "${package}" versionInfo)
      string(JSON concluded GET "${package}" licenseConcluded)
      string(JSON declared GET "${package}" licenseDeclared)
      if(concluded STREQUAL "" OR NOT declared STREQUAL "NOASSERTION")
        fail("${spdx}: ${name}: expected a licenseConcluded and licenseDeclared NOASSERTION; "
          "found '${concluded}', '${declared}'")
      endif()
      list(APPEND linked "${name} ${at}")
      list(APPEND licences "${name}|${concluded}")
    endif()
  endforeach()
  string(JSON name GET "${package_SPDXRef-cmmdc}" name)
  string(JSON licence GET "${package_SPDXRef-cmmdc}" licenseDeclared)
  string(JSON algorithm GET "${package_SPDXRef-cmmdc}" checksums 0 algorithm)
  string(JSON value GET "${package_SPDXRef-cmmdc}" checksums 0 checksumValue)
  if(NOT described STREQUAL "SPDXRef-cmmdc" OR NOT name STREQUAL "cmmdc" OR NOT licence STREQUAL "MIT" OR
     NOT algorithm STREQUAL "SHA256" OR NOT value STREQUAL sum)
    fail("${spdx}: expected it to describe cmmdc, under MIT, with the SHA256 ${sum} of ${binary}; "
      "it describes ${described}, ${name} under ${licence}, with the ${algorithm} ${value}")
  endif()
  list(SORT linked)
  set(${out} "${linked}" PARENT_SCOPE)
  set(${out}_LICENCES "${licences}" PARENT_SCOPE)
  string(JSON comment ERROR_VARIABLE none GET "${doc}" creationInfo comment)
  set(${out}_COMMENT "${comment}" PARENT_SCOPE)
endfunction()

# The notices in the folder `docs`, of the binary `binary`: the SPDX
# document lists the parts NOTICES.txt lists, and says as it does whether
# it is incomplete, which they are where the toolchain is not declared
# (DECLARED), and never where it is; each part's licence texts are there.
function(expect_notices docs binary)
  expect_spdx("${docs}/cmmdc.spdx.json" "${binary}" linked)
  file(STRINGS "${docs}/NOTICES.txt" heads REGEX "^- [^ ]+ [^ ]+, built from ")
  list(TRANSFORM heads REPLACE "^- ([^ ]+ [^ ]+), .*" "\\1")
  list(SORT heads)
  set(comment "${linked_COMMENT}")
  file(READ "${docs}/NOTICES.txt" notices)
  string(REGEX MATCH "This file is incomplete[^\n]*\n[^\n]*" incomplete "${notices}")
  set(says OFF)
  if(NOT incomplete STREQUAL "")
    set(says ON)
  endif()
  set(said OFF)
  if(comment MATCHES "^Incomplete. Missing: .")
    set(said ON)
  endif()
  if(NOT heads STREQUAL linked OR NOT says STREQUAL said)
    fail("${docs}: expected cmmdc.spdx.json to link the parts NOTICES.txt lists (${heads}), and to say "
      "whether it is incomplete as NOTICES.txt does; it links ${linked}, and its comment is '${comment}'")
  endif()
  if(DECLARED AND said)
    fail("${docs}/NOTICES.txt: expected it complete, as runtimes.cmake declares this toolchain's runtime; "
      "it says: ${incomplete}")
  elseif(NOT DECLARED AND NOT said)
    fail("${docs}/NOTICES.txt: expected it to say it is incomplete, as runtimes.cmake does not declare this "
      "toolchain's runtime; it does not")
  endif()
  expect_licence_texts("${docs}/NOTICES.txt" "${linked_LICENCES}")
endfunction()

# Installs into SCRATCH/`folder`, with SOURCE_DATE_EPOCH as `epoch` ("-"
# leaves it as it is).
function(install_into folder epoch)
  set(env "")
  if(NOT epoch STREQUAL "-")
    set(env "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${epoch}")
  endif()
  run(${env} "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${SCRATCH}/${folder}" ${install_config})
endfunction()

# A build with no configuration (a parent's that sets no build type)
# installs and packs with none.
set(install_config "")
set(cpack_config "")
if(NOT CONFIG STREQUAL "")
  set(install_config --config "${CONFIG}")
  set(cpack_config -C "${CONFIG}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
if(CHECK STREQUAL "install")
  install_into(prefix -)
  expect_tree("${SCRATCH}/prefix" "cmake --install ${BUILD}")
  set(files "${expected}")
  list(FILTER expected INCLUDE REGEX "NOTICES.txt$")
  get_filename_component(docs "${expected}" DIRECTORY)
  list(FILTER files INCLUDE REGEX "/cmmdc(.exe)?$")
  expect_notices("${SCRATCH}/prefix/${docs}" "${SCRATCH}/prefix/${files}")
  # One document a URI: another time, another namespace; the same, the same.
  set(namespaces "")
  foreach(epoch IN ITEMS 1700000000 1700000001 1700000000)
    install_into(epoch-${epoch} ${epoch})
    file(READ "${SCRATCH}/epoch-${epoch}/${docs}/cmmdc.spdx.json" doc)
    string(JSON namespace GET "${doc}" documentNamespace)
    list(APPEND namespaces "${namespace}")
    file(REMOVE_RECURSE "${SCRATCH}/epoch-${epoch}")
  endforeach()
  list(GET namespaces 0 first)
  list(GET namespaces 1 second)
  list(GET namespaces 2 again)
  if(first STREQUAL second OR NOT first STREQUAL again)
    fail("cmmdc.spdx.json: expected a namespace of its own for each SOURCE_DATE_EPOCH, the same for the same; "
      "found ${namespaces}")
  endif()
elseif(CHECK STREQUAL "archive")
  manifest(archive archive)
  run("${CMAKE_COMMAND}" -E env --unset=SOURCE_DATE_EPOCH
    "${CPACK}" --config "${BUILD}/CPackConfig.cmake" ${cpack_config} -B "${SCRATCH}")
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
  set(notices "${expected}")
  list(FILTER notices INCLUDE REGEX "NOTICES.txt$")
  get_filename_component(docs "${SCRATCH}/unpacked/${notices}" DIRECTORY)
  list(FILTER expected INCLUDE REGEX "/cmmdc(.exe)?$")
  set(packed "${SCRATCH}/unpacked/${expected}")
  expect_notices("${docs}" "${packed}")
  # The hardening the build asks for (HARDENING), in the program packed,
  # stripped, and main's stack protector in the one built.
  string(REPLACE "|" ";" hardening "${HARDENING}")
  if("elf" IN_LIST hardening)
    run("${READELF}" -S -W "${packed}")
    if(run_output MATCHES "[.]symtab|[.]debug_[a-z]*")
      fail("${archive}: expected its program stripped, and it has ${CMAKE_MATCH_0}")
    endif()
    # The program of this configuration, not another's built last.
    run("${STRIP}" -o "${SCRATCH}/restripped" "${PROGRAM}")
    file(SHA256 "${SCRATCH}/restripped" restripped)
    file(SHA256 "${packed}" shipped)
    if(NOT restripped STREQUAL shipped)
      fail("${archive}: expected its program to be ${PROGRAM}, stripped; it is another")
    endif()
    # The patterns below read GNU's, LLVM's and other readelfs' forms.
    run("${READELF}" -h -l -d "${packed}")
    set(headers "${run_output}")
  endif()
  set(unmet "")  # each claim the headers do not bear out, all said at once
  foreach(claim IN LISTS hardening)
    set(present "")
    set(absent "")
    if(claim STREQUAL "stack-protector")
      run("${OBJDUMP}" -d "${PROGRAM}")
      # main, to the next function: RISC-V's local labels (.Lpcrel_hi0) head
      # stretches of their own.
      string(REGEX REPLACE "\n\n[0-9a-f]+ <[.]L[^>]*>:\n" "\n" run_output "${run_output}")
      string(FIND "${run_output}" "<main>:\n" at)
      set(main "")
      if(NOT at EQUAL -1)
        string(SUBSTRING "${run_output}" ${at} -1 main)
        string(FIND "${main}" "\n\n" end)
        string(SUBSTRING "${main}" 0 ${end} main)
      endif()
      # i686's position-independent code calls it through a local stub.
      if(NOT main MATCHES "<__stack_chk_fail(_local)?>")
        fail("${PROGRAM}: expected main to call __stack_chk_fail, or i686's __stack_chk_fail_local, and it "
          "does not:\n${main}")
      endif()
    elseif(claim STREQUAL "pe")
      run("${OBJDUMP}" -p "${packed}")
      string(REGEX MATCH "\nDllCharacteristics[ \t]+([0-9a-fA-F]+)" flags "${run_output}")
      set(flags "${CMAKE_MATCH_1}")
      if(flags STREQUAL "")
        set(flags 0)
      endif()
      # ASLR, high-entropy addresses, NX and terminal-server aware.
      math(EXPR has "0x${flags} & 0x8160" OUTPUT_FORMAT HEXADECIMAL)
      if(NOT has STREQUAL "0x8160")
        fail("${archive}: expected cmmdc.exe's DllCharacteristics to have all of 0x8160, and they are 0x${flags}")
      endif()
      # -p keeps the time in the PE header, which strip would otherwise set anew.
      run("${STRIP}" -p -o "${SCRATCH}/restripped.exe" "${packed}")
      file(SHA256 "${SCRATCH}/restripped.exe" restripped)
      file(SHA256 "${packed}" shipped)
      if(NOT restripped STREQUAL shipped)
        fail("${archive}: expected cmmdc.exe stripped, and ${STRIP} changes it")
      endif()
      # The version Explorer shows.
      manifest(version version)
      string(REPLACE "." ", " numbers "${version}")
      run("${RC}" -i "${packed}" -O rc)
      foreach(line IN ITEMS "FILEVERSION ${numbers}, 0" "PRODUCTVERSION ${numbers}, 0" "\"FileVersion\", \"${version}\""
          "\"ProductVersion\", \"${version}\"" "\"ProductName\", \"cmmdc\"" "\"OriginalFilename\", \"cmmdc.exe\"")
        string(FIND "${run_output}" "${line}" at)
        if(at EQUAL -1)
          fail("${archive}: expected '${line}' in cmmdc.exe's version resource, which is:\n${run_output}")
        endif()
      endforeach()
    elseif(claim STREQUAL "relro")
      set(present "GNU_RELRO")
      # A static program with no dynamic section (no DYNAMIC program
      # header; llvm-readelf's -d then says nothing) has nothing to bind.
      if(headers MATCHES "\n +DYNAMIC +0x")
        list(APPEND present "FLAGS[)]? +BIND_NOW")
      endif()
    elseif(claim STREQUAL "static-pie")
      # No loader and no shared library to find, yet a random address.
      set(present "Type: +DYN" "FLAGS_1[)]? +(Flags: )?NOW PIE")
      set(absent INTERP NEEDED)
    elseif(claim STREQUAL "relr")
      set(present "RELR[) \t]")
    endif()
    foreach(pattern IN LISTS present)
      if(NOT headers MATCHES "${pattern}")
        list(APPEND unmet "'${pattern}' (${claim})")
      endif()
    endforeach()
    foreach(pattern IN LISTS absent)
      if(headers MATCHES "${pattern}")
        list(APPEND unmet "no ${pattern} (${claim})")
      endif()
    endforeach()
  endforeach()
  if(unmet)
    list(JOIN unmet ", " unmet)
    fail("${archive}: expected in its program's headers ${unmet}; they are:\n${headers}")
  endif()
  # A malformed time fails cpack, named, and leaves no archive; an empty
  # one is unset, which gives the same archive as above.
  foreach(epoch IN ITEMS abc -5 12x "")
    set(made "${SCRATCH}/epoch")
    file(REMOVE_RECURSE "${made}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${epoch}"
        "${CPACK}" --config "${BUILD}/CPackConfig.cmake" ${cpack_config} -B "${made}"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    file(GLOB left "${made}/${archive}*")
    if(epoch STREQUAL "")
      file(SHA256 "${made}/${archive}" again)
      if(NOT again STREQUAL sum)
        fail("cpack with SOURCE_DATE_EPOCH empty: expected the archive made with it unset; it made another")
      endif()
    elseif(status EQUAL 0 OR left OR NOT output MATCHES "SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
      fail("cpack with SOURCE_DATE_EPOCH=${epoch}: expected it to fail, name the value and leave no archive; "
        "it gave ${status}, left '${left}', and said:\n${output}")
    endif()
  endforeach()
  # A strip that fails fails cpack, named, and leaves no archive.
  if(NOT STRIP STREQUAL "")
    set(made "${SCRATCH}/strip-fails")
    execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" ${cpack_config} -B "${made}"
        -D "CPACK_CMMDC_STRIP=${CMAKE_COMMAND};-E;false"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    file(GLOB left "${made}/${archive}*")
    if(status EQUAL 0 OR left OR NOT output MATCHES "cmmdc: [^\n]* -E false failed")
      fail("cpack with a strip that fails: expected it to fail, say so and leave no archive; "
        "it gave ${status}, left '${left}', and said:\n${output}")
    endif()
  endif()
  if(RUNS)
    string(REPLACE "|" ";" emulator "${EMULATOR}")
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
elseif(CHECK STREQUAL "source")
  manifest(source source)
  string(REGEX REPLACE "[.]tar[.]gz$" "" top "${source}")
  # Packs the sources of checkout `from` into SCRATCH/`folder`: the
  # package, its .sha256, which matches, and nothing else; its files in
  # `out`, and what cpack said in `out`_SAID.
  function(pack_sources from folder out)
    set(made "${SCRATCH}/${folder}")
    run("${CPACK}" --config "${BUILD}/CPackSourceConfig.cmake" -B "${made}" -D "CPACK_CMMDC_SOURCE_DIR=${from}")
    set(said "${run_output}")
    file(GLOB beside RELATIVE "${made}" "${made}/*")
    list(REMOVE_ITEM beside _CPack_Packages)
    list(SORT beside)
    file(SHA256 "${made}/${source}" sum)
    file(READ "${made}/${source}.sha256" sha256)
    if(NOT beside STREQUAL "${source};${source}.sha256" OR NOT sha256 STREQUAL "${sum}  ${source}\n")
      fail("cpack --config CPackSourceConfig.cmake: expected ${source} and its matching .sha256 alone; "
        "it made ${beside}, the .sha256 saying '${sha256}' of ${sum}")
    endif()
    file(ARCHIVE_EXTRACT INPUT "${made}/${source}" DESTINATION "${made}/unpacked")
    files_below("${made}/unpacked/${top}" files)
    set(${out} "${files}" PARENT_SCOPE)
    set(${out}_SUM "${sum}" PARENT_SCOPE)
    set(${out}_SAID "${said}" PARENT_SCOPE)
  endfunction()
  pack_sources("${SOURCE}" plain packed)
  find_program(GIT git)
  set(status 1)
  if(GIT AND EXISTS "${SOURCE}/.git")
    execute_process(COMMAND "${GIT}" -C "${SOURCE}" ls-tree -r --name-only HEAD
      RESULT_VARIABLE status OUTPUT_VARIABLE committed ERROR_QUIET)
  endif()
  if(status EQUAL 0)
    # A checkout: the last commit's files, and from a clone of it with a
    # file changed and another not committed, the same bytes, with a warning
    # that names the changed one.
    string(REPLACE "\n" ";" committed "${committed}")
    list(REMOVE_ITEM committed "")
    list(SORT committed)
    if(NOT packed STREQUAL committed)
      fail("${source}: expected the files of the last commit:\n  ${committed}\nit holds:\n  ${packed}")
    endif()
    run("${GIT}" clone -q "${SOURCE}" "${SCRATCH}/clone")
    file(APPEND "${SCRATCH}/clone/tests/cases.cmake" "# not committed\n")
    file(WRITE "${SCRATCH}/clone/untracked.txt" "not committed\n")
    pack_sources("${SCRATCH}/clone" changed from_clone)
    string(REGEX REPLACE "[ \t\r\n]+" " " said "${from_clone_SAID}")
    string(FIND "${said}" "the source package holds the last commit, not these files as changed since: tests/cases.cmake" at)
    if(NOT from_clone_SUM STREQUAL packed_SUM OR at EQUAL -1)
      fail("${source} of a clone with tests/cases.cmake changed: expected the same bytes as from ${SOURCE}, and a "
        "warning that names tests/cases.cmake; it made ${from_clone_SUM}, not ${packed_SUM}, saying:\n${from_clone_SAID}")
    endif()
  else()
    # Unpacked sources: all but .git and build folders.
    files_below("${SOURCE}" all)
    list(FILTER all EXCLUDE REGEX "^(\\.git|build[^/]*)(/|$)")
    if(NOT packed STREQUAL all)
      fail("${source}: expected the files of ${SOURCE}:\n  ${all}\nit holds:\n  ${packed}")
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
