#!/usr/bin/env bash
# cmmdc.exe in Windows consoles under wine, each a tmux window:
#   windows_consoles.sh WINE64 CMMDC.exe STRIP TMUX
# Its own console, as opened from Explorer (Enter closes it, and until then
# it waits, a minute on too); from cmd /c (the answer alone, at once); with
# standard output in a file (the answer alone, whole before the wait); and
# with keys typed ahead (an Enter typed before the question is no answer).
# The program is the one the ZIP holds: stripped with `STRIP -p`. Wine's
# prefix is the caller's (WINEPREFIX), set up before; nothing here stops
# its server, which other tests share.
set -u
wine64=$1 exe=$2 strip=$3 tmux=$4
scratch=$(mktemp -d) || exit 1
terminal() { "$tmux" -L "cmmdc-consoles-$$" -f /dev/null "$@"; }
trap 'terminal kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
fail() {
  printf '%s\n' "$@" >&2
  exit 1
}

within_120_s() {
  local tries=0
  until "$@"; do
    [ "$tries" -lt 240 ] || return 1
    tries=$((tries + 1))
    sleep 0.5
  done
}
screen_of() { terminal capture-pane -p -t "$1" | sed '/^$/d'; }
shows_line() { screen_of "$1" | grep -qxF -- "$2"; }
raw() { stty -F "$1" -a | grep -qw -- -icanon; }
# Prints window $1's screen once it shows the line $2.
shows() {
  within_120_s shows_line "$1" "$2" ||
    fail "window $1: expected a line \"$2\"; it shows:" "$(screen_of "$1")"
  screen_of "$1"
}
# Until wine's console has taken window $1's terminal for its own input,
# keys typed may be dropped as it changes mode.
takes_keys() {
  local tty
  tty=$(terminal display-message -p -t "$1" '#{pane_tty}')
  within_120_s raw "$tty" ||
    fail "window $1: expected wine's console to take its terminal $tty; it is still" "$(stty -F "$tty" -a)"
}
ended_with() {
  within_120_s test -s "$scratch/$1.status" ||
    fail "window $1: expected its program to end with status $2; it is still running"
  [ "$(cat "$scratch/$1.status")" = "$2" ] ||
    fail "window $1: expected status $2, found $(cat "$scratch/$1.status")"
}
holds() {
  within_120_s cmp -s "$1" "$2" ||
    fail "expected $1 to hold" "$(od -An -c "$2")" "it holds:" "$(od -An -c "$1" 2>&1)"
}
# Window $1's program must still wait $2 s after the time $3, or now.
still_waits() {
  local since=${3:-$SECONDS}
  [ $((SECONDS - since)) -ge "$2" ] || sleep $((since + $2 - SECONDS))
  [ ! -s "$scratch/$1.status" ] ||
    fail "window $1: expected cmmdc.exe still waiting for Enter $2 s on; it ended with status $(cat "$scratch/$1.status")"
}
# Window $1 runs $2 where the program is alone.
open_window() {
  terminal new-session -d -s "$1" -x 100 -y 20 -c "$scratch/alone" \
    "$2; echo \$? >\"$scratch/$1.status\"" \; set-option -g remain-on-exit on
}

mkdir "$scratch/alone"
"$strip" -p -o "$scratch/alone/cmmdc.exe" "$exe" || fail "$strip -p: expected it to strip $exe"
# What every window must show: the answer from a pipe.
printf '12 18\n' | "$wine64" "$scratch/alone/cmmdc.exe" >"$scratch/answer" ||
  fail "cmmdc.exe from a pipe: expected status 0"
hold='Apăsați Enter pentru a închide fereastra.'
export LC_ALL=C.UTF-8  # tmux shows the line's letters only in a UTF-8 locale
# The console shows each number typed after its prompt.
answer=$(<"$scratch/answer")
answer=${answer//$'\r'/}
typed_screen=$(printf 'a=12\nb=18\n%s' "${answer#a=b=}")

open_window own "\"$wine64\" cmmdc.exe"
shows own a= >/dev/null
takes_keys own
terminal send-keys -t own 12 Enter
shows own b= >/dev/null
terminal send-keys -t own 18 Enter
screen=$(shows own "$hold")
own_held=$SECONDS
[ "$screen" = "$typed_screen"$'\n'"$hold" ] ||
  fail "its own console: expected the screen" "$typed_screen" "$hold" "found" "$screen"

# In ahead, all typed at once with one Enter more.
printf a= >"$scratch/a"
printf a=b= >"$scratch/ab"
open_window cmd "\"$wine64\" cmd /c cmmdc.exe"
open_window file "\"$wine64\" cmmdc.exe >\"$scratch/answer.txt\""
open_window ahead "\"$wine64\" cmmdc.exe"
for window in cmd ahead; do
  shows "$window" a= >/dev/null
  takes_keys "$window"
done
holds "$scratch/answer.txt" "$scratch/a"
takes_keys file
terminal send-keys -t ahead 12 Enter 18 Enter Enter
for window in cmd file; do
  terminal send-keys -t "$window" 12 Enter
  if [ "$window" = cmd ]; then shows cmd b= >/dev/null; else holds "$scratch/answer.txt" "$scratch/ab"; fi
  terminal send-keys -t "$window" 18 Enter
done
# The file holds the answer alone, whole before the wait.
shows file "$hold" >/dev/null
holds "$scratch/answer.txt" "$scratch/answer"
still_waits file 3
terminal send-keys -t file Enter
ended_with file 0
# An Enter typed before the question is no answer to it.
shows ahead "$hold" >/dev/null
still_waits ahead 3
terminal send-keys -t ahead Enter
ended_with ahead 0
# A console shared with cmd.exe: the answer alone, and at once.
ended_with cmd 0
screen=$(shows cmd "${typed_screen##*$'\n'}")
! grep -F "$hold" <<<"$screen" ||
  fail "from cmd /c: expected the answer alone; the screen shows" "$screen"

still_waits own 65 "$own_held"
terminal send-keys -t own Enter
ended_with own 0
echo "its own console: still waiting $((SECONDS - own_held)) s after the line; gone with status 0 after Enter"
