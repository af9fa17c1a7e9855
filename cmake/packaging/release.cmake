# The release set: the archive that each of these presets makes, named by
# the system it is for, and the source package. A new release target is
# its preset, a line here and its row in the README's Download table.
# `cmake -P` of this file prints each preset and its system, a line each.
set(CMMDC_RELEASE
  x86_64-linux-musl=x86_64-linux-musl
  aarch64-linux-musl=aarch64-linux-musl
  mingw=win64)

# cmmdc_archive_name(SYSTEM VAR): in VAR the file name of the archive for
# SYSTEM (as "x86_64-linux-musl", "win64" or "Source"), in VAR_BASE that
# name without its extension, in VAR_GENERATOR the CPack generator that
# makes it: a ZIP for Windows, where every system opens one, a .tar.gz
# elsewhere.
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
