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
# A wine that counts its runs, and cannot start a child.
printf '#!/bin/sh\necho run >>"%s"\necho "cannot start x.exe: Internal error (1359)"\nexit 1\n' \
  "$scratch/runs" >"$scratch/wine-1359"
chmod +x "$scratch/wine-1359"
# A case: its name, the status, the output (a pattern of grep -E -x) and
# the runs of the counting wine expected, then the wine to run with and
# the program with its arguments.
expect() {
  name=$1 status=$2 output=$3 runs=$4
  shift 4
  : >"$scratch/runs"
  out=$("$launcher" "$@" 2>/dev/null)
  got=$?
  ran=$(wc -l <"$scratch/runs")
  if [ "$got" != "$status" ] || ! printf '%s\n' "$out" | grep -qxE -- "$output" || [ "$ran" -ne "$runs" ]; then
    echo "$name: expected status $status, output '$output' and $runs run(s) of the counting wine; found $got, '$out' and $ran"
    failed=1
  fi
}

expect "a program that prints its listing" 0 "GetProcessHandleCount|each handle value asked after" 0 \
  "$wine" "$child" listing
expect "a program that fails with no output: its status, after the runs again" 2 "" 0 \
  "$wine" "$child" no-such-way
expect "a run in which wine could not start a child: run twice more" 1 "cannot start x.exe: Internal error [(]1359[)]" 3 \
  "$scratch/wine-1359" x.exe
exit "$failed"
