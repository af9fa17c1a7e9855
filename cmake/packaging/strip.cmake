# Run by cpack once the archive's tree is installed, before it is packed:
# strips the program there, and writes cmmdc.spdx.json again for the
# stripped binary's checksum. CPack's own strip (CPACK_STRIP_FILES) ignores
# a strip that fails and ships the program as it was; this one fails
# cpack, which then leaves no archive and no checksum.
cmake_policy(VERSION 3.21)  # cpack reads this with no policies set
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME OR CPACK_CMMDC_STRIP STREQUAL "")
  return()  # the sources, or a toolchain with no strip (MSVC)
endif()
set(cmmdc_program "${CPACK_TEMPORARY_DIRECTORY}/${CPACK_CMMDC_PROGRAM}")
if(NOT EXISTS "${cmmdc_program}")
  message(FATAL_ERROR "cmmdc: expected ${cmmdc_program} to strip; it is not there")
endif()
execute_process(COMMAND ${CPACK_CMMDC_STRIP} "${cmmdc_program}"
  RESULT_VARIABLE cmmdc_status OUTPUT_VARIABLE cmmdc_output ERROR_VARIABLE cmmdc_output)
if(NOT cmmdc_status EQUAL 0)
  list(JOIN CPACK_CMMDC_STRIP " " cmmdc_strip)
  message(FATAL_ERROR "cmmdc: ${cmmdc_strip} failed (${cmmdc_status}) to strip ${cmmdc_program}: ${cmmdc_output}")
endif()
if(CPACK_CMMDC_SPDX_WRITER)
  set(CMAKE_INSTALL_PREFIX "${CPACK_TEMPORARY_DIRECTORY}")
  set(ENV{DESTDIR} "")
  include("${CPACK_CMMDC_SPDX_WRITER}")
endif()
