# Run at install time (see ../notices.cmake), after the build folder's
# cmmdc-notices.cmake, which declares the parts: writes CMMDC_NOTICES under
# the install prefix, and cmmdc.spdx.json beside it, from one loop over
# the parts. A notice for each licence file, under the head lines of the
# parts that share it, with their notes (the templates of this folder);
# an SPDX package for each part. What is missing is named in both files
# and in a warning: they never claim more than is known.
cmake_policy(VERSION 3.21)  # an install script runs with no policies set

set(cmmdc_out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_NOTICES}")
set(cmmdc_binary "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_BINARY}")

# A JSON string of `text`, escaped as an SPDX reader and string(JSON)
# take it: a ";" as \u003b, since string(JSON) reads a literal as a list.
function(cmmdc_json out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE ";" "\\u003b" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The document's time is SOURCE_DATE_EPOCH where that is set, as cpack
# sets it; its URI is made from all the rest of it, so that another
# document has another.
string(TIMESTAMP cmmdc_created "%Y-%m-%dT%H:%M:%SZ" UTC)
file(SHA256 "${cmmdc_binary}" cmmdc_sha256)
cmmdc_json(cmmdc_j_name "cmmdc ${CMMDC_VERSION}, the binary")
cmmdc_json(cmmdc_j_binary "${CMMDC_BINARY}")
# SPDX's form: "Tool: " and the tool's name and version, joined by "-".
set(cmmdc_doc "{\"spdxVersion\": \"SPDX-2.3\", \"dataLicense\": \"CC0-1.0\", \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": ${cmmdc_j_name}, \"creationInfo\": {\"creators\": [\"Tool: cmmdc-notices-${CMMDC_VERSION}\"],
    \"created\": \"${cmmdc_created}\"},
  \"packages\": [{\"SPDXID\": \"SPDXRef-cmmdc\", \"name\": \"cmmdc\", \"versionInfo\": \"${CMMDC_VERSION}\",
    \"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": false,
    \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"${cmmdc_sha256}\"}],
    \"licenseConcluded\": \"MIT\", \"licenseDeclared\": \"MIT\",
    \"copyrightText\": \"Copyright (c) 2026 the cmmdc authors\", \"comment\": ${cmmdc_j_binary}}],
  \"relationships\": [
    {\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-cmmdc\"}]}")

set(cmmdc_files "")
set(cmmdc_n 0)
foreach(cmmdc_part IN LISTS cmmdc_parts)
  foreach(cmmdc_f IN LISTS cmmdc_fields)
    set(cmmdc_${cmmdc_f} "${cmmdc_${cmmdc_part}_${cmmdc_f}}")
  endforeach()
  # The notice of its licence file: its head line, and each note and
  # licence text once.
  string(MD5 cmmdc_key "${cmmdc_FILE}")
  if(NOT cmmdc_key IN_LIST cmmdc_files)
    list(APPEND cmmdc_files ${cmmdc_key})
    set(cmmdc_from_${cmmdc_key} "${cmmdc_FROM}")
    set(cmmdc_file_${cmmdc_key} "${cmmdc_FILE}")
  endif()
  string(APPEND cmmdc_head_${cmmdc_key} "- ${cmmdc_part} ${cmmdc_VERSION}, built from ${cmmdc_SOURCE}: ${cmmdc_USES}\n")
  # What the notes name.
  set(name "${cmmdc_part}")
  set(version "${cmmdc_VERSION}")
  set(code_source "${cmmdc_CODE_SOURCE}")
  set(code_version "${cmmdc_CODE_VERSION}")
  set(source_archive "${CMMDC_SOURCE_ARCHIVE}")
  foreach(cmmdc_note IN LISTS cmmdc_NOTES)
    if(NOT cmmdc_note IN_LIST cmmdc_notes_${cmmdc_key})
      list(APPEND cmmdc_notes_${cmmdc_key} ${cmmdc_note})
      file(READ "${CMAKE_CURRENT_LIST_DIR}/${cmmdc_note}" cmmdc_text)
      string(CONFIGURE "${cmmdc_text}" cmmdc_text @ONLY)
      string(APPEND cmmdc_said_${cmmdc_key} "\n${cmmdc_text}")
    endif()
  endforeach()
  foreach(cmmdc_text IN LISTS cmmdc_TEXTS)
    if(NOT cmmdc_text IN_LIST cmmdc_texts_${cmmdc_key})
      list(APPEND cmmdc_texts_${cmmdc_key} ${cmmdc_text})
    endif()
  endforeach()
  # Its SPDX package, linked into the binary: none is loaded at run time.
  math(EXPR cmmdc_n "${cmmdc_n} + 1")
  foreach(cmmdc_f IN ITEMS VERSION SOURCE DOWNLOAD LICENCE)
    cmmdc_json(cmmdc_j_${cmmdc_f} "${cmmdc_${cmmdc_f}}")
  endforeach()
  cmmdc_json(cmmdc_j_name "${cmmdc_part}")
  cmmdc_json(cmmdc_j_uses "in cmmdc: ${cmmdc_USES}")
  string(JSON cmmdc_doc SET "${cmmdc_doc}" packages ${cmmdc_n} "{\"SPDXID\": \"SPDXRef-Package-${cmmdc_n}\",
    \"name\": ${cmmdc_j_name}, \"versionInfo\": ${cmmdc_j_VERSION}, \"sourceInfo\": ${cmmdc_j_SOURCE},
    \"downloadLocation\": ${cmmdc_j_DOWNLOAD}, \"filesAnalyzed\": false, \"licenseConcluded\": ${cmmdc_j_LICENCE},
    \"licenseDeclared\": \"NOASSERTION\", \"copyrightText\": \"NOASSERTION\", \"comment\": ${cmmdc_j_uses}}")
  string(JSON cmmdc_doc SET "${cmmdc_doc}" relationships ${cmmdc_n} "{\"spdxElementId\": \"SPDXRef-cmmdc\",
    \"relationshipType\": \"STATIC_LINK\", \"relatedSpdxElement\": \"SPDXRef-Package-${cmmdc_n}\"}")
endforeach()

set(cmmdc_text "")
foreach(cmmdc_key IN LISTS cmmdc_files)
  file(READ "${cmmdc_file_${cmmdc_key}}" cmmdc_body)
  string(APPEND cmmdc_text "\n==============================================================================\n"
    "${cmmdc_head_${cmmdc_key}}${cmmdc_said_${cmmdc_key}}\nFrom ${cmmdc_from_${cmmdc_key}}:\n\n${cmmdc_body}")
  foreach(cmmdc_licence IN LISTS cmmdc_texts_${cmmdc_key})
    file(READ "/usr/share/common-licenses/${cmmdc_licence}" cmmdc_body)
    string(APPEND cmmdc_text "\nFrom /usr/share/common-licenses/${cmmdc_licence}:\n\n${cmmdc_body}")
  endforeach()
endforeach()

set(cmmdc_head "Notices for the cmmdc binary beside this file\n\n"
  "cmmdc itself is under the MIT licence, in LICENSE beside this file.\n")
string(JOIN "" cmmdc_head ${cmmdc_head})
if(cmmdc_parts)
  string(APPEND cmmdc_head "Parts of the toolchain's runtime are linked into it. Each is listed below\n"
    "with where it came from, its licence file, and any licence text it asks for.\n")
endif()
if(cmmdc_missing)
  list(JOIN cmmdc_missing "; " cmmdc_missing)
  string(APPEND cmmdc_head "\nThis file is incomplete. Missing, and to be supplied by\n"
    "whoever distributes this binary: ${cmmdc_missing}.\n")
  message(WARNING "cmmdc: ${CMMDC_NOTICES} is incomplete: missing ${cmmdc_missing}")
  cmmdc_json(cmmdc_j_comment "Incomplete. Missing: ${cmmdc_missing}")
  string(JSON cmmdc_doc SET "${cmmdc_doc}" creationInfo comment "${cmmdc_j_comment}")
endif()
file(WRITE "${cmmdc_out}" "${cmmdc_head}${cmmdc_text}")

string(UUID cmmdc_uuid NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME "${cmmdc_doc}" TYPE SHA1)
string(JSON cmmdc_doc SET "${cmmdc_doc}" documentNamespace "\"urn:uuid:${cmmdc_uuid}\"")
get_filename_component(cmmdc_spdx "${cmmdc_out}" DIRECTORY)
set(cmmdc_spdx "${cmmdc_spdx}/cmmdc.spdx.json")
file(WRITE "${cmmdc_spdx}" "${cmmdc_doc}\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${cmmdc_out}" "${cmmdc_spdx}")
message(STATUS "Installing: ${cmmdc_out}")
message(STATUS "Installing: ${cmmdc_spdx}")
