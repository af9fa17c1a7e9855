# Run at install time (see notices.cmake): writes CMMDC_NOTICES under the
# install prefix. What goes in follows the binary: every archive member and
# start-up file that the linker's map says it put into cmmdc. Each is traced
# to where it came from: with dpkg, to the package that installed it, whose
# exact version, source and copyright file the notice gives; in a Zig build,
# to the part of Zig's own tree it was built from (musl, libc++, libc++abi,
# libunwind, compiler_rt), whose licence file Zig ships. What cannot be
# traced is named as missing, in the file and in a warning: the file never
# claims more than it knows. cmmdc.spdx.json beside it lists the same parts
# for machines.

cmake_policy(VERSION 3.21)  # an install script runs with no policies set

set(cmmdc_out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_NOTICES}")
set(cmmdc_binary "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMMDC_BINARY}")
set(cmmdc_missing "")

# The runtime's files that went into cmmdc, with the members taken from
# each archive. GNU ld's map has "LOAD FILE" and "ARCHIVE(MEMBER)" at the
# start of a line; lld's (Zig's) has "VMA LMA SIZE ALIGN FILE:(SECTION)"
# for each section it put in. Objects of the build itself are left out.
set(cmmdc_files "")
if(CMMDC_MSVC_RUNTIME)
  list(APPEND cmmdc_missing "Microsoft's C and C++ runtime (${CMMDC_MSVC_RUNTIME}, ${CMMDC_COMPILER}), \
linked statically: its redistribution terms are those of the Visual Studio licence it was built \
under, which this build does not know")
elseif(NOT CMMDC_LINKER_MAP OR NOT EXISTS "${CMMDC_LINKER_MAP}")
  list(APPEND cmmdc_missing "the runtime of ${CMMDC_COMPILER}: the linker gave no map of what it put into cmmdc")
else()
  set(cmmdc_path "([A-Za-z]:)?/[^ ]*(\\.o|\\.a\\([^)]*\\))")
  set(cmmdc_lld "^ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9]+ +")
  file(STRINGS "${CMMDC_LINKER_MAP}" cmmdc_lines REGEX "^(LOAD )?${cmmdc_path} *$|${cmmdc_lld}${cmmdc_path}:\\(")
  list(TRANSFORM cmmdc_lines REPLACE "${cmmdc_lld}(.*):\\(.*$" "\\1")
  list(TRANSFORM cmmdc_lines REPLACE "^LOAD " "")
  list(TRANSFORM cmmdc_lines STRIP)
  list(REMOVE_DUPLICATES cmmdc_lines)
  foreach(cmmdc_line IN LISTS cmmdc_lines)
    set(cmmdc_member "")
    set(cmmdc_file "${cmmdc_line}")
    if(cmmdc_line MATCHES "^(.*)\\(([^)]*)\\)$")
      set(cmmdc_file "${CMAKE_MATCH_1}")
      set(cmmdc_member "${CMAKE_MATCH_2}")
    endif()
    file(REAL_PATH "${cmmdc_file}" cmmdc_file)
    string(FIND "${cmmdc_file}" "${CMMDC_BUILD_DIR}/" cmmdc_in_build)
    if(NOT cmmdc_in_build EQUAL 0)
      list(APPEND cmmdc_files "${cmmdc_file}")
      string(MAKE_C_IDENTIFIER "${cmmdc_file}" cmmdc_id)
      list(APPEND cmmdc_members_${cmmdc_id} "${cmmdc_member}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES cmmdc_files)
  list(SORT cmmdc_files)
  if(NOT cmmdc_files)
    list(APPEND cmmdc_missing "the runtime of ${CMMDC_COMPILER}: the linker's map \
${CMMDC_LINKER_MAP} is not one this step can read")
  endif()
endif()

# Each part, as its notice and its SPDX package say it: `name`, `version`,
# `source` (what it was built from), `download`, `licence` (an SPDX
# expression), `copyright` (its licence file, given in full; parts that
# share one share a notice), `from` (that file as the notice names it: by
# its place in its own tree, never by a folder of the machine that built
# cmmdc, which nobody else has), `texts` (licences of
# /usr/share/common-licenses to add), `note` (what the notice says beyond
# the file) and `uses` (its files in cmmdc). Parts are numbered in order.
set(cmmdc_part_numbers "")
macro(cmmdc_part)
  cmake_parse_arguments(cmmdc_p "" "name;version;source;download;licence;copyright;from;note;uses" "texts" ${ARGN})
  list(LENGTH cmmdc_part_numbers cmmdc_n)
  math(EXPR cmmdc_n "${cmmdc_n} + 1")
  list(APPEND cmmdc_part_numbers ${cmmdc_n})
  foreach(cmmdc_field IN ITEMS name version source download licence copyright from note uses texts)
    set(cmmdc_part_${cmmdc_n}_${cmmdc_field} "${cmmdc_p_${cmmdc_field}}")
  endforeach()
endmacro()

# Zig builds its runtime from its own tree into its cache.
set(cmmdc_zig_cache "")
if(CMMDC_ZIG)
  execute_process(COMMAND "${CMMDC_ZIG}" env OUTPUT_VARIABLE cmmdc_zig_env RESULT_VARIABLE cmmdc_status ERROR_QUIET)
  if(cmmdc_status EQUAL 0)
    string(JSON cmmdc_zig_lib GET "${cmmdc_zig_env}" lib_dir)
    string(JSON cmmdc_zig_cache GET "${cmmdc_zig_env}" global_cache_dir)
    string(JSON cmmdc_zig_version GET "${cmmdc_zig_env}" version)
    file(REAL_PATH "${cmmdc_zig_cache}" cmmdc_zig_cache)
    get_filename_component(cmmdc_zig_root "${cmmdc_zig_lib}" DIRECTORY)
  endif()
endif()
set(cmmdc_zig_files "")
if(cmmdc_zig_cache)
  foreach(cmmdc_file IN LISTS cmmdc_files)
    string(FIND "${cmmdc_file}" "${cmmdc_zig_cache}/" cmmdc_in_cache)
    if(cmmdc_in_cache EQUAL 0)
      list(APPEND cmmdc_zig_files "${cmmdc_file}")
    endif()
  endforeach()
  if(cmmdc_zig_files)
    list(REMOVE_ITEM cmmdc_files ${cmmdc_zig_files})
  endif()
  # libc++, libc++abi and libunwind come from one LLVM release; libc++'s
  # headers say which.
  file(STRINGS "${cmmdc_zig_lib}/libcxx/include/__config" cmmdc_line REGEX "define _LIBCPP_VERSION [0-9]+")
  string(REGEX REPLACE ".* ([0-9]+)$" "\\1" cmmdc_number "${cmmdc_line}")
  math(EXPR cmmdc_major "${cmmdc_number} / 10000")
  math(EXPR cmmdc_minor "${cmmdc_number} / 100 % 100")
  math(EXPR cmmdc_patch "${cmmdc_number} % 100")
  set(cmmdc_llvm "${cmmdc_major}.${cmmdc_minor}.${cmmdc_patch}")
  file(STRINGS "${cmmdc_zig_lib}/libc/musl/src/internal/version.h" cmmdc_line REGEX "define VERSION ")
  string(REGEX REPLACE ".*\"(.*)\".*" "\\1" cmmdc_musl "${cmmdc_line}")
  set(cmmdc_llvm_licence "Apache-2.0 WITH LLVM-exception")
  set(cmmdc_zig_parts
    "musl%${cmmdc_musl}%libc/musl%lib/libc/musl/COPYRIGHT%MIT%^(libc\\.a|S?r?crt1\\.o|crt[in]\\.o)$"
    "libc++%${cmmdc_llvm}%libcxx%lib/libcxx/LICENSE.TXT%${cmmdc_llvm_licence}%^libc[+][+]\\.a$"
    "libc++abi%${cmmdc_llvm}%libcxxabi%lib/libcxxabi/LICENSE.TXT%${cmmdc_llvm_licence}%^libc[+][+]abi\\.a$"
    "libunwind%${cmmdc_llvm}%libunwind%lib/libunwind/LICENSE.TXT%${cmmdc_llvm_licence}%^libunwind\\.a$"
    "compiler_rt%${cmmdc_zig_version}%compiler_rt%LICENSE%MIT%^libcompiler_rt\\.a$")
  foreach(cmmdc_zig_part IN LISTS cmmdc_zig_parts)
    string(REPLACE "%" ";" cmmdc_fields "${cmmdc_zig_part}")
    list(GET cmmdc_fields 0 cmmdc_name)
    list(GET cmmdc_fields 1 cmmdc_version)
    list(GET cmmdc_fields 2 cmmdc_tree)
    list(GET cmmdc_fields 3 cmmdc_from)
    set(cmmdc_copyright "${cmmdc_zig_root}/${cmmdc_from}")
    list(GET cmmdc_fields 4 cmmdc_licence)
    list(GET cmmdc_fields 5 cmmdc_pattern)
    set(cmmdc_uses "")
    foreach(cmmdc_file IN LISTS cmmdc_zig_files)
      get_filename_component(cmmdc_file_name "${cmmdc_file}" NAME)
      if(cmmdc_file_name MATCHES "${cmmdc_pattern}")
        list(APPEND cmmdc_uses "${cmmdc_file_name}")
        list(REMOVE_ITEM cmmdc_zig_files "${cmmdc_file}")
      endif()
    endforeach()
    if(NOT cmmdc_uses)
      continue()
    elseif(NOT EXISTS "${cmmdc_copyright}")
      list(APPEND cmmdc_missing "the licence of ${cmmdc_name}: Zig ${cmmdc_zig_version} has no ${cmmdc_from}")
      continue()
    endif()
    list(SORT cmmdc_uses)
    list(JOIN cmmdc_uses ", " cmmdc_uses)
    cmmdc_part(name "${cmmdc_name}" version "${cmmdc_version}"
      source "Zig ${cmmdc_zig_version}'s lib/${cmmdc_tree}" download NOASSERTION
      licence "${cmmdc_licence}" copyright "${cmmdc_copyright}" from "Zig ${cmmdc_zig_version}'s ${cmmdc_from}"
      uses "${cmmdc_uses}")
  endforeach()
  foreach(cmmdc_file IN LISTS cmmdc_zig_files)
    list(APPEND cmmdc_missing "${cmmdc_file}, which Zig built from a part of its tree this step does not know")
  endforeach()
endif()

# Each other file's Debian package.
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
      set(cmmdc_members "${cmmdc_members_${cmmdc_id}}")
      set(cmmdc_package "${cmmdc_owner_${cmmdc_id}}")
      string(MAKE_C_IDENTIFIER "${cmmdc_package}" cmmdc_id)
      list(APPEND cmmdc_packages "${cmmdc_package}")
      get_filename_component(cmmdc_name "${cmmdc_file}" NAME)
      list(APPEND cmmdc_uses_${cmmdc_id} "${cmmdc_name}")
      list(APPEND cmmdc_package_members_${cmmdc_id} ${cmmdc_members})
    else()
      list(APPEND cmmdc_missing "${cmmdc_file}, which no package of this system's dpkg installed")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES cmmdc_packages)
endif()

# A comment block of a header that the package installed, from the line
# that starts with `first` to the end of the comment, or "" if none.
function(cmmdc_header_notice out package header first)
  set(${out} "" PARENT_SCOPE)
  execute_process(COMMAND "${CMMDC_DPKG_QUERY}" --listfiles "${package}" OUTPUT_VARIABLE files ERROR_QUIET)
  string(REGEX MATCH "[^\n]*/${header}\n" path "${files}")
  string(STRIP "${path}" path)
  if(NOT path OR NOT EXISTS "${path}")
    return()
  endif()
  file(READ "${path}" text)
  string(FIND "${text}" "${first}" start)
  if(start EQUAL -1)
    return()
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "\n */" end)
  string(SUBSTRING "${text}" 0 ${end} text)
  string(REGEX REPLACE "\n \\* ?" "\n" text "${text}")  # the comment's margin
  set(${out} "From ${path}:\n\n${text}\n" PARENT_SCOPE)
endfunction()

foreach(cmmdc_package IN LISTS cmmdc_packages)
  execute_process(COMMAND "${CMMDC_DPKG_QUERY}" --show
    "--showformat=\${Package}\t\${Version}\t\${source:Package}\t\${source:Version}\t\${Built-Using}" "${cmmdc_package}"
    OUTPUT_VARIABLE cmmdc_fields ERROR_QUIET)
  string(REPLACE "\t" ";" cmmdc_fields "${cmmdc_fields}")
  list(GET cmmdc_fields 0 cmmdc_name)
  list(GET cmmdc_fields 1 cmmdc_version)
  list(GET cmmdc_fields 2 cmmdc_source)
  list(GET cmmdc_fields 3 cmmdc_source_version)
  list(GET cmmdc_fields 4 cmmdc_built_using)
  set(cmmdc_copyright "/usr/share/doc/${cmmdc_name}/copyright")
  if(NOT EXISTS "${cmmdc_copyright}")
    list(APPEND cmmdc_missing "the licence of ${cmmdc_name} ${cmmdc_version}: there is no ${cmmdc_copyright}")
    continue()
  endif()
  file(REAL_PATH "${cmmdc_copyright}" cmmdc_copyright)
  string(MAKE_C_IDENTIFIER "${cmmdc_package}" cmmdc_id)
  list(JOIN cmmdc_uses_${cmmdc_id} ", " cmmdc_uses)
  set(cmmdc_members "${cmmdc_package_members_${cmmdc_id}}")
  set(cmmdc_built "Debian's source package ${cmmdc_source} ${cmmdc_source_version}")
  set(cmmdc_code_source "${cmmdc_source}")
  set(cmmdc_code_version "${cmmdc_source_version}")
  set(cmmdc_licence NOASSERTION)
  set(cmmdc_note "")
  set(cmmdc_texts "")
  # A cross toolchain's package is built from the library's own source
  # package, which Built-Using names, by a source package of its own that
  # holds only the packaging.
  if(cmmdc_name MATCHES "^libc6-dev")
    set(cmmdc_library glibc)
  elseif(cmmdc_source MATCHES "^gcc-")
    set(cmmdc_library "gcc-[0-9]+")
  else()
    set(cmmdc_library "")
  endif()
  if(cmmdc_library AND NOT cmmdc_source MATCHES "^${cmmdc_library}$" AND
     cmmdc_built_using MATCHES "(^|, )(${cmmdc_library}) \\(= ([^)]*)\\)")
    set(cmmdc_code_source "${CMAKE_MATCH_2}")
    set(cmmdc_code_version "${CMAKE_MATCH_3}")
    set(cmmdc_built "Debian's source package ${cmmdc_code_source} ${cmmdc_code_version} (Built-Using), \
by the packaging of ${cmmdc_source} ${cmmdc_source_version}")
  endif()
  if(cmmdc_source MATCHES "^gcc-([0-9]+(-cross)?|mingw-w64)$")
    set(cmmdc_licence "GPL-3.0-or-later WITH GCC-exception-3.1")
    list(APPEND cmmdc_texts GPL-3)
    # Said once for all of GCC's libraries, which share one copyright file.
    string(MD5 cmmdc_key "${cmmdc_copyright}")
    if(NOT cmmdc_gcc_said_${cmmdc_key})
      set(cmmdc_gcc_said_${cmmdc_key} ON)
      string(APPEND cmmdc_note
        "GCC's runtime libraries are under the GNU General Public License, version 3\n"
        "or later, with the GCC Runtime Library Exception, version 3.1: the exception\n"
        "asks nothing of a program compiled with GCC. The exception's text is in the\n"
        "copyright file below, the licence's after it.\n")
    endif()
    # Members of GCC's runtime under licences of their own.
    file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/libgcc-soft-fp.txt" cmmdc_soft_fp_sources REGEX "^[^#]")
    set(cmmdc_soft_fp "")
    foreach(cmmdc_member IN LISTS cmmdc_members)
      if(cmmdc_member IN_LIST cmmdc_soft_fp_sources)
        list(APPEND cmmdc_soft_fp "${cmmdc_member}")
      endif()
    endforeach()
    if(cmmdc_soft_fp)
      list(REMOVE_DUPLICATES cmmdc_soft_fp)
      list(JOIN cmmdc_soft_fp ", " cmmdc_list)
      string(APPEND cmmdc_licence " AND LGPL-2.1-or-later")
      list(APPEND cmmdc_texts LGPL-2.1)
      string(APPEND cmmdc_note "\n"
        "These members of libgcc.a come from the GNU C Library's soft-fp:\n"
        "${cmmdc_list}\n"
        "They are under the GNU Lesser General Public License, version 2.1 or later,\n"
        "with an exception that permits linking their compiled form into any program\n"
        "without further restriction. The licence's text is added below.\n")
    endif()
    if("cp-demangle.o" IN_LIST cmmdc_members)
      string(APPEND cmmdc_licence " AND GPL-2.0-or-later WITH GCC-exception-2.0")
      list(APPEND cmmdc_texts GPL-2)
      string(APPEND cmmdc_note "\n"
        "The member cp-demangle.o of ${cmmdc_uses} is libiberty's demangler: it is under\n"
        "the GNU General Public License, version 2 or later, with the exception that\n"
        "gives unlimited permission to link its compiled form into any program. The\n"
        "licence's text is added below.\n")
    endif()
    # libstdc++ comes with its headers: in libstdc++-12-dev, say, or in a
    # cross compiler's package such as g++-mingw-w64-x86-64-posix.
    if("libstdc++.a" IN_LIST cmmdc_uses_${cmmdc_id})
      # The STL's headers, whose code templates put into cmmdc, carry
      # Hewlett-Packard's and Silicon Graphics' notices besides the FSF's.
      cmmdc_header_notice(cmmdc_stl "${cmmdc_package}" "bits/stl_algobase.h" "Copyright (c) 1994")
      if(cmmdc_stl)
        string(APPEND cmmdc_note "\n"
          "libstdc++'s headers, whose templates are compiled into cmmdc, also carry\n"
          "these notices of the Standard Template Library.\n\n${cmmdc_stl}")
      else()
        list(APPEND cmmdc_missing "the STL headers' notices: ${cmmdc_package} installed no bits/stl_algobase.h")
      endif()
    endif()
  elseif(cmmdc_name MATCHES "^libc6-dev")
    set(cmmdc_licence "LGPL-2.1-or-later")
    # Linked in whole (a static binary) rather than only by its start-up
    # files, which carry an exception for linking.
    if("libc.a" IN_LIST cmmdc_uses_${cmmdc_id})
      list(APPEND cmmdc_texts LGPL-2.1)
      string(APPEND cmmdc_note
        "cmmdc uses the GNU C Library (${cmmdc_name} ${cmmdc_version}), which is linked into it and is covered by\n"
        "the GNU Lesser General Public License, version 2.1 or later, whose text follows\n"
        "the copyright file below. Its source is Debian's source package\n"
        "${cmmdc_code_source} ${cmmdc_code_version}.\n"
        "\n"
        "Whoever passes this binary on must meet section 6 of that licence, which lets\n"
        "it be passed on only with the library's complete corresponding source\n"
        "(${cmmdc_code_source} ${cmmdc_code_version}) and cmmdc's own complete source\n"
        "(cmmdc-${CMMDC_VERSION}-Source.tar.gz), so that the recipient can relink cmmdc\n"
        "with a modified library, in one of these ways: given with the binary (6a); or\n"
        "offered in writing, valid for at least three years, to give that same\n"
        "recipient those materials for a charge no more than the cost of doing so\n"
        "(6c); or, where the binary is offered for copying from a designated place,\n"
        "offered for copying from the same place (6d); or after verifying that the\n"
        "recipient has already received them or been sent a copy (6e).\n"
        "The cmmdc project does not release this build. Its releases link musl.\n")
    endif()
  endif()
  cmmdc_part(name "${cmmdc_name}" version "${cmmdc_version}" source "${cmmdc_built}"
    download "https://snapshot.debian.org/package/${cmmdc_source}/${cmmdc_source_version}/"
    licence "${cmmdc_licence}" copyright "${cmmdc_copyright}" from "${cmmdc_copyright}"
    note "${cmmdc_note}" texts ${cmmdc_texts}
    uses "${cmmdc_uses}")
endforeach()

# The notices: one for each licence file, under the head lines of the parts
# that share it.
set(cmmdc_keys "")
foreach(cmmdc_n IN LISTS cmmdc_part_numbers)
  string(MD5 cmmdc_key "${cmmdc_part_${cmmdc_n}_copyright}")
  if(NOT cmmdc_key IN_LIST cmmdc_keys)
    list(APPEND cmmdc_keys ${cmmdc_key})
    set(cmmdc_copyright_${cmmdc_key} "${cmmdc_part_${cmmdc_n}_copyright}")
    set(cmmdc_from_${cmmdc_key} "${cmmdc_part_${cmmdc_n}_from}")
  endif()
  string(APPEND cmmdc_head_${cmmdc_key} "- ${cmmdc_part_${cmmdc_n}_name} ${cmmdc_part_${cmmdc_n}_version}, "
    "built from ${cmmdc_part_${cmmdc_n}_source}: ${cmmdc_part_${cmmdc_n}_uses}\n")
  string(REGEX REPLACE "^\n+" "" cmmdc_note "${cmmdc_part_${cmmdc_n}_note}")
  if(cmmdc_note)
    string(APPEND cmmdc_notice_${cmmdc_key} "\n${cmmdc_note}")
  endif()
  foreach(cmmdc_licence IN LISTS cmmdc_part_${cmmdc_n}_texts)
    if(NOT cmmdc_licence IN_LIST cmmdc_texts_${cmmdc_key})
      list(APPEND cmmdc_texts_${cmmdc_key} ${cmmdc_licence})
    endif()
  endforeach()
endforeach()

set(cmmdc_text "")
foreach(cmmdc_key IN LISTS cmmdc_keys)
  file(READ "${cmmdc_copyright_${cmmdc_key}}" cmmdc_body)
  string(APPEND cmmdc_text "\n==============================================================================\n"
    "${cmmdc_head_${cmmdc_key}}${cmmdc_notice_${cmmdc_key}}"
    "\nFrom ${cmmdc_from_${cmmdc_key}}:\n\n${cmmdc_body}")
  foreach(cmmdc_licence IN LISTS cmmdc_texts_${cmmdc_key})
    file(READ "/usr/share/common-licenses/${cmmdc_licence}" cmmdc_body)
    string(APPEND cmmdc_text "\nFrom /usr/share/common-licenses/${cmmdc_licence}:\n\n${cmmdc_body}")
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
endif()

file(WRITE "${cmmdc_out}" "${cmmdc_head}${cmmdc_text}")

# The same parts as an SPDX 2.3 document, beside it. Its time is
# SOURCE_DATE_EPOCH where that is set, as cpack sets it; its URI is made
# from all the rest of it, so that another document has another.
string(TIMESTAMP cmmdc_created "%Y-%m-%dT%H:%M:%SZ" UTC)
file(SHA256 "${cmmdc_binary}" cmmdc_sha256)
set(cmmdc_doc [=[{"spdxVersion": "SPDX-2.3", "dataLicense": "CC0-1.0", "SPDXID": "SPDXRef-DOCUMENT",
  "creationInfo": {"creators": []}, "packages": [], "relationships": []}]=])
function(cmmdc_json)
  string(JSON doc SET "${cmmdc_doc}" ${ARGN})
  set(cmmdc_doc "${doc}" PARENT_SCOPE)
endfunction()
# A JSON string of `text`.
function(cmmdc_quote out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  # As an escape: cmmdc_json passes the literal on as a list, which a ";"
  # would split.
  string(REPLACE ";" "\\u003b" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
cmmdc_quote(cmmdc_json_name "cmmdc ${CMMDC_VERSION}, the binary")
cmmdc_json(name "${cmmdc_json_name}")
cmmdc_quote(cmmdc_json_created "${cmmdc_created}")
cmmdc_json(creationInfo created "${cmmdc_json_created}")
# SPDX's form: "Tool: " and the tool's name and version, joined by "-".
cmmdc_quote(cmmdc_json_tool "Tool: cmmdc-notices-${CMMDC_VERSION}")
cmmdc_json(creationInfo creators 0 "${cmmdc_json_tool}")
if(cmmdc_missing)
  cmmdc_quote(cmmdc_json_comment "Incomplete. Missing: ${cmmdc_missing}")
  cmmdc_json(creationInfo comment "${cmmdc_json_comment}")
endif()
cmmdc_quote(cmmdc_json_version "${CMMDC_VERSION}")
cmmdc_quote(cmmdc_json_binary "${CMMDC_BINARY}")
cmmdc_json(packages 0 "{\"SPDXID\": \"SPDXRef-cmmdc\", \"name\": \"cmmdc\", \"versionInfo\": ${cmmdc_json_version},
  \"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": false,
  \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"${cmmdc_sha256}\"}],
  \"licenseConcluded\": \"MIT\", \"licenseDeclared\": \"MIT\",
  \"copyrightText\": \"Copyright (c) 2026 the cmmdc authors\", \"comment\": ${cmmdc_json_binary}}")
cmmdc_json(relationships 0
  "{\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-cmmdc\"}")
foreach(cmmdc_n IN LISTS cmmdc_part_numbers)
  foreach(cmmdc_field IN ITEMS name version source download licence)
    cmmdc_quote(cmmdc_json_${cmmdc_field} "${cmmdc_part_${cmmdc_n}_${cmmdc_field}}")
  endforeach()
  cmmdc_quote(cmmdc_json_uses "in cmmdc: ${cmmdc_part_${cmmdc_n}_uses}")
  cmmdc_json(packages ${cmmdc_n} "{\"SPDXID\": \"SPDXRef-Package-${cmmdc_n}\", \"name\": ${cmmdc_json_name},
    \"versionInfo\": ${cmmdc_json_version}, \"sourceInfo\": ${cmmdc_json_source},
    \"downloadLocation\": ${cmmdc_json_download}, \"filesAnalyzed\": false, \"licenseConcluded\": ${cmmdc_json_licence},
    \"licenseDeclared\": \"NOASSERTION\", \"copyrightText\": \"NOASSERTION\", \"comment\": ${cmmdc_json_uses}}")
  # Every part in the map is linked into the binary, none loaded at run time.
  cmmdc_json(relationships ${cmmdc_n} "{\"spdxElementId\": \"SPDXRef-cmmdc\", \"relationshipType\": \"STATIC_LINK\",
    \"relatedSpdxElement\": \"SPDXRef-Package-${cmmdc_n}\"}")
endforeach()
string(UUID cmmdc_uuid NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME "${cmmdc_doc}" TYPE SHA1)
cmmdc_json(documentNamespace "\"urn:uuid:${cmmdc_uuid}\"")
get_filename_component(cmmdc_spdx "${cmmdc_out}" DIRECTORY)
set(cmmdc_spdx "${cmmdc_spdx}/cmmdc.spdx.json")
file(WRITE "${cmmdc_spdx}" "${cmmdc_doc}\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${cmmdc_out}" "${cmmdc_spdx}")
message(STATUS "Installing: ${cmmdc_out}")
message(STATUS "Installing: ${cmmdc_spdx}")
