#!/bin/sh
# The wine launcher's cases:  wine_launcher_test.sh LAUNCHER WINE64 CHILD.exe
# It passes on a program's output and status, and runs again, twice at
# most, a run that wine ended (no output) or in which it could not start a
# child (1359). Each failing case says what it expected and found.
launcher=$1 wine=$2 child=$3
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
export CMMDC_WINE_RETRIES=
failed=0
# A case: the wine to run with, the program's arguments, the status and
# output expected (a pattern of grep -x), and how many runs.
case_of() {
  : >"$scratch/runs"
  out=$("$launcher" "$@" 2>/dev/null)
  status=$?
}
check() {
  if [ "$status" != "$1" ] || ! printf '%s\n' "$out" | grep -qxE -- "$2" || [ "$(wc -l <"$scratch/runs")" -ne "$3" ]; then
    echo "$case: expected status $1, output '$2' and $3 run(s) counted; found $status, '$out' and $(wc -l <"$scratch/runs")"
    failed=1
  fi
}
# A wine that counts its runs, and cannot start a child.
printf '#!/bin/sh\necho run >>"%s"\necho "cannot start x.exe: Internal error (1359)"\nexit 1\n' \
  "$scratch/runs" >"$scratch/wine-1359"
chmod +x "$scratch/wine-1359"

case="a program that prints its listing"
case_of "$wine" "$child" listing
check 0 "GetProcessHandleCount|each handle value asked after" 0
case="a program that fails with no output: its status, after the runs again"
case_of "$wine" "$child" no-such-way
check 2 "" 0
case="a run in which wine could not start a child, run twice more"
case_of "$scratch/wine-1359" x.exe
check 1 "cannot start x.exe: Internal error [(]1359[)]" 3
exit "$failed"
