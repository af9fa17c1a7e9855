# Read by cpack before each package. Two things make the packages of one
# commit the same bytes wherever they are made:
#
# - SOURCE_DATE_EPOCH: the time every entry of every archive carries, and
#   which strip writes into a Windows executable. One set in the environment
#   wins. Otherwise it is the time of the last commit, or, where git cannot
#   tell (no git, no .git as in an unpacked source package, or a checkout it
#   refuses), the time of CMakeLists.txt, which a source package carries as
#   the time of each of its files.
# - The source package holds exactly the files git tracks, or outside a
#   checkout everything but .git, build folders and the build tree.
#
# reproducible-archives.cmake then rewrites each archive in a fixed form.

set(cmmdc_git_toplevel "")
find_program(CMMDC_GIT git)
if(CMMDC_GIT)
  execute_process(COMMAND "${CMMDC_GIT}" -C "${CPACK_CMMDC_SOURCE_DIR}" rev-parse --show-toplevel
    RESULT_VARIABLE cmmdc_git_status OUTPUT_VARIABLE cmmdc_git_toplevel
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A source package unpacked inside some other repository is not a checkout.
  file(REAL_PATH "${CPACK_CMMDC_SOURCE_DIR}" cmmdc_source)
  if(NOT cmmdc_git_status EQUAL 0 OR cmmdc_git_toplevel STREQUAL "")
    set(cmmdc_git_toplevel "")
  else()
    file(REAL_PATH "${cmmdc_git_toplevel}" cmmdc_git_toplevel)
    if(NOT cmmdc_git_toplevel STREQUAL cmmdc_source)
      set(cmmdc_git_toplevel "")
    endif()
  endif()
endif()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(cmmdc_epoch "")
  if(cmmdc_git_toplevel)
    execute_process(COMMAND "${CMMDC_GIT}" -C "${CPACK_CMMDC_SOURCE_DIR}" log -1 --format=%ct
      RESULT_VARIABLE cmmdc_git_status OUTPUT_VARIABLE cmmdc_epoch
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT cmmdc_git_status EQUAL 0)
      set(cmmdc_epoch "")
    endif()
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

if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME AND cmmdc_git_toplevel)
  execute_process(COMMAND "${CMMDC_GIT}" -C "${CPACK_CMMDC_SOURCE_DIR}" -c core.quotePath=false ls-files
    RESULT_VARIABLE cmmdc_git_status OUTPUT_VARIABLE cmmdc_tracked ERROR_VARIABLE cmmdc_git_error)
  if(NOT cmmdc_git_status EQUAL 0)
    message(FATAL_ERROR "cmmdc: git ls-files failed: ${cmmdc_git_error}")
  endif()
  # The tracked files, copied into a folder of their own that CPack packs whole.
  set(cmmdc_tree "${CPACK_CMMDC_BINARY_DIR}/cmmdc-source-tree")
  file(REMOVE_RECURSE "${cmmdc_tree}")
  string(REPLACE ";" "\\;" cmmdc_tracked "${cmmdc_tracked}")
  string(REPLACE "\n" ";" cmmdc_tracked "${cmmdc_tracked}")
  foreach(cmmdc_file IN LISTS cmmdc_tracked)
    if(cmmdc_file STREQUAL "")
      continue()
    endif()
    if(cmmdc_file MATCHES "^\"")
      # git quotes a name with a line end or a control character in it.
      message(FATAL_ERROR "cmmdc: cannot pack a file named ${cmmdc_file}")
    endif()
    if(NOT EXISTS "${CPACK_CMMDC_SOURCE_DIR}/${cmmdc_file}")
      message(FATAL_ERROR "cmmdc: ${cmmdc_file} is tracked but missing from the checkout")
    endif()
    get_filename_component(cmmdc_dir "${cmmdc_tree}/${cmmdc_file}" DIRECTORY)
    file(COPY "${CPACK_CMMDC_SOURCE_DIR}/${cmmdc_file}" DESTINATION "${cmmdc_dir}")
  endforeach()
  set(CPACK_INSTALLED_DIRECTORIES "${cmmdc_tree};/")
  set(CPACK_IGNORE_FILES "")
endif()
