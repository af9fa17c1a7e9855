# NOTICES.txt beside the README: the runtime libraries linked into cmmdc,
# as notices/runtimes.cmake declares them, with the licence texts that
# travel with them; cmmdc.spdx.json, the same as SPDX, which
# notices/write.cmake installs with the binary's checksum. Both are made
# in the build folder's cmmdc-notices, and cmmdc-runtime.txt for the test
# that holds them to what the linker reports it took (tests/notices.cmake),
# and cmmdc-dpkg.txt, what dpkg said of each Debian part, for the package
# tests.
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
cmmdc_archive_name(Source source_archive)
set(cmmdc_notes "${CMAKE_CURRENT_LIST_DIR}/notices")

# A JSON string of `text`: a ";" as \u003b, which string(JSON) would split.
function(cmmdc_json out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE ";" "\\u003b" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

cmmdc_json(j_name "cmmdc ${PROJECT_VERSION}, the binary")
cmmdc_json(j_binary "${CMAKE_INSTALL_BINDIR}/cmmdc${CMAKE_EXECUTABLE_SUFFIX}")
# SPDX's form for the tool: "Tool: " and its name and version, joined by "-".
set(cmmdc_spdx "{\"spdxVersion\": \"SPDX-2.3\", \"dataLicense\": \"CC0-1.0\", \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": ${j_name}, \"creationInfo\": {\"creators\": [\"Tool: cmmdc-notices-${PROJECT_VERSION}\"], \"created\": \"\"},
  \"packages\": [{\"SPDXID\": \"SPDXRef-cmmdc\", \"name\": \"cmmdc\", \"versionInfo\": \"${PROJECT_VERSION}\",
    \"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": false,
    \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"\"}],
    \"licenseConcluded\": \"MIT\", \"licenseDeclared\": \"MIT\",
    \"copyrightText\": \"Copyright (c) 2026 the cmmdc authors\", \"comment\": ${j_binary}}],
  \"relationships\": [
    {\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-cmmdc\"}]}")
set(cmmdc_keys "")
set(cmmdc_missing "")
set(cmmdc_runtime "")
set(cmmdc_n 0)

# A part: its head line in the notice of its licence file, with its notes
# and licence texts there once each; its SPDX package; its runtime line.
# Its licence is LICENCE and each licence that a note names on its first
# line, "SPDX-License-Identifier: EXPRESSION", which the note does not
# print. With TEXTS_IN, a folder that holds a licence's text under its
# name (Debian's /usr/share/common-licenses: GPL-3 for GPL-3.0-or-later),
# the text of each licence of it comes after the licence file; that of an
# exception is in the licence file.
macro(cmmdc_part name)
  cmake_parse_arguments(p "" "VERSION;SOURCE;DOWNLOAD;LICENCE;FILE;FROM;USES;MATCH;CODE_SOURCE;CODE_VERSION;TEXTS_IN"
    "NOTES" ${ARGN})
  string(MD5 key "${p_FILE}")
  if(NOT key IN_LIST cmmdc_keys)
    list(APPEND cmmdc_keys ${key})
    file(READ "${p_FILE}" text)
    set(cmmdc_licence_${key} "\nFrom ${p_FROM}:\n\n${text}")
  endif()
  string(APPEND cmmdc_head_${key} "- ${name} ${p_VERSION}, built from ${p_SOURCE}: ${p_USES}\n")
  # What the notes name.
  set(name "${name}")
  set(version "${p_VERSION}")
  set(code_source "${p_CODE_SOURCE}")
  set(code_version "${p_CODE_VERSION}")
  set(p_expression "${p_LICENCE}")
  foreach(note IN LISTS p_NOTES)
    file(READ "${cmmdc_notes}/${note}" text)
    if(text MATCHES "^SPDX-License-Identifier: ([^\n]*)\n(.*)$")
      string(APPEND p_expression " AND ${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_2}")
    endif()
    if(NOT note IN_LIST cmmdc_notes_${key})
      list(APPEND cmmdc_notes_${key} ${note})
      string(CONFIGURE "${text}" text @ONLY)
      string(APPEND cmmdc_said_${key} "\n${text}")
    endif()
  endforeach()
  string(REPLACE " AND " ";" p_terms "${p_expression}")
  list(REMOVE_DUPLICATES p_terms)
  list(JOIN p_terms " AND " p_LICENCE)
  foreach(p_term IN LISTS p_terms)
    string(REGEX REPLACE " WITH .*" "" p_id "${p_term}")
    string(REGEX REPLACE "-(only|or-later)$" "" p_text "${p_id}")
    if(p_TEXTS_IN AND NOT EXISTS "${p_TEXTS_IN}/${p_text}")
      string(REGEX REPLACE "[.]0$" "" p_text "${p_text}")  # GPL-2.0: GPL-2
    endif()
    if(NOT p_TEXTS_IN OR p_id STREQUAL "NOASSERTION" OR p_text IN_LIST cmmdc_texts_${key})
      continue()
    elseif(EXISTS "${p_TEXTS_IN}/${p_text}")
      list(APPEND cmmdc_texts_${key} ${p_text})
      file(READ "${p_TEXTS_IN}/${p_text}" text)
      string(APPEND cmmdc_licence_${key} "\nFrom ${p_TEXTS_IN}/${p_text}:\n\n${text}")
    else()
      list(APPEND cmmdc_missing "the text of ${p_id}, the licence of ${name}, which ${p_TEXTS_IN} does not hold")
    endif()
  endforeach()
  math(EXPR cmmdc_n "${cmmdc_n} + 1")
  foreach(field IN ITEMS VERSION SOURCE DOWNLOAD LICENCE)
    cmmdc_json(j_${field} "${p_${field}}")
  endforeach()
  cmmdc_json(j_name "${name}")
  cmmdc_json(j_uses "in cmmdc: ${p_USES}")
  string(JSON cmmdc_spdx SET "${cmmdc_spdx}" packages ${cmmdc_n} "{\"SPDXID\": \"SPDXRef-Package-${cmmdc_n}\",
    \"name\": ${j_name}, \"versionInfo\": ${j_VERSION}, \"sourceInfo\": ${j_SOURCE},
    \"downloadLocation\": ${j_DOWNLOAD}, \"filesAnalyzed\": false, \"licenseConcluded\": ${j_LICENCE},
    \"licenseDeclared\": \"NOASSERTION\", \"copyrightText\": \"NOASSERTION\", \"comment\": ${j_uses}}")
  string(JSON cmmdc_spdx SET "${cmmdc_spdx}" relationships ${cmmdc_n} "{\"spdxElementId\": \"SPDXRef-cmmdc\",
    \"relationshipType\": \"STATIC_LINK\", \"relatedSpdxElement\": \"SPDXRef-Package-${cmmdc_n}\"}")
  string(APPEND cmmdc_runtime "${name} ${p_MATCH}\n")
endmacro()
include(${CMAKE_CURRENT_LIST_DIR}/notices/runtimes.cmake)

set(text "")
string(APPEND text "Notices for the cmmdc binary beside this file\n\n"
  "cmmdc itself is under the MIT licence, in LICENSE beside this file.\n")
if(cmmdc_keys)
  string(APPEND text "Parts of the toolchain's runtime are linked into it. Each is listed below\n"
    "with where it came from, its licence file, and any licence text it asks for.\n")
endif()
if(cmmdc_missing)
  list(JOIN cmmdc_missing "; " cmmdc_missing)
  string(APPEND text "\nThis file is incomplete. Missing, and to be supplied by\n"
    "whoever distributes this binary: ${cmmdc_missing}.\n")
  cmmdc_json(j_comment "Incomplete. Missing: ${cmmdc_missing}")
  string(JSON cmmdc_spdx SET "${cmmdc_spdx}" creationInfo comment "${j_comment}")
endif()
foreach(key IN LISTS cmmdc_keys)
  string(APPEND text "\n==============================================================================\n"
    "${cmmdc_head_${key}}${cmmdc_said_${key}}${cmmdc_licence_${key}}")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/cmmdc-notices/NOTICES.txt" "${text}")
file(WRITE "${PROJECT_BINARY_DIR}/cmmdc-notices/cmmdc.spdx.json" "${cmmdc_spdx}")
file(WRITE "${PROJECT_BINARY_DIR}/cmmdc-runtime.txt" "${cmmdc_runtime}")
file(WRITE "${PROJECT_BINARY_DIR}/cmmdc-dpkg.txt" "${cmmdc_dpkg}")
# What the link takes, as its linker reports it, for the notices test:
# GNU ld's map, or the archive of its inputs and command that lld makes
# under Zig, whose linker writes no map (cmmdc_link_report).
set(cmmdc_link_report "")
if(CMMDC_ZIG_VERSION AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(cmmdc_link_report "${PROJECT_BINARY_DIR}/cmmdc-link.tar")
  set_property(TARGET cmmdc PROPERTY RULE_LAUNCH_LINK
    "\"${CMAKE_COMMAND}\" -E env \"LLD_REPRODUCE=${cmmdc_link_report}\"")
elseif(NOT MSVC AND NOT APPLE AND NOT CMMDC_ZIG_VERSION)
  check_linker_flag(CXX "LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/cmmdc-map-probe.map" CMMDC_HAVE_LINKER_MAP)
  if(CMMDC_HAVE_LINKER_MAP)
    set(cmmdc_link_report "$<TARGET_FILE:cmmdc>.map")
    target_link_options(cmmdc PRIVATE "LINKER:-Map=${cmmdc_link_report}")
  endif()
endif()
install(FILES "${PROJECT_BINARY_DIR}/cmmdc-notices/NOTICES.txt" DESTINATION ${CMMDC_DOCDIR})
# What write.cmake takes, also where cpack strips the program again.
set(CMMDC_SPDX_WRITER "${PROJECT_BINARY_DIR}/cmmdc-notices/write-spdx.cmake")
file(CONFIGURE OUTPUT "${CMMDC_SPDX_WRITER}" CONTENT "\
set(CMMDC_DOCS [==[${CMMDC_DOCDIR}]==])
set(CMMDC_BINARY [==[${CMAKE_INSTALL_BINDIR}/cmmdc${CMAKE_EXECUTABLE_SUFFIX}]==])
set(CMMDC_SPDX [==[${PROJECT_BINARY_DIR}/cmmdc-notices/cmmdc.spdx.json]==])
set(CMMDC_MISSING [==[${cmmdc_missing}]==])
include([==[${CMAKE_CURRENT_LIST_DIR}/notices/write.cmake]==])
")
install(CODE "include([==[${CMMDC_SPDX_WRITER}]==])")
