# The release set: the archive of each of these presets, named by its
# system, and the source package. A new target is its preset, a line here
# and its README Download row. `cmake -P` of this file prints them.
set(CMMDC_RELEASE
  x86_64-linux-musl=x86_64-linux-musl
  aarch64-linux-musl=aarch64-linux-musl
  mingw=win64)

# cmmdc_archive_name(SYSTEM VAR): in VAR the archive's name for SYSTEM
# ("x86_64-linux-musl", "win64", "Source"), in VAR_BASE without its
# extension, in VAR_GENERATOR CPack's generator: ZIP for Windows, which
# every system opens, TGZ elsewhere.
function(cmmdc_archive_name system var)
  set(base "cmmdc-${PROJECT_VERSION}-${system}")
  set(generator TGZ)
  set(extension .tar.gz)
  if(system MATCHES "^win")
    set(generator ZIP)
    set(extension .zip)
  endif()
  set(${var} "${base}${extension}" PARENT_SCOPE)
  set(${var}_BASE "${base}" PARENT_SCOPE)
  set(${var}_GENERATOR "${generator}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(entry IN LISTS CMMDC_RELEASE)
    string(REPLACE "=" " " entry "${entry}")
    message("${entry}")
  endforeach()
endif()
