# NOTICES.txt beside the README: the runtime libraries that the toolchain
# links into cmmdc, as notices/runtimes.cmake declares them, with the
# licences that ask to travel with them, and the same list as
# cmmdc.spdx.json. Declared here, in cmmdc-notices.cmake in the build
# folder; notices/write.cmake makes both at install time, so in every
# archive. cmmdc-runtime.txt beside it names each part and the files it
# gives the link ("dpkg" for a package's), for CI's .ci/notices-complete,
# which reads the link from the linker's map: GNU ld's, written beside
# cmmdc wherever the linker takes -Map.
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
cmmdc_archive_name(Source CMMDC_SOURCE_ARCHIVE)
include(${CMAKE_CURRENT_LIST_DIR}/notices/runtimes.cmake)
set(declared "set(cmmdc_parts [==[${cmmdc_parts}]==])\nset(cmmdc_missing [==[${cmmdc_missing}]==])
set(cmmdc_fields [==[${cmmdc_fields}]==])\n")
set(runtime "")
foreach(part IN LISTS cmmdc_parts)
  foreach(field IN LISTS cmmdc_fields)
    string(APPEND declared "set(cmmdc_${part}_${field} [==[${cmmdc_${part}_${field}}]==])\n")
  endforeach()
  string(APPEND runtime "${part} ${cmmdc_${part}_MATCH}\n")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/cmmdc-notices.cmake" "${declared}")
file(WRITE "${PROJECT_BINARY_DIR}/cmmdc-runtime.txt" "${runtime}")
if(NOT MSVC AND NOT APPLE AND NOT CMMDC_ZIG)
  check_linker_flag(CXX "LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/cmmdc-map-probe.map" CMMDC_HAVE_LINKER_MAP)
  if(CMMDC_HAVE_LINKER_MAP)
    target_link_options(cmmdc PRIVATE "LINKER:-Map=$<TARGET_FILE:cmmdc>.map")
  endif()
endif()
install(CODE "
  set(CMMDC_NOTICES \"${CMMDC_DOCDIR}/NOTICES.txt\")
  set(CMMDC_BINARY \"${CMAKE_INSTALL_BINDIR}/cmmdc${CMAKE_EXECUTABLE_SUFFIX}\")
  set(CMMDC_VERSION \"${PROJECT_VERSION}\")
  set(CMMDC_SOURCE_ARCHIVE \"${CMMDC_SOURCE_ARCHIVE}\")
  include(\"${PROJECT_BINARY_DIR}/cmmdc-notices.cmake\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/notices/write.cmake\")")
