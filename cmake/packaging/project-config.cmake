# Read by cpack before each package, so that one commit's packages are the
# same bytes wherever they are made:
# - SOURCE_DATE_EPOCH, the time of every entry and of a Windows header: one
#   set wins (empty is unset, not a number fails); else the last commit's;
#   else, where git cannot tell, the time of CMakeLists.txt, which a source
#   package carries for each of its files.
# - The source package: the last commit's files as committed, or outside a
#   checkout all but .git and build folders, copied into the build folder's
#   cmmdc-source-tree and listed in CPACK_CMMDC_SOURCE_FILES.

cmake_policy(VERSION 3.21)  # cpack reads this with no policies set

# A checkout of its own: a source package unpacked inside another
# repository is none.
set(cmmdc_checkout OFF)
find_program(CMMDC_GIT git)
if(CMMDC_GIT AND EXISTS "${CPACK_CMMDC_SOURCE_DIR}/.git")
  execute_process(COMMAND "${CMMDC_GIT}" -C "${CPACK_CMMDC_SOURCE_DIR}" rev-parse HEAD
    RESULT_VARIABLE cmmdc_git_status OUTPUT_QUIET ERROR_QUIET)
  if(cmmdc_git_status EQUAL 0)
    set(cmmdc_checkout ON)
  endif()
endif()

function(cmmdc_git out)
  execute_process(COMMAND "${CMMDC_GIT}" -C "${CPACK_CMMDC_SOURCE_DIR}" -c core.quotePath=false ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "cmmdc: git ${command} failed: ${error}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

set(cmmdc_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT cmmdc_epoch STREQUAL "" AND NOT cmmdc_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "cmmdc: SOURCE_DATE_EPOCH is not a number of seconds: '${cmmdc_epoch}'")
elseif(cmmdc_epoch STREQUAL "")
  if(cmmdc_checkout)
    cmmdc_git(cmmdc_epoch log -1 --format=%ct)
    string(STRIP "${cmmdc_epoch}" cmmdc_epoch)
  endif()
  if(NOT cmmdc_epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP "${CPACK_CMMDC_SOURCE_DIR}/CMakeLists.txt" cmmdc_epoch "%s" UTC)
    if(EXISTS "${CPACK_CMMDC_SOURCE_DIR}/.git")
      message(WARNING "cmmdc: git cannot tell the time of the last commit here; "
        "the packages carry the time of CMakeLists.txt instead, and differ "
        "from those of another checkout")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${cmmdc_epoch}")
endif()

if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  set(CPACK_CMMDC_SOURCE_TREE "${CPACK_CMMDC_BINARY_DIR}/cmmdc-source-tree")
  set(cmmdc_root "${CPACK_CMMDC_SOURCE_TREE}/${CPACK_PACKAGE_FILE_NAME}")
  file(REMOVE_RECURSE "${CPACK_CMMDC_SOURCE_TREE}")
  file(MAKE_DIRECTORY "${cmmdc_root}")
  if(cmmdc_checkout)
    cmmdc_git(cmmdc_changed diff --name-only HEAD)
    if(cmmdc_changed)
      string(STRIP "${cmmdc_changed}" cmmdc_changed)
      string(REPLACE "\n" ", " cmmdc_changed "${cmmdc_changed}")
      message(WARNING "cmmdc: the source package holds the last commit, "
        "not these files as changed since: ${cmmdc_changed}")
    endif()
    # The committed bytes: no line-end conversion for the checkout.
    cmmdc_git(cmmdc_unused -c core.autocrlf=false -c core.eol=lf
      archive --format=tar "--output=${CPACK_CMMDC_SOURCE_TREE}/HEAD.tar" HEAD)
    file(ARCHIVE_EXTRACT INPUT "${CPACK_CMMDC_SOURCE_TREE}/HEAD.tar" DESTINATION "${cmmdc_root}")
    file(REMOVE "${CPACK_CMMDC_SOURCE_TREE}/HEAD.tar")
    cmmdc_git(cmmdc_files ls-tree -r --name-only HEAD)
    string(REPLACE ";" "\\;" cmmdc_files "${cmmdc_files}")
    string(REPLACE "\n" ";" cmmdc_files "${cmmdc_files}")
    list(REMOVE_ITEM cmmdc_files "")
    foreach(cmmdc_file IN LISTS cmmdc_files)
      if(cmmdc_file MATCHES "^\"")
        # git quotes a name with a line end or a control character in it.
        message(FATAL_ERROR "cmmdc: cannot pack a file named ${cmmdc_file}")
      endif()
    endforeach()
  else()
    # Everything but .git, build folders and the build tree, if it is inside.
    set(cmmdc_skip "^(\\.git|build[^/]*)(/|$)")
    file(RELATIVE_PATH cmmdc_build "${CPACK_CMMDC_SOURCE_DIR}" "${CPACK_CMMDC_BINARY_DIR}")
    # Brackets, * and ? in a path would be read as a pattern.
    string(REGEX REPLACE "([][*?])" "[\\1]" cmmdc_pattern "${CPACK_CMMDC_SOURCE_DIR}")
    file(GLOB_RECURSE cmmdc_all RELATIVE "${CPACK_CMMDC_SOURCE_DIR}" "${cmmdc_pattern}/*")
    set(cmmdc_files "")
    foreach(cmmdc_file IN LISTS cmmdc_all)
      string(FIND "${cmmdc_file}/" "${cmmdc_build}/" cmmdc_in_build)
      if(NOT cmmdc_file MATCHES "${cmmdc_skip}" AND NOT cmmdc_in_build EQUAL 0)
        list(APPEND cmmdc_files "${cmmdc_file}")
        get_filename_component(cmmdc_dir "${cmmdc_root}/${cmmdc_file}" DIRECTORY)
        file(COPY "${CPACK_CMMDC_SOURCE_DIR}/${cmmdc_file}" DESTINATION "${cmmdc_dir}")
      endif()
    endforeach()
  endif()
  set(CPACK_CMMDC_SOURCE_FILES "${cmmdc_files}")
  set(CPACK_INSTALLED_DIRECTORIES "${cmmdc_root};/")
  set(CPACK_IGNORE_FILES "")
  set(CPACK_SOURCE_IGNORE_FILES "")
endif()
