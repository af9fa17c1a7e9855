#!/bin/sh
# Types at a program's prompts as a person at a console would, its
# standard input and output on pipes:
#   typist.sh DIR N STEP... PROGRAM [ARGS...]
# The N words after N are the steps, taken in turn: "wait TEXT" reads as
# many bytes as TEXT has, or until the output ends; "type TEXT" writes
# TEXT; "leave" closes the reader's end of the output. Then the input
# ends, and what is left of the output is read. All that was read is on
# standard output. The program's exit status is this script's, and a
# program ended by a signal ends it by the same. DIR holds the pipes.
export LC_ALL=C  # ${#TEXT} counts bytes
dir=$1 steps=$2
shift 2
# "$1" to "$N" are the steps, the rest the program and its arguments.
program=
i=$((steps + 1))
while [ "$i" -le $# ]; do
  program="$program \"\${$i}\""
  i=$((i + 1))
done
mkfifo "$dir/in" "$dir/out" || exit 2
eval "$program" <"$dir/in" >"$dir/out" &
pid=$!
exec 3>"$dir/in" 4<"$dir/out"
reading=yes
i=1
while [ "$i" -le "$steps" ]; do
  step='' text=''
  eval "step=\${$i} text=\${$((i + 1))}"
  case $step in
  wait)
    dd bs=1 count=${#text} <&4 2>/dev/null
    i=$((i + 2))
    ;;
  type)
    printf %s "$text" >&3
    i=$((i + 2))
    ;;
  leave)
    exec 4<&-
    reading=
    i=$((i + 1))
    ;;
  *)
    echo "typist.sh: no step '$step'" >&2
    exit 2
    ;;
  esac
done
exec 3>&-
[ -z "$reading" ] || cat <&4
wait "$pid"
status=$?
if [ "$status" -gt 128 ] && signal=$(kill -l "$status" 2>/dev/null); then
  trap - "$signal"
  kill -s "$signal" $$
fi
exit "$status"
