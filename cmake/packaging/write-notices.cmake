# Run at install time (see notices.cmake): writes CMMDC_NOTICES under the
# install prefix. What goes in follows the binary: every archive member and
# start-up file that the linker's map says it put into cmmdc. Each is traced
# to the package that installed it, with dpkg, and the notice gives that
# package's exact version and source, and its copyright file in full. What
# cannot be traced is named as missing, in the file and in a warning: the
# file never claims more than it knows. cmmdc.spdx.json beside it lists the
# same parts for machines.

cmake_policy(VERSION 3.21)  # an install script runs with no policies set

set(cmmdc_out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_NOTICES}")
set(cmmdc_missing "")
set(cmmdc_text "")

# The runtime's files that went into cmmdc, as GNU ld's map lists them: a
# member of an archive at the start of a line, and start-up objects loaded
# from outside the build.
set(cmmdc_files "")
if(CMMDC_MSVC_RUNTIME)
  list(APPEND cmmdc_missing "Microsoft's C and C++ runtime (${CMMDC_MSVC_RUNTIME}, ${CMMDC_COMPILER}), \
linked statically: its redistribution terms are those of the Visual Studio licence it was built \
under, which this build does not know")
elseif(NOT CMMDC_LINKER_MAP OR NOT EXISTS "${CMMDC_LINKER_MAP}")
  list(APPEND cmmdc_missing "the runtime of ${CMMDC_COMPILER}: the linker gave no map of what it put into cmmdc")
else()
  file(STRINGS "${CMMDC_LINKER_MAP}" cmmdc_lines REGEX "^(LOAD )?([A-Za-z]:)?/[^ ]*(\\.o|\\.a\\([^)]*\\)) *$")
  foreach(cmmdc_line IN LISTS cmmdc_lines)
    string(STRIP "${cmmdc_line}" cmmdc_file)
    string(REGEX REPLACE "^LOAD |\\([^)]*\\)$" "" cmmdc_file "${cmmdc_file}")
    file(REAL_PATH "${cmmdc_file}" cmmdc_file)
    string(FIND "${cmmdc_file}" "${CMMDC_BUILD_DIR}/" cmmdc_in_build)
    if(NOT cmmdc_in_build EQUAL 0)
      list(APPEND cmmdc_files "${cmmdc_file}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES cmmdc_files)
  list(SORT cmmdc_files)
  if(NOT cmmdc_files)
    list(APPEND cmmdc_missing "the runtime of ${CMMDC_COMPILER}: the linker's map \
${CMMDC_LINKER_MAP} is not one this step can read")
  endif()
endif()

# Each file's package, then each package's notice; packages that share a
# copyright file (GCC's libraries, say) share a notice.
set(cmmdc_packages "")
if(cmmdc_files)
  find_program(CMMDC_DPKG_QUERY dpkg-query)
  set(cmmdc_owners "")
  if(CMMDC_DPKG_QUERY)
    execute_process(COMMAND "${CMMDC_DPKG_QUERY}" --search ${cmmdc_files}
      OUTPUT_VARIABLE cmmdc_owners ERROR_QUIET)
  endif()
  string(REPLACE "\n" ";" cmmdc_owners "${cmmdc_owners}")
  foreach(cmmdc_line IN LISTS cmmdc_owners)
    # "package[:arch][, other]: path"
    if(cmmdc_line MATCHES "^([^:, ]+)(:[^:, ]+)?(, [^:]*)?: (.*)$")
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_4}" cmmdc_id)
      set(cmmdc_owner_${cmmdc_id} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    endif()
  endforeach()
  foreach(cmmdc_file IN LISTS cmmdc_files)
    string(MAKE_C_IDENTIFIER "${cmmdc_file}" cmmdc_id)
    if(DEFINED cmmdc_owner_${cmmdc_id})
      set(cmmdc_package "${cmmdc_owner_${cmmdc_id}}")
      string(MAKE_C_IDENTIFIER "${cmmdc_package}" cmmdc_id)
      list(APPEND cmmdc_packages "${cmmdc_package}")
      get_filename_component(cmmdc_name "${cmmdc_file}" NAME)
      list(APPEND cmmdc_uses_${cmmdc_id} "${cmmdc_name}")
    else()
      list(APPEND cmmdc_missing "${cmmdc_file}, which no package of this system's dpkg installed")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES cmmdc_packages)
endif()

set(cmmdc_notices "")
set(cmmdc_spdx_packages "")
set(cmmdc_relationships "")
foreach(cmmdc_package IN LISTS cmmdc_packages)
  execute_process(COMMAND "${CMMDC_DPKG_QUERY}" --show
    "--showformat=\${Package}\t\${Version}\t\${source:Package}\t\${source:Version}" "${cmmdc_package}"
    OUTPUT_VARIABLE cmmdc_fields ERROR_QUIET)
  string(REPLACE "\t" ";" cmmdc_fields "${cmmdc_fields}")
  list(GET cmmdc_fields 0 cmmdc_name)
  list(GET cmmdc_fields 1 cmmdc_version)
  list(GET cmmdc_fields 2 cmmdc_source)
  list(GET cmmdc_fields 3 cmmdc_source_version)
  set(cmmdc_copyright "/usr/share/doc/${cmmdc_name}/copyright")
  if(NOT EXISTS "${cmmdc_copyright}")
    list(APPEND cmmdc_missing "the licence of ${cmmdc_name} ${cmmdc_version}: there is no ${cmmdc_copyright}")
    continue()
  endif()
  file(REAL_PATH "${cmmdc_copyright}" cmmdc_copyright)
  string(MD5 cmmdc_key "${cmmdc_copyright}")
  if(NOT cmmdc_key IN_LIST cmmdc_notices)
    list(APPEND cmmdc_notices ${cmmdc_key})
    set("cmmdc_copyright_${cmmdc_key}" "${cmmdc_copyright}")
  endif()
  string(MAKE_C_IDENTIFIER "${cmmdc_package}" cmmdc_id)
  list(JOIN cmmdc_uses_${cmmdc_id} ", " cmmdc_uses)
  string(APPEND "cmmdc_head_${cmmdc_key}" "- ${cmmdc_name} ${cmmdc_version}, built from Debian's "
    "source package ${cmmdc_source} ${cmmdc_source_version}: ${cmmdc_uses}\n")
  # What a notice says beyond the copyright file, and the licence texts it
  # adds, from Debian's common licences.
  set(cmmdc_licence NOASSERTION)
  if(cmmdc_source MATCHES "^gcc-([0-9]+(-cross)?|mingw-w64)$")
    set(cmmdc_licence "GPL-3.0-or-later WITH GCC-exception-3.1")
    if(NOT "GPL-3" IN_LIST cmmdc_texts_${cmmdc_key})
      list(APPEND cmmdc_texts_${cmmdc_key} GPL-3)
      string(APPEND cmmdc_notice_${cmmdc_key} "\n"
        "GCC's runtime libraries are under the GNU General Public License, version 3\n"
        "or later, with the GCC Runtime Library Exception, version 3.1: the exception\n"
        "asks nothing of a program compiled with GCC. The exception's text is in the\n"
        "copyright file below, the licence's after it.\n")
    endif()
  elseif(cmmdc_name MATCHES "^libc6-dev")
    set(cmmdc_licence "LGPL-2.1-or-later")
    # Linked in whole (a static binary) rather than only by its start-up
    # files, which carry an exception for linking.
    if("libc.a" IN_LIST cmmdc_uses_${cmmdc_id})
      list(APPEND cmmdc_texts_${cmmdc_key} LGPL-2.1)
      string(APPEND cmmdc_notice_${cmmdc_key} "\n"
        "cmmdc uses the GNU C Library (${cmmdc_name} ${cmmdc_version}), which is linked into it and is covered by\n"
        "the GNU Lesser General Public License, version 2.1 or later, whose text follows\n"
        "the copyright file below. Its corresponding source is Debian's source package\n"
        "${cmmdc_source} ${cmmdc_source_version}, at\n"
        "https://snapshot.debian.org/package/${cmmdc_source}/${cmmdc_source_version}/ .\n"
        "To relink cmmdc with a modified library, build cmmdc-${CMMDC_VERSION}-Source.tar.gz,\n"
        "the complete source of cmmdc, with that library.\n")
    endif()
  endif()
  list(FIND cmmdc_packages "${cmmdc_package}" cmmdc_index)
  set(cmmdc_spdx_id "SPDXRef-Package-${cmmdc_index}")
  string(APPEND cmmdc_spdx_packages ",
    {\"SPDXID\": \"${cmmdc_spdx_id}\", \"name\": \"${cmmdc_name}\", \"versionInfo\": \"${cmmdc_version}\",
     \"supplier\": \"Organization: Debian\", \"sourceInfo\": \"built from Debian's source package ${cmmdc_source} ${cmmdc_source_version}\",
     \"downloadLocation\": \"https://snapshot.debian.org/package/${cmmdc_source}/${cmmdc_source_version}/\",
     \"filesAnalyzed\": false, \"licenseConcluded\": \"NOASSERTION\", \"licenseDeclared\": \"${cmmdc_licence}\",
     \"copyrightText\": \"NOASSERTION\", \"comment\": \"in cmmdc: ${cmmdc_uses}\"}")
  string(APPEND cmmdc_relationships ",
    {\"spdxElementId\": \"SPDXRef-cmmdc\", \"relationshipType\": \"CONTAINS\", \"relatedSpdxElement\": \"${cmmdc_spdx_id}\"}")
endforeach()

foreach(cmmdc_key IN LISTS cmmdc_notices)
  file(READ "${cmmdc_copyright_${cmmdc_key}}" cmmdc_body)
  string(APPEND cmmdc_text "\n==============================================================================\n"
    "${cmmdc_head_${cmmdc_key}}${cmmdc_notice_${cmmdc_key}}"
    "\nFrom ${cmmdc_copyright_${cmmdc_key}}:\n\n${cmmdc_body}")
  foreach(cmmdc_licence IN LISTS cmmdc_texts_${cmmdc_key})
    file(READ "/usr/share/common-licenses/${cmmdc_licence}" cmmdc_body)
    string(APPEND cmmdc_text "\nFrom /usr/share/common-licenses/${cmmdc_licence}:\n\n${cmmdc_body}")
  endforeach()
endforeach()

set(cmmdc_head "Notices for the cmmdc binary beside this file\n\n")
if(cmmdc_notices)
  string(APPEND cmmdc_head "Parts of the toolchain's runtime are linked into it. Each is listed below\n"
    "with the package it came from, that package's copyright file, and any\n"
    "licence text it asks for.\n")
elseif(NOT cmmdc_missing)
  string(APPEND cmmdc_head "Nothing of the toolchain's runtime is linked into it.\n")
endif()
if(cmmdc_missing)
  list(JOIN cmmdc_missing "; " cmmdc_missing)
  string(APPEND cmmdc_head "\nThis file is incomplete. Missing, and to be supplied by\n"
    "whoever distributes this binary: ${cmmdc_missing}.\n")
  message(WARNING "cmmdc: ${CMMDC_NOTICES} is incomplete: missing ${cmmdc_missing}")
endif()

file(WRITE "${cmmdc_out}" "${cmmdc_head}${cmmdc_text}")

# The same parts as an SPDX 2.3 document, beside it. Its time is
# SOURCE_DATE_EPOCH where that is set, as cpack sets it; its name is made
# from what it lists.
set(cmmdc_comment "")
if(cmmdc_missing)
  string(REPLACE "\\" "\\\\" cmmdc_comment "${cmmdc_missing}")
  string(REPLACE "\"" "\\\"" cmmdc_comment "${cmmdc_comment}")
  set(cmmdc_comment ", \"comment\": \"Incomplete. Missing: ${cmmdc_comment}\"")
endif()
string(TIMESTAMP cmmdc_created "%Y-%m-%dT%H:%M:%SZ" UTC)
string(UUID cmmdc_uuid NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8
  NAME "cmmdc ${CMMDC_VERSION}${cmmdc_spdx_packages}${cmmdc_comment}" TYPE SHA1)
get_filename_component(cmmdc_spdx "${cmmdc_out}" DIRECTORY)
set(cmmdc_spdx "${cmmdc_spdx}/cmmdc.spdx.json")
file(WRITE "${cmmdc_spdx}" "{
  \"spdxVersion\": \"SPDX-2.3\", \"dataLicense\": \"CC0-1.0\", \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": \"cmmdc ${CMMDC_VERSION}, the binary\", \"documentNamespace\": \"urn:uuid:${cmmdc_uuid}\",
  \"creationInfo\": {\"created\": \"${cmmdc_created}\", \"creators\": [\"Tool: cmmdc write-notices.cmake\"]${cmmdc_comment}},
  \"packages\": [
    {\"SPDXID\": \"SPDXRef-cmmdc\", \"name\": \"cmmdc\", \"versionInfo\": \"${CMMDC_VERSION}\",
     \"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": false, \"licenseConcluded\": \"NOASSERTION\",
     \"licenseDeclared\": \"NOASSERTION\", \"copyrightText\": \"NOASSERTION\"}${cmmdc_spdx_packages}
  ],
  \"relationships\": [
    {\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-cmmdc\"}${cmmdc_relationships}
  ]
}
")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${cmmdc_out}" "${cmmdc_spdx}")
message(STATUS "Installing: ${cmmdc_out}")
message(STATUS "Installing: ${cmmdc_spdx}")
