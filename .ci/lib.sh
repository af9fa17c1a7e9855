# Sourced by the CI scripts, from the top of the tree: what they share.
export CMMDC_CI_DIR
CMMDC_CI_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The npm package of the pinned Zig, and its version (.ci/node/package.json).
zig_package=$(sed -n 's/^ *"\([^"]*zig[^"]*\)": "[^"]*",*$/\1/p' "$CMMDC_CI_DIR/node/package.json")
zig_version=$(sed -n 's/^ *"[^"]*zig[^"]*": "\([^"]*\)",*$/\1/p' "$CMMDC_CI_DIR/node/package.json")

# A line of cmake/packaging/notices/stl.txt that no copyright file has.
stl_note="The Standard Template Library in libstdc++'s headers, whose templates are"

# Says why, a line an argument, and ends the script, or the subshell.
fail() {
  printf '%s\n' "$@" >&2
  exit 1
}
export -f fail

# The facts KEY ($2) of build folder $1's cmmdc-packages.txt, one a line.
manifest() {
  sed -n "s/^$2 //p" "$1/cmmdc-packages.txt"
}
export -f manifest

under_jobserver() {
  [[ " ${MAKEFLAGS:-}" == *" --jobserver-auth="* || " ${MAKEFLAGS:-}" == *" --jobserver-fds="* ]]
}
export -f under_jobserver

# How many jobs builds and ctest run. Under .ci/run's make, every build
# takes its jobs from its jobserver, a job a core for all the legs, and
# Ninja, which takes no part in it, one (ninja_jobs). Otherwise each takes
# the cores, unless the caller has said.
parallel_levels() {
  export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
  if under_jobserver; then
    unset CMAKE_BUILD_PARALLEL_LEVEL
    ninja_jobs=1
  else
    export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    ninja_jobs=$CMAKE_BUILD_PARALLEL_LEVEL
  fi
}

# Runs the commands given, each a line of bash, at once under make
# (.ci/at-once.mk), in the jobs of a make above, or a job a core. What they
# use must be exported. Fails if any fails, or did not run.
at_once() {
  local dir i=0 command jobs=() status=0
  dir=$(mktemp -d)
  for command in "$@"; do
    i=$((i + 1))
    printf 'cd %q\n%s\n' "$PWD" "$command" >"$dir/$i.sh"
  done
  under_jobserver || jobs=(-j "$(nproc)")
  # From the scripts' folder, whose path make would split at a blank.
  env -u CMAKE_BUILD_PARALLEL_LEVEL make -s -k --no-print-directory -C "$dir" -f "$CMMDC_CI_DIR/at-once.mk" \
    "${jobs[@]}" || status=$?
  for command in $(seq "$i"); do
    if [ "$status" -eq 0 ] && ! [ -f "$dir/$command.done" ]; then
      echo "at_once: expected each command to run; this did not: $(tail -n +2 "$dir/$command.sh")" >&2
      status=1
    fi
  done
  rm -rf "$dir"
  return "$status"
}

# A folder $1 with a zig that answers 0.0.0 to everything.
other_zig() {
  mkdir "$1"
  printf '#!/bin/sh\necho 0.0.0\n' >"$1/zig"
  chmod +x "$1/zig"
}

install_packages() {
  [ $# -gt 0 ] || return 0
  echo "Installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "$@"
}

# Fetches the tools that .ci/node pins into the new folder $1, its log $1.log.
fetch_node_tools() {
  mkdir "$1"
  cp .ci/node/package.json .ci/node/package-lock.json "$1/"
  (cd "$1" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) >"$1.log" 2>&1
}
# Zig's cache beside the tools fetched into $1, for every build with them.
use_zig_cache_of() {
  export ZIG_GLOBAL_CACHE_DIR="$1/zig-cache" ZIG_LOCAL_CACHE_DIR="$1/zig-cache"
}
use_node_zig() {
  export PATH="$1/node_modules/$zig_package:$PATH"
  use_zig_cache_of "$1"
}

# Adds to the array `missing` what the Windows leg needs of Debian's.
windows_packages() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
  command -v wineserver >/dev/null || missing+=(wine)
  [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
  [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
  command -v tmux >/dev/null || missing+=(tmux)  # a terminal for wine's console
  command -v zip >/dev/null || missing+=(zip)
}
