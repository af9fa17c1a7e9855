# Run at install time (see ../notices.cmake): writes CMMDC_NOTICES under
# the install prefix, and cmmdc.spdx.json beside it. What goes in follows
# the binary: every archive member and start-up file that the linker's map
# says it put into cmmdc, traced (trace.cmake) to where it came from: with
# dpkg, to the package that installed it, whose exact version, source and
# copyright file the notice gives; in a Zig build, to the part of Zig's own
# tree it was built from, whose licence file Zig ships. What each part
# asks for beyond its licence file, parts.json says, with the notes of this
# folder. What cannot be traced is named as missing, in both files and in
# a warning: they never claim more than is known.

cmake_policy(VERSION 3.21)  # an install script runs with no policies set
include("${CMAKE_CURRENT_LIST_DIR}/trace.cmake")

set(cmmdc_out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_NOTICES}")
set(cmmdc_binary "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_BINARY}")
file(READ "${CMAKE_CURRENT_LIST_DIR}/parts.json" cmmdc_table)

# The parts, and what is missing.
set(cmmdc_parts "[]")
set(cmmdc_missing "")
set(cmmdc_files "[]")
if(CMMDC_MSVC_RUNTIME)
  list(APPEND cmmdc_missing "Microsoft's C and C++ runtime (${CMMDC_MSVC_RUNTIME}, ${CMMDC_COMPILER}), \
linked statically: its redistribution terms are those of the Visual Studio licence it was built \
under, which this build does not know")
elseif(NOT CMMDC_LINKER_MAP OR NOT EXISTS "${CMMDC_LINKER_MAP}")
  list(APPEND cmmdc_missing "the runtime of ${CMMDC_COMPILER}: the linker gave no map of what it put into cmmdc")
else()
  cmmdc_trace_map("${CMMDC_LINKER_MAP}" "${CMMDC_BUILD_DIR}" cmmdc_files)
  if(cmmdc_files STREQUAL "[]")
    list(APPEND cmmdc_missing "the runtime of ${CMMDC_COMPILER}: the linker's map \
${CMMDC_LINKER_MAP} is not one this step can read")
  endif()
endif()
if(CMMDC_ZIG)
  string(JSON cmmdc_zig_table GET "${cmmdc_table}" zig)
  cmmdc_trace_zig("${CMMDC_ZIG}" "${cmmdc_files}" "${cmmdc_zig_table}" cmmdc_parts cmmdc_files cmmdc_zig_missing)
  list(APPEND cmmdc_missing ${cmmdc_zig_missing})
endif()
string(JSON cmmdc_rules GET "${cmmdc_table}" dpkg)
string(JSON cmmdc_built_using GET "${cmmdc_table}" builtUsing)
cmmdc_trace_dpkg("${cmmdc_files}" "${cmmdc_rules}" "${cmmdc_built_using}" cmmdc_dpkg_parts cmmdc_dpkg_missing)
list(APPEND cmmdc_missing ${cmmdc_dpkg_missing})
string(JSON cmmdc_count LENGTH "${cmmdc_dpkg_parts}")
if(cmmdc_count GREATER 0)
  math(EXPR cmmdc_last "${cmmdc_count} - 1")
  foreach(cmmdc_i RANGE ${cmmdc_last})
    string(JSON cmmdc_part GET "${cmmdc_dpkg_parts}" ${cmmdc_i})
    cmmdc_json_append(cmmdc_parts "${cmmdc_part}")
  endforeach()
endif()

# One loop over the parts makes both: a notice for each licence file, under
# the head lines of the parts that share it, and a package in the SPDX
# document for each part. The document's time is SOURCE_DATE_EPOCH where
# that is set, as cpack sets it; its URI is made from all the rest of it,
# so that another document has another.
string(TIMESTAMP cmmdc_created "%Y-%m-%dT%H:%M:%SZ" UTC)
file(SHA256 "${cmmdc_binary}" cmmdc_sha256)
cmmdc_json_string(cmmdc_json_name "cmmdc ${CMMDC_VERSION}, the binary")
cmmdc_json_string(cmmdc_json_created "${cmmdc_created}")
# SPDX's form: "Tool: " and the tool's name and version, joined by "-".
cmmdc_json_string(cmmdc_json_tool "Tool: cmmdc-notices-${CMMDC_VERSION}")
cmmdc_json_string(cmmdc_json_version "${CMMDC_VERSION}")
cmmdc_json_string(cmmdc_json_binary "${CMMDC_BINARY}")
set(cmmdc_doc "{\"spdxVersion\": \"SPDX-2.3\", \"dataLicense\": \"CC0-1.0\", \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": ${cmmdc_json_name}, \"creationInfo\": {\"creators\": [${cmmdc_json_tool}], \"created\": ${cmmdc_json_created}},
  \"packages\": [{\"SPDXID\": \"SPDXRef-cmmdc\", \"name\": \"cmmdc\", \"versionInfo\": ${cmmdc_json_version},
    \"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": false,
    \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"${cmmdc_sha256}\"}],
    \"licenseConcluded\": \"MIT\", \"licenseDeclared\": \"MIT\",
    \"copyrightText\": \"Copyright (c) 2026 the cmmdc authors\", \"comment\": ${cmmdc_json_binary}}],
  \"relationships\": [
    {\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-cmmdc\"}]}")

set(cmmdc_keys "")
string(JSON cmmdc_count LENGTH "${cmmdc_parts}")
if(cmmdc_count GREATER 0)
  math(EXPR cmmdc_last "${cmmdc_count} - 1")
  foreach(cmmdc_i RANGE ${cmmdc_last})
    foreach(cmmdc_field IN ITEMS name version source download licence copyright from uses)
      string(JSON cmmdc_${cmmdc_field} GET "${cmmdc_parts}" ${cmmdc_i} ${cmmdc_field})
    endforeach()
    # The notice.
    string(MD5 cmmdc_key "${cmmdc_copyright}")
    if(NOT cmmdc_key IN_LIST cmmdc_keys)
      list(APPEND cmmdc_keys ${cmmdc_key})
      set(cmmdc_copyright_${cmmdc_key} "${cmmdc_copyright}")
      set(cmmdc_from_${cmmdc_key} "${cmmdc_from}")
      set(cmmdc_notes_${cmmdc_key} "[]")
    endif()
    string(APPEND cmmdc_head_${cmmdc_key} "- ${cmmdc_name} ${cmmdc_version}, built from ${cmmdc_source}: ${cmmdc_uses}\n")
    string(JSON cmmdc_notes_count LENGTH "${cmmdc_parts}" ${cmmdc_i} notes)
    if(cmmdc_notes_count GREATER 0)
      math(EXPR cmmdc_notes_last "${cmmdc_notes_count} - 1")
      foreach(cmmdc_j RANGE ${cmmdc_notes_last})
        string(JSON cmmdc_note GET "${cmmdc_parts}" ${cmmdc_i} notes ${cmmdc_j})
        # Each note once in a notice: parts that share a licence file share
        # what is said of it.
        string(MD5 cmmdc_note_key "${cmmdc_note}")
        if(NOT cmmdc_note_key IN_LIST cmmdc_said_${cmmdc_key})
          list(APPEND cmmdc_said_${cmmdc_key} ${cmmdc_note_key})
          string(APPEND cmmdc_notice_${cmmdc_key} "\n${cmmdc_note}")
        endif()
      endforeach()
    endif()
    cmmdc_json_list(cmmdc_texts "${cmmdc_parts}" ${cmmdc_i} texts)
    foreach(cmmdc_licence_text IN LISTS cmmdc_texts)
      if(NOT cmmdc_licence_text IN_LIST cmmdc_texts_${cmmdc_key})
        list(APPEND cmmdc_texts_${cmmdc_key} ${cmmdc_licence_text})
      endif()
    endforeach()
    # The SPDX package, linked into the binary: every part in the map is,
    # none is loaded at run time.
    math(EXPR cmmdc_n "${cmmdc_i} + 1")
    foreach(cmmdc_field IN ITEMS name version source download licence)
      cmmdc_json_string(cmmdc_json_${cmmdc_field} "${cmmdc_${cmmdc_field}}")
    endforeach()
    cmmdc_json_string(cmmdc_json_uses "in cmmdc: ${cmmdc_uses}")
    string(JSON cmmdc_doc SET "${cmmdc_doc}" packages ${cmmdc_n} "{\"SPDXID\": \"SPDXRef-Package-${cmmdc_n}\",
      \"name\": ${cmmdc_json_name}, \"versionInfo\": ${cmmdc_json_version}, \"sourceInfo\": ${cmmdc_json_source},
      \"downloadLocation\": ${cmmdc_json_download}, \"filesAnalyzed\": false, \"licenseConcluded\": ${cmmdc_json_licence},
      \"licenseDeclared\": \"NOASSERTION\", \"copyrightText\": \"NOASSERTION\", \"comment\": ${cmmdc_json_uses}}")
    string(JSON cmmdc_doc SET "${cmmdc_doc}" relationships ${cmmdc_n} "{\"spdxElementId\": \"SPDXRef-cmmdc\",
      \"relationshipType\": \"STATIC_LINK\", \"relatedSpdxElement\": \"SPDXRef-Package-${cmmdc_n}\"}")
  endforeach()
endif()

set(cmmdc_text "")
foreach(cmmdc_key IN LISTS cmmdc_keys)
  file(READ "${cmmdc_copyright_${cmmdc_key}}" cmmdc_body)
  string(APPEND cmmdc_text "\n==============================================================================\n"
    "${cmmdc_head_${cmmdc_key}}${cmmdc_notice_${cmmdc_key}}"
    "\nFrom ${cmmdc_from_${cmmdc_key}}:\n\n${cmmdc_body}")
  foreach(cmmdc_licence_text IN LISTS cmmdc_texts_${cmmdc_key})
    file(READ "/usr/share/common-licenses/${cmmdc_licence_text}" cmmdc_body)
    string(APPEND cmmdc_text "\nFrom /usr/share/common-licenses/${cmmdc_licence_text}:\n\n${cmmdc_body}")
  endforeach()
endforeach()

set(cmmdc_head "Notices for the cmmdc binary beside this file\n\n"
  "cmmdc itself is under the MIT licence, in LICENSE beside this file.\n")
string(JOIN "" cmmdc_head ${cmmdc_head})
if(cmmdc_keys)
  string(APPEND cmmdc_head "Parts of the toolchain's runtime are linked into it. Each is listed below\n"
    "with where it came from, its licence file, and any licence text it asks for.\n")
elseif(NOT cmmdc_missing)
  string(APPEND cmmdc_head "Nothing of the toolchain's runtime is linked into it.\n")
endif()
if(cmmdc_missing)
  list(JOIN cmmdc_missing "; " cmmdc_missing)
  string(APPEND cmmdc_head "\nThis file is incomplete. Missing, and to be supplied by\n"
    "whoever distributes this binary: ${cmmdc_missing}.\n")
  message(WARNING "cmmdc: ${CMMDC_NOTICES} is incomplete: missing ${cmmdc_missing}")
  cmmdc_json_string(cmmdc_json_comment "Incomplete. Missing: ${cmmdc_missing}")
  string(JSON cmmdc_doc SET "${cmmdc_doc}" creationInfo comment "${cmmdc_json_comment}")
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
