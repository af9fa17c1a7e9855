# cmmdc as its users meet it: each row a case, the bytes on its standard
# input, where its standard output goes, the exact bytes that arrive there
# and the exit status. tests/CMakeLists.txt makes a test of each row, and
# case.cmake runs it. In every row "\n" is the platform's line end: on
# Windows, whose standard output is in text mode, it arrives as "\r\n".

# dialogue(NAME INPUT OUTPUT [MEMCHECK])
#   Standard output to a pipe: exactly OUTPUT, prompts included, and status
#   0. MEMCHECK: a read stores nothing in this row, and memcheck, which
#   sees a number left undefined where stack garbage happens to print as 0,
#   runs it too.

#        name                        input                       output
# The basic answer, in both orders.
dialogue(basic                       "12\n18\n"                  "a=b=cmmdc=6\ncmmmc=36")
dialogue(basic_swapped               "18\n12\n"                  "a=b=cmmdc=6\ncmmmc=36")
dialogue(ones                        "1\n1\n"                    "a=b=cmmdc=1\ncmmmc=1")
dialogue(one_line                    "21 6"                      "a=b=cmmdc=3\ncmmmc=42")

# Two zeros: the message runs straight into the divisor, no line end.
dialogue(two_zeros                   "0\n0\n"                    "a=b=Nu se poate calcula cmmmccmmdc=0")

# A zero on either side: the other number, sign and all, is the divisor.
dialogue(zero_second                 "7 0"                       "a=b=cmmdc=7\ncmmmc=0")
dialogue(zero_first                  "0 5"                       "a=b=cmmdc=5\ncmmmc=0")
dialogue(zero_first_negative_second  "0 -5"                      "a=b=cmmdc=-5\ncmmmc=0")
dialogue(negative_first_zero_second  "-7 0"                      "a=b=cmmdc=-7\ncmmmc=0")

# The divisor keeps the sign the remainder loop leaves it.
dialogue(negative_first              "-4 6"                      "a=b=cmmdc=2\ncmmmc=-12")
dialogue(negative_second             "4 -6"                      "a=b=cmmdc=-2\ncmmmc=12")
dialogue(both_negative               "-12 -18"                   "a=b=cmmdc=-6\ncmmmc=-36")

# Multiples past 32 bits are printed exactly, not wrapped.
dialogue(multiple_past_32_bits       "65536 65537"               "a=b=cmmdc=1\ncmmmc=4295032832")
dialogue(multiple_just_past_32_bits  "46341 46342"               "a=b=cmmdc=1\ncmmmc=2147534622")
dialogue(longest_loop                "1836311903 1134903170"     "a=b=cmmdc=1\ncmmmc=2084036199823432510")
dialogue(lowest_twice                "-2147483648 -2147483648"   "a=b=cmmdc=-2147483648\ncmmmc=-2147483648")
dialogue(lowest_and_zero             "-2147483648 0"             "a=b=cmmdc=-2147483648\ncmmmc=0")

# A remainder by -1 of the lowest number traps if actually divided.
dialogue(lowest_by_minus_one         "-2147483648 -1"            "a=b=cmmdc=-1\ncmmmc=-2147483648")
dialogue(minus_one_by_lowest         "-1 -2147483648"            "a=b=cmmdc=-1\ncmmmc=-2147483648")
dialogue(highest_and_lowest          "2147483647 -2147483648"    "a=b=cmmdc=-1\ncmmmc=4611686016279904256")

# Out of range: the nearest limit is stored and the next read stores nothing.
dialogue(first_past_highest          "2147483648 5"              "a=b=cmmdc=2147483647\ncmmmc=0"          MEMCHECK)
dialogue(first_past_lowest           "-99999999999999999999 5"   "a=b=cmmdc=-2147483648\ncmmmc=0"         MEMCHECK)
dialogue(second_past_highest         "6 4294967296"              "a=b=cmmdc=1\ncmmmc=12884901882")
dialogue(second_past_lowest          "6 -4294967296"             "a=b=cmmdc=-2\ncmmmc=6442450944")

# Not a number: 0 is stored, and nothing after it is read.
dialogue(letters_second              "5 letters"                 "a=b=cmmdc=5\ncmmmc=0")
dialogue(letters_first               "letters 5"                 "a=b=Nu se poate calcula cmmmccmmdc=0"   MEMCHECK)
dialogue(decimal_point               "3.5 2"                     "a=b=cmmdc=3\ncmmmc=0")
dialogue(lone_plus_second            "12 +"                      "a=b=cmmdc=12\ncmmmc=0")

# Input that ends early: a missing number counts as 0.
dialogue(empty                       ""                          "a=b=Nu se poate calcula cmmmccmmdc=0"   MEMCHECK)
dialogue(only_blanks                 " \n\t"                     "a=b=Nu se poate calcula cmmmccmmdc=0"   MEMCHECK)
dialogue(one_number                  "12"                        "a=b=cmmdc=12\ncmmmc=0"                  MEMCHECK)
dialogue(one_number_and_line_end     "12\n"                      "a=b=cmmdc=12\ncmmmc=0"                  MEMCHECK)

# Layout of the input does not matter.
dialogue(same_line                   "12 18"                     "a=b=cmmdc=6\ncmmmc=36")
dialogue(crlf_line_ends              "12\r\n18\r\n"              "a=b=cmmdc=6\ncmmmc=36")
dialogue(tabs_and_blank_lines        "\t 12 \n\n  18"            "a=b=cmmdc=6\ncmmmc=36")
dialogue(plus_signs                  "+12 +18"                   "a=b=cmmdc=6\ncmmmc=36")
dialogue(minus_zero_and_leading_zero "-0 012"                    "a=b=cmmdc=12\ncmmmc=0")

# Whatever follows the second number is never read.
dialogue(third_number                "12 18 30\n"                "a=b=cmmdc=6\ncmmmc=36")
dialogue(junk_after_second           "12 18junk"                 "a=b=cmmdc=6\ncmmmc=36")
dialogue(second_dialogue_after       "12\n18\n0\n0\n"            "a=b=cmmdc=6\ncmmmc=36")

# output(NAME INPUT TO HOLDS STATUS)
#   Standard output where a shell would send it, TO: "closed" (not open),
#   "full-device" (/dev/full: every write fails for lack of space),
#   "full-file" (a new file that is full once it holds HOLDS, so that the
#   write after fails as on a full disk) or "reader-gone" (a pipe whose
#   reader has left before the start). HOLDS is what arrives there. Output
#   that cannot be written must not pass for an answer written, whatever
#   the input; nothing is said about it. STATUS SIGPIPE: the signal ends
#   it, as it does any program; Windows has none, and the write fails: 1.

#      name                        input       to            holds                             status
output(closed                      "12 18"     closed        ""                                1)
output(closed_two_zeros            "0 0"       closed        ""                                1)
output(closed_no_input             ""          closed        ""                                1)
output(full_device                 "12 18"     full-device   ""                                1)
output(full_device_two_zeros       "0 0"       full-device   ""                                1)
output(full_device_no_input        ""          full-device   ""                                1)
output(reader_gone                 "12 18"     reader-gone   ""                                SIGPIPE)
# Only the end fails, after writes that went through: an exit status taken
# without flushing the last line first would say 0.
output(file_full_before_line_end   "12\n18\n"  full-file     "a=b=cmmdc=6"                     1)
output(file_full_before_multiple   "12\n18\n"  full-file     "a=b=cmmdc=6\n"                   1)
output(file_full_in_message        "0\n0\n"    full-file     "a=b=Nu se poate "                1)
output(file_full_no_input          ""          full-file     "a=b=Nu se poate calcula cmmm"    1)

# typed(NAME OUTPUT STATUS STEP...)
#   Standard input and output on pipes to a typist, who takes each STEP in
#   turn: "wait TEXT", until TEXT has arrived (a program that waits for
#   input before its prompt is out waits for ever, and fails by the
#   test's timeout); "type TEXT"; "leave", the reader closes the pipe. Then
#   standard input ends. OUTPUT is all that arrived.

#     name                            output                    status   steps
# Each prompt is on the pipe before the program waits for its number.
typed(each_prompt_before_the_wait     "a=b=cmmdc=6\ncmmmc=36"   0        wait "a=" type "12\n" wait "b=" type "18\n")
# The reader leaves while the program waits for the second number, so
# only the answer's write can fail, and only the final flush sends it.
typed(reader_leaves_before_the_answer "a=b="                    SIGPIPE  type "0\n" wait "a=b=" leave type "0\n")

# sweep(VALUES...)
#   Each value as the first number against each as the second, from a pipe:
#   the divisor and the multiple as a reference computed apart from the
#   program finds them, status 0. The values: zero, units, small and
#   squared-overflow neighbours, powers of two, the consecutive Fibonacci
#   numbers that make the remainder loop longest, and the ends of the
#   32-bit range.
sweep(0 1 -1 2 -2 6 -6 46340 46341 -46341 65536 65537 -65536
  1073741824 -1073741824 1134903170 1836311903 -1134903170 -1836311903
  2147483646 2147483647 -2147483647 -2147483648)
