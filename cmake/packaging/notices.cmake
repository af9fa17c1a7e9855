# NOTICES.txt beside the README: what of the toolchain's runtime is linked
# into cmmdc, with the licences that ask to travel with it, and the same
# list as cmmdc.spdx.json. notices/write.cmake makes both at install time,
# so in every archive, from the linker's map of cmmdc and the toolchain's
# own licence files.
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
cmmdc_archive_name(Source CMMDC_SOURCE_ARCHIVE)
set(CMMDC_LINKER_MAP "")
if(NOT MSVC AND NOT APPLE)
  check_linker_flag(CXX "LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/cmmdc-map-probe.map" CMMDC_HAVE_LINKER_MAP)
  if(CMMDC_HAVE_LINKER_MAP)
    target_link_options(cmmdc PRIVATE "LINKER:-Map=$<TARGET_FILE:cmmdc>.map")
    set(CMMDC_LINKER_MAP "$<TARGET_FILE:cmmdc>.map")
  endif()
endif()
install(CODE "
  set(CMMDC_NOTICES \"${CMMDC_DOCDIR}/NOTICES.txt\")
  set(CMMDC_BINARY \"${CMAKE_INSTALL_BINDIR}/cmmdc${CMAKE_EXECUTABLE_SUFFIX}\")
  set(CMMDC_ZIG \"${CMMDC_ZIG}\")
  set(CMMDC_LINKER_MAP \"${CMMDC_LINKER_MAP}\")
  set(CMMDC_BUILD_DIR \"${PROJECT_BINARY_DIR}\")
  set(CMMDC_MSVC_RUNTIME \"${CMMDC_MSVC_RUNTIME}\")
  set(CMMDC_COMPILER \"${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}\")
  set(CMMDC_VERSION \"${PROJECT_VERSION}\")
  set(CMMDC_SOURCE_ARCHIVE \"${CMMDC_SOURCE_ARCHIVE}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/notices/write.cmake\")")
