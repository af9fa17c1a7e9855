#!/bin/sh
# The wine launcher's cases:  wine_launcher_test.sh LAUNCHER WINE64 CHILD.exe
# It passes on a program's output and status, and runs again, twice at
# most, a run that wine ended (no output) or in which it could not start a
# child (1359), noting each retry. Each failing case says what it expected
# and found.
launcher=$1 wine=$2 child=$3
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
export CMMDC_WINE_RETRIES="$scratch/retries"
failed=0
# A wine that cannot start a child.
printf '#!/bin/sh\necho "cannot start x.exe: Internal error (1359)"\nexit 1\n' >"$scratch/wine-1359"
chmod +x "$scratch/wine-1359"
# A case: its name, the status, the output (a pattern of grep -E -x) and
# the retries noted that are expected ("-" where wine may need some), then
# the wine to run with and the program with its arguments.
expect() {
  name=$1 status=$2 output=$3 retries=$4
  shift 4
  : >"$CMMDC_WINE_RETRIES"
  out=$("$launcher" "$@" 2>/dev/null)
  got=$?
  noted=$(wc -l <"$CMMDC_WINE_RETRIES")
  if [ "$got" != "$status" ] || ! printf '%s\n' "$out" | grep -qxE -- "$output" ||
     { [ "$retries" != - ] && [ "$noted" -ne "$retries" ]; }; then
    echo "$name: expected status $status, output '$output' and $retries retries noted; found $got, '$out' and $noted"
    failed=1
  fi
}

expect "a program that prints its listing" 0 "GetProcessHandleCount|each handle value asked after" - \
  "$wine" "$child" listing
expect "a program that fails with no output: its status, after two runs more" 2 "" 2 \
  "$wine" "$child" no-such-way
expect "a run in which wine could not start a child: two runs more" 1 "cannot start x.exe: Internal error [(]1359[)]" 2 \
  "$scratch/wine-1359" x.exe
exit "$failed"
