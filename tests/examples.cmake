# The examples of a document (README.md, or the manual page cmmdc.1 as it
# reads, its roff escapes undone). An example is a command line, then what
# the program writes, up to the shell's next prompt "$", which follows
# straight after its last byte:
#
#   $ echo 12 18 | build/cmmdc         the words, and a line end, as input
#   $ build/cmmdc </dev/null           no input at all
#   $ build/cmmdc                      at a console: the next two lines are
#   a=12                               the prompts with what was typed
#   b=18                               after them, echoed with the Enter
#
# The program is the first word that ends with "cmmdc"; the words after it,
# up to "</dev/null", are its arguments.
#
# cmmdc_examples(FILE ROFF OUT): in OUT the lines of FILE that start one,
# and for each LINE, OUT_LINE_INPUT, OUT_LINE_ARGS, OUT_LINE_OUTPUT, and
# OUT_LINE_ERROR, what is wrong with it as written, or "".

function(cmmdc_examples file roff out)
  file(READ "${file}" text)
  # Nothing that a CMake list reads: semicolons, and brackets, in which it
  # splits nothing. No example holds one.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  if(roff)
    string(REPLACE "\\-" "-" text "${text}")
    string(REPLACE "\\&" "" text "${text}")
    string(REPLACE "\\e" "\\" text "${text}")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  set(starts "")
  set(i 0)
  while(i LESS count)
    list(GET lines ${i} line)
    math(EXPR number "${i} + 1")
    math(EXPR i "${i} + 1")
    if(NOT line MATCHES "^[$] (.* )?[^ ]*cmmdc( |$)")
      continue()
    endif()
    set(input "")
    set(output "")
    set(error "")
    if(NOT line MATCHES "^[$] (echo ([^|]*) [|] )?([^ ]*cmmdc)(( [^ <][^ ]*)*)( </dev/null)?$")
      set(error "not an example of a form this test knows")
    endif()
    set(echo "${CMAKE_MATCH_1}")
    set(words "${CMAKE_MATCH_2}")
    string(STRIP "${CMAKE_MATCH_4}" args)
    string(REPLACE " " ";" args "${args}")
    set(nothing "${CMAKE_MATCH_6}")
    if(error)
    elseif(echo AND nothing)
      set(error "it gives both echo's words and nothing as input")
    elseif(echo)
      if(NOT words MATCHES "^[-+.,0-9A-Za-z ]*$")
        set(error "the words after echo are not plain")
      endif()
      set(input "${words}\n")
    elseif(NOT nothing)
      # At a console: the prompts with what was typed after them.
      set(typed "")
      foreach(prompt IN ITEMS a= b=)
        if(i LESS count)
          list(GET lines ${i} next)
        endif()
        if(i LESS count AND next MATCHES "^${prompt}(.*)$")
          string(APPEND input "${CMAKE_MATCH_1}\n")
          string(APPEND output "${prompt}")
          math(EXPR i "${i} + 1")
        elseif(error STREQUAL "")
          set(error "not an example of a form this test knows: no line '${prompt}...' after it")
        endif()
      endforeach()
    endif()
    set(separator "")
    while(error STREQUAL "")
      if(NOT i LESS count)
        set(error "no line that ends with the prompt $ after it")
        break()
      endif()
      list(GET lines ${i} next)
      math(EXPR i "${i} + 1")
      if(next MATCHES "^(.*)[$]$")
        string(APPEND output "${separator}${CMAKE_MATCH_1}")
        break()
      endif()
      string(APPEND output "${separator}${next}")
      set(separator "\n")
    endwhile()
    list(APPEND starts ${number})
    set(${out}_${number}_INPUT "${input}" PARENT_SCOPE)
    set(${out}_${number}_ARGS "${args}" PARENT_SCOPE)
    set(${out}_${number}_OUTPUT "${output}" PARENT_SCOPE)
    set(${out}_${number}_ERROR "${error}" PARENT_SCOPE)
  endwhile()
  set(${out} "${starts}" PARENT_SCOPE)
endfunction()
