# shellcheck shell=bash
# Sourced by the CI scripts, from the top of the tree: what they share.
ci_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The npm package of the pinned Zig (.ci/node/package.json).
zig_package=$(sed -n 's/^ *"\([^"]*zig[^"]*\)": "[^"]*",*$/\1/p' "$ci_dir/node/package.json")

under_jobserver() {
  [[ " ${MAKEFLAGS:-}" == *" --jobserver-auth="* || " ${MAKEFLAGS:-}" == *" --jobserver-fds="* ]]
}
# Under .ci/run's make, every build takes its jobs from its jobserver, and
# Ninja, which takes no part in it, one; else the cores, or the caller's.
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

# Runs the commands given, each "NAME COMMAND", at once, into $logs/NAME.log
# each, then shows the logs; fails unless each passed. They share the cores.
side_by_side() {
  local logs=$1 entry name names=() pids=() status=0 i
  shift
  under_jobserver || export CMAKE_BUILD_PARALLEL_LEVEL=$(((${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} + $# - 1) / $#))
  mkdir -p "$logs" || return 1
  for entry; do
    names+=("${entry%% *}")
    bash -c "${entry#* }" >"$logs/${entry%% *}.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[i]}" || { status=1; echo "-- ${names[i]}: FAILED" >>"$logs/${names[i]}.log"; }
  done
  for name in "${names[@]}"; do
    cat "$logs/$name.log"
  done
  return "$status"
}

install_packages() {
  [ $# -gt 0 ] || return 0
  echo "Installing: $*"
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}
# Adds to the array `missing` what the release list's builds need of
# Debian's: binutils, llvm-strip, valgrind or qemu-user; MinGW-w64, wine, tmux.
release_packages() {
  local system processor
  for command in cmake make git npm zip xz; do
    command -v $command >/dev/null || missing+=("${command/xz/xz-utils}")
  done
  while read -r _ system; do
    case $system in
    win*)
      command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
      command -v wineserver >/dev/null || missing+=(wine)
      [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
      command -v tmux >/dev/null || missing+=(tmux)
      ;;
    *-linux-*)
      processor=${system%%-*}
      command -v llvm-strip >/dev/null || missing+=(llvm)  # where GNU strip cannot
      if [ "$processor" = "$(uname -m)" ]; then
        command -v strip >/dev/null || missing+=(binutils)
        command -v valgrind >/dev/null || missing+=(valgrind)
      else
        command -v "$processor-linux-gnu-strip" >/dev/null || missing+=("binutils-$processor-linux-gnu")
        command -v "qemu-$processor-static" >/dev/null || missing+=(qemu-user-static)
      fi
      ;;
    esac
  done < <(cmake -P cmake/packaging/release.cmake 2>&1)
}

# Fetches the tools that .ci/node pins into the new folder $1, its log $1.log.
fetch_node_tools() {
  mkdir "$1" && cp "$ci_dir/node/package.json" "$ci_dir/node/package-lock.json" "$1/" &&
    (cd "$1" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) >"$1.log" 2>&1
}
# Zig's cache beside the tools fetched into $1.
use_zig_cache_of() {
  export ZIG_GLOBAL_CACHE_DIR="$1/zig-cache" ZIG_LOCAL_CACHE_DIR="$1/zig-cache"
}

# A wine prefix of its own in $1 for the tests, made away from any pipe: a
# wineserver that a test started holds its stderr open for seconds after
# it ends, which stalls every test. Its crash debugger off, or a crash
# could pass for success. `wineserver -k` stops it.
wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir "$WINEPREFIX" && wineserver -p </dev/null >/dev/null && wineboot -i </dev/null >/dev/null 2>&1 &&
    /usr/lib/wine/wine64 reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /t REG_SZ /d false /f </dev/null >/dev/null 2>&1
}
