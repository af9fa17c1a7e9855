# fail(TEXT...): ends the script with the error TEXT, its arguments joined,
# each whole: ARGN would lose every ";" they hold.
function(fail)
  set(why "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE ${last})
    string(APPEND why "${ARGV${i}}")
  endforeach()
  message(FATAL_ERROR "${why}")
endfunction()
