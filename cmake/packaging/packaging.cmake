# `cpack` in the build folder: the archive that BUILDING.md's table names,
# with a .sha256 and the binary stripped; `cpack --config
# CPackSourceConfig.cmake`, the sources. project-config.cmake and
# reproducible-archives.cmake make one commit's archives the same bytes
# anywhere. The build folder's cmmdc-packages.txt names them for scripts
# and tests, a fact a line:
#
#   version 1.0.0
#   archive cmmdc-1.0.0-x86_64-linux-gnu.tar.gz   this build's
#   source cmmdc-1.0.0-Source.tar.gz
#   release PRESET ARCHIVE                         a line each, "-" for the source
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
set(CPACK_PACKAGE_VENDOR "cmmdc")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Stripped by strip.cmake, which fails cpack where the strip fails.
set(CPACK_STRIP_FILES OFF)
set(CPACK_CMMDC_STRIP "${CMAKE_STRIP}")
set(CPACK_CMMDC_PROGRAM "${CMAKE_INSTALL_BINDIR}/cmmdc${CMAKE_EXECUTABLE_SUFFIX}")
set(CPACK_CMMDC_SPDX_WRITER "${CMMDC_SPDX_WRITER}")
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The processor the compiler builds for, which CMAKE_SYSTEM_PROCESSOR is
# not unless a toolchain file says.
set(CMMDC_PROCESSOR "${CMAKE_SYSTEM_PROCESSOR}")
foreach(candidate IN ITEMS "x86_64:__x86_64__ || _M_X64" "i686:__i386__ || _M_IX86"
    "aarch64:__aarch64__ || _M_ARM64" "arm:__arm__ || _M_ARM")
  string(REPLACE ":" ";" candidate "${candidate}")
  list(GET candidate 0 name)
  list(GET candidate 1 test)
  cmmdc_compiles(CMMDC_PROCESSOR_IS_${name} "#if !(${test})\n#error\n#endif")
  if(CMMDC_PROCESSOR_IS_${name})
    set(CMMDC_PROCESSOR ${name})
    break()
  endif()
endforeach()
if(WIN32)
  if(CMMDC_PROCESSOR STREQUAL "x86_64")
    set(CPACK_SYSTEM_NAME win64)
  elseif(CMMDC_PROCESSOR STREQUAL "i686")
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME "windows-${CMMDC_PROCESSOR}")
  endif()
  if(MSVC)
    string(APPEND CPACK_SYSTEM_NAME "-msvc")
  endif()
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # A triple, as the C library and how it is linked make a binary for
  # another set of systems: x86_64-linux-musl, aarch64-linux-gnu.
  set(CPACK_SYSTEM_NAME "${CMMDC_PROCESSOR}-linux")
  if(CMMDC_LIBC)
    string(APPEND CPACK_SYSTEM_NAME "-${CMMDC_LIBC}")
  endif()
  if(NOT CMMDC_STATIC_RUNTIME)
    string(APPEND CPACK_SYSTEM_NAME "-dynamic")
  elseif(NOT CMMDC_STATIC_PIE)
    string(APPEND CPACK_SYSTEM_NAME "-static-cxx")  # the C library dynamic, the C++ runtime in it
  endif()
else()
  set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMMDC_PROCESSOR}")
endif()
cmmdc_archive_name("${CPACK_SYSTEM_NAME}" CMMDC_ARCHIVE)
set(CPACK_PACKAGE_FILE_NAME "${CMMDC_ARCHIVE_BASE}")
set(CPACK_GENERATOR "${CMMDC_ARCHIVE_GENERATOR}")
cmmdc_archive_name(Source CMMDC_SOURCE_ARCHIVE)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CMMDC_SOURCE_ARCHIVE_BASE}")
set(CPACK_SOURCE_GENERATOR "${CMMDC_SOURCE_ARCHIVE_GENERATOR}")

set(manifest "version ${PROJECT_VERSION}\narchive ${CMMDC_ARCHIVE}\nsource ${CMMDC_SOURCE_ARCHIVE}\n")
foreach(entry IN LISTS CMMDC_RELEASE)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 preset)
  list(GET entry 1 system)
  cmmdc_archive_name("${system}" archive)
  string(APPEND manifest "release ${preset} ${archive}\n")
endforeach()
string(APPEND manifest "release - ${CMMDC_SOURCE_ARCHIVE}\n")
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/cmmdc-packages.txt" CONTENT "${manifest}")
set(CPACK_CMMDC_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_CMMDC_BINARY_DIR "${PROJECT_BINARY_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/project-config.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/strip.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/reproducible-archives.cmake")
include(CPack)
