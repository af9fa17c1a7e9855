# Run by cpack on each archive it has made, before it copies it beside the
# build and writes its checksum: makes it anew from its tree (listed here:
# CPack packs nothing from a path with a "[") in one form whatever the
# file system, umask, time zone and locale (entries in byte order, owner
# and group 0, modes 644 or 755, every time SOURCE_DATE_EPOCH, gzip with no
# time or name, ZIP times in UTC without extra fields), then fails cpack
# unless it holds exactly the tree's files. Without chmod and GNU tar and
# gzip, or chmod, touch and Info-ZIP's zip, it says so and leaves CPack's.

cmake_policy(VERSION 3.21)  # cpack reads this with no policies set

# Fails cpack, which would still copy the archive and write a checksum.
function(cmmdc_fail)
  file(REMOVE ${CPACK_PACKAGE_FILES})
  message(FATAL_ERROR "cmmdc: " ${ARGN})
endfunction()

set(cmmdc_epoch "$ENV{SOURCE_DATE_EPOCH}")

find_program(CMMDC_TAR NAMES gtar tar)
find_program(CMMDC_GZIP gzip)
find_program(CMMDC_ZIP zip)
find_program(CMMDC_TOUCH touch)
find_program(CMMDC_CHMOD chmod)
set(cmmdc_gnu_tar OFF)
if(CMMDC_TAR)
  execute_process(COMMAND "${CMMDC_TAR}" --version OUTPUT_VARIABLE cmmdc_tar_version ERROR_QUIET)
  if(cmmdc_tar_version MATCHES "GNU tar")
    set(cmmdc_gnu_tar ON)
  endif()
endif()

function(cmmdc_run)
  execute_process(${ARGN} RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    cmmdc_fail("rewriting ${cmmdc_archive} failed (${status}): ${error}")
  endif()
endfunction()

set(cmmdc_name "${CPACK_PACKAGE_FILE_NAME}")
if(DEFINED CPACK_CMMDC_SOURCE_TREE)
  set(cmmdc_parent "${CPACK_CMMDC_SOURCE_TREE}")
  set(cmmdc_files "${CPACK_CMMDC_SOURCE_FILES}")
else()
  set(cmmdc_parent "${CPACK_TOPLEVEL_DIRECTORY}")
  # Brackets, * and ? in a path would be read as a pattern.
  string(REGEX REPLACE "([][*?])" "[\\1]" cmmdc_pattern "${CPACK_TEMPORARY_DIRECTORY}")
  file(GLOB_RECURSE cmmdc_files RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${cmmdc_pattern}/*")
endif()
if(NOT cmmdc_files)
  cmmdc_fail("there is nothing to pack in ${cmmdc_parent}/${cmmdc_name}")
endif()
# Every entry, folders too, in byte order.
set(cmmdc_entries "${cmmdc_name}")
set(cmmdc_expected "")
foreach(cmmdc_file IN LISTS cmmdc_files)
  list(APPEND cmmdc_expected "${cmmdc_name}/${cmmdc_file}")
  set(cmmdc_path "${cmmdc_file}")
  while(NOT cmmdc_path STREQUAL "")
    list(APPEND cmmdc_entries "${cmmdc_name}/${cmmdc_path}")
    get_filename_component(cmmdc_path "${cmmdc_path}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES cmmdc_entries)
list(SORT cmmdc_entries)  # by bytes, not by locale
list(SORT cmmdc_expected)

foreach(cmmdc_archive IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(cmmdc_file_name "${cmmdc_archive}" NAME)
  # What an earlier run left beside the build must not outlive a failure.
  string(TOLOWER "${CPACK_PACKAGE_CHECKSUM}" cmmdc_checksum)
  file(REMOVE "${CPACK_PACKAGE_DIRECTORY}/${cmmdc_file_name}"
    "${CPACK_PACKAGE_DIRECTORY}/${cmmdc_file_name}.${cmmdc_checksum}")

  if(cmmdc_archive MATCHES "\\.tar\\.gz$")
    set(cmmdc_tools cmmdc_gnu_tar CMMDC_GZIP CMMDC_CHMOD)
  elseif(cmmdc_archive MATCHES "\\.zip$")
    set(cmmdc_tools CMMDC_ZIP CMMDC_TOUCH CMMDC_CHMOD)
  else()
    cmmdc_fail("${cmmdc_archive}: not an archive this step knows")
  endif()
  set(cmmdc_missing "")
  foreach(cmmdc_tool IN LISTS cmmdc_tools)
    if(NOT ${cmmdc_tool})
      list(APPEND cmmdc_missing ${cmmdc_tool})
    endif()
  endforeach()

  if(cmmdc_missing)
    string(REGEX REPLACE "(CMMDC|cmmdc)_(gnu_)?" "" cmmdc_missing "${cmmdc_missing}")
    string(TOLOWER "${cmmdc_missing}" cmmdc_missing)
    message(WARNING "cmmdc: ${cmmdc_archive} is left as CPack made it, which differs from "
      "build to build: no ${cmmdc_missing} found (GNU tar, gzip, Info-ZIP zip, chmod, touch)")
  else()
    cmmdc_run(COMMAND "${CMMDC_CHMOD}" -R u=rwX,go=rX "${cmmdc_name}" WORKING_DIRECTORY "${cmmdc_parent}")
    list(JOIN cmmdc_entries "\n" cmmdc_list)
    file(WRITE "${cmmdc_archive}.list" "${cmmdc_list}\n")
    file(REMOVE "${cmmdc_archive}")
    if(cmmdc_archive MATCHES "\\.tar\\.gz$")
      cmmdc_run(
        COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C
          "${CMMDC_TAR}" --create --file=- --format=gnu --no-recursion
          --owner=0 --group=0 --numeric-owner "--mtime=@${cmmdc_epoch}"
          "--files-from=${cmmdc_archive}.list"
        COMMAND "${CMMDC_GZIP}" -9 -n
        WORKING_DIRECTORY "${cmmdc_parent}" OUTPUT_FILE "${cmmdc_archive}")
    else()
      # ZIP keeps local times: in UTC, the same everywhere.
      string(TIMESTAMP cmmdc_touch_time "%Y%m%d%H%M.%S" UTC)  # SOURCE_DATE_EPOCH
      cmmdc_run(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC
        "${CMMDC_TOUCH}" -t "${cmmdc_touch_time}" ${cmmdc_entries}
        WORKING_DIRECTORY "${cmmdc_parent}")
      cmmdc_run(
        COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC LC_ALL=C
          "${CMMDC_ZIP}" -X -q -9 "${cmmdc_archive}" -@
        WORKING_DIRECTORY "${cmmdc_parent}" INPUT_FILE "${cmmdc_archive}.list")
    endif()
    file(REMOVE "${cmmdc_archive}.list")
  endif()

  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${cmmdc_archive}"
    RESULT_VARIABLE cmmdc_status OUTPUT_VARIABLE cmmdc_listing ERROR_VARIABLE cmmdc_error)
  if(NOT cmmdc_status EQUAL 0)
    cmmdc_fail("${cmmdc_archive} cannot be read back: ${cmmdc_error}")
  endif()
  string(REPLACE ";" "\\;" cmmdc_listing "${cmmdc_listing}")
  string(REPLACE "\n" ";" cmmdc_listing "${cmmdc_listing}")
  list(FILTER cmmdc_listing EXCLUDE REGEX "(^|/)$")  # the folders
  list(SORT cmmdc_listing)
  if(NOT cmmdc_listing STREQUAL cmmdc_expected)
    set(cmmdc_lost "${cmmdc_expected}")
    list(REMOVE_ITEM cmmdc_lost ${cmmdc_listing})
    set(cmmdc_extra "${cmmdc_listing}")
    list(REMOVE_ITEM cmmdc_extra ${cmmdc_expected})
    list(LENGTH cmmdc_listing cmmdc_count)
    list(LENGTH cmmdc_expected cmmdc_wanted)
    cmmdc_fail("${cmmdc_archive} holds ${cmmdc_count} files, not the ${cmmdc_wanted} "
      "of ${cmmdc_parent}/${cmmdc_name}; missing: ${cmmdc_lost}; not expected: ${cmmdc_extra}")
  endif()
endforeach()
