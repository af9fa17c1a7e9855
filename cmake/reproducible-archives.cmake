# Run by cpack on each archive it has made, before the checksum: rewrites it
# in one fixed form, so that one commit gives the same bytes on any file
# system, under any umask, time zone and locale. CPack alone writes entries
# in directory order, with the packer's owner, modes and time zone.
#
# The fixed form: entries in byte order of their names, owner and group 0,
# modes 644 or 755, every time SOURCE_DATE_EPOCH (which
# cpack-project-config.cmake sets); for .tar.gz a gzip header with no time
# or name, for .zip times in UTC and no extra fields. It needs GNU tar and
# gzip, or Info-ZIP's zip, and says so where they are missing.

set(cmmdc_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT cmmdc_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "cmmdc: SOURCE_DATE_EPOCH is not a number of seconds: '${cmmdc_epoch}'")
endif()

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
    message(FATAL_ERROR "cmmdc: rewriting an archive failed (${status}): ${error}")
  endif()
endfunction()

foreach(cmmdc_archive IN LISTS CPACK_PACKAGE_FILES)
  if(cmmdc_archive MATCHES "\\.tar\\.gz$")
    set(cmmdc_tools cmmdc_gnu_tar CMMDC_GZIP CMMDC_CHMOD)
  elseif(cmmdc_archive MATCHES "\\.zip$")
    set(cmmdc_tools CMMDC_ZIP CMMDC_TOUCH CMMDC_CHMOD)
  else()
    message(WARNING "cmmdc: ${cmmdc_archive} is left as CPack made it: not an archive this step knows")
    continue()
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
    continue()
  endif()

  set(cmmdc_work "${cmmdc_archive}.entries")
  file(REMOVE_RECURSE "${cmmdc_work}")
  file(MAKE_DIRECTORY "${cmmdc_work}")
  file(ARCHIVE_EXTRACT INPUT "${cmmdc_archive}" DESTINATION "${cmmdc_work}")
  # 755 for folders and executables, 644 for the rest, whatever the umask.
  cmmdc_run(COMMAND "${CMMDC_CHMOD}" -R u=rwX,go=rX .  WORKING_DIRECTORY "${cmmdc_work}")
  file(GLOB_RECURSE cmmdc_entries LIST_DIRECTORIES true RELATIVE "${cmmdc_work}" "${cmmdc_work}/*")
  list(SORT cmmdc_entries)  # by bytes, not by locale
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
      WORKING_DIRECTORY "${cmmdc_work}" OUTPUT_FILE "${cmmdc_archive}")
  else()
    cmmdc_run(COMMAND "${CMMDC_TOUCH}" -h -d "@${cmmdc_epoch}" ${cmmdc_entries}
      WORKING_DIRECTORY "${cmmdc_work}")
    # ZIP keeps local times: written in UTC, they are the same everywhere.
    cmmdc_run(
      COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC LC_ALL=C
        "${CMMDC_ZIP}" -X -q -9 "${cmmdc_archive}" -@
      WORKING_DIRECTORY "${cmmdc_work}" INPUT_FILE "${cmmdc_archive}.list")
  endif()
  file(REMOVE_RECURSE "${cmmdc_work}" "${cmmdc_archive}.list")
endforeach()
