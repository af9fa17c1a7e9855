# shellcheck shell=bash
# Sourced by the CI scripts, from the top of the tree: what they share.
ci_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# What CI gives each leg: a leg of .ci/run is a preset of CMakePresets.json
# or one of its own. What the leg needs that a clean Debian 12 machine may
# lack (COMMAND:PACKAGE, installed where the command is not found, or a
# PACKAGE that dpkg must have), the tools of .ci/node it fetches, and the
# kinds of test that must run there (CMMDC_TESTS_MUST_RUN), since CI gives
# them what they need. Every leg needs what "*" does; the release leg also
# what each preset of the release set does.
ci_table='
*                  | cmake:cmake make:make g++:g++ git:git readelf:binutils |            |
default            | valgrind:valgrind                                      |            | memcheck;output-failures;typed;static-pie;packed-relocations
multi-config       | valgrind:valgrind ninja:ninja-build                    |            | memcheck;output-failures;typed;static-pie;packed-relocations
sanitize           | clang++:clang libclang-rt-14-dev                       |            | output-failures;typed
mingw              | x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wineserver:wine wine64 tmux:tmux zip:zip | | output-failures;typed;consoles
aarch64            | g++-aarch64-linux-gnu qemu-aarch64-static:qemu-user-static |        | output-failures;typed;static-pie
i686               | clang++:clang libc6-dev-i386-cross libstdc++-12-dev-i386-cross libgcc-12-dev-i386-cross | | output-failures;typed;static-pie
x86_64-linux-musl  | valgrind:valgrind npm:npm                              | zig        | memcheck;output-failures;typed;static-pie
aarch64-linux-musl | aarch64-linux-gnu-strip:binutils-aarch64-linux-gnu qemu-aarch64-static:qemu-user-static npm:npm | zig | output-failures;typed;static-pie
macos-x86_64       | llvm-strip:llvm npm:npm                                | zig        |
macos-arm64        | llvm-strip:llvm npm:npm                                | zig        |
parent             | valgrind:valgrind                                      |            |
parent-all         | valgrind:valgrind                                      |            | memcheck;output-failures;typed
format             | clang-format:clang-format shellcheck:shellcheck mandoc:mandoc npm:npm | actionlint |
release            | xz:xz-utils llvm-strip:llvm                            | zig        |
'
# Column $2 of the table (2 packages, 3 node tools, 4 must run) for the
# legs named after it, and "*", each word a line.
ci_column() {
  local column=$1
  shift
  awk -F '|' -v column="$column" -v legs=" * $* " '
    { leg = $1; gsub(/ /, "", leg) }
    leg != "" && index(legs, " " leg " ") { n = split($column, words, " "); for (i = 1; i <= n; i++) print words[i] }
  ' <<<"$ci_table" | awk '!seen[$0]++'
}
must_run_of() {  # leg $1's kinds, joined by ";"
  awk -F '|' -v leg="$1" '{ l = $1; gsub(/ /, "", l); m = $4; gsub(/ /, "", m) } l == leg { print m }' <<<"$ci_table"
}

# The presets of the release set (cmake/packaging/release.cmake), a line each.
release_presets() {
  cmake -P "$ci_dir/../cmake/packaging/release.cmake" 2>&1 | awk '{ print $1 }'
}
# The legs, a line each, the longest first: the release leg, the presets,
# then .ci/run's other own.
all_legs() {
  echo release
  cmake --list-presets=configure 2>/dev/null | sed -n 's/^ *"\([^"]*\)".*/\1/p'
  printf '%s\n' parent parent-all format
}
# The presets whose glibc archives .ci/reproducible rebuilds, untested, in
# each tree beside the release set.
glibc_presets=(default aarch64)
# The legs whose needs leg $1 has: the release leg, those of the release
# set's presets and of the glibc archives' too.
legs_in() {
  echo "$1"
  [ "$1" != release ] || { release_presets; printf '%s\n' "${glibc_presets[@]}"; }
}

# Installs with apt-get what legs $@ need and this machine lacks.
install_for() {
  local word missing=()
  for word in $(ci_column 2 "$@"); do
    case $word in
    *:*) command -v "${word%%:*}" >/dev/null || missing+=("${word#*:}") ;;
    *) [ "$(dpkg-query -W -f='${db:Status-Status}' "$word" 2>/dev/null)" = installed ] || missing+=("$word") ;;
    esac
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Fetches into folder $1 the tools of .ci/node that legs $2... use, each
# into $1/TOOL, its log $1/TOOL.log, unless it is there at its lock already.
fetch_tools_for() {
  local tools=$1 tool
  shift
  mkdir -p "$tools" || return 1
  for tool in $(ci_column 3 "$@"); do
    if ! cmp -s "$ci_dir/node/$tool/package-lock.json" "$tools/$tool/package-lock.json" ||
      ! [ -d "$tools/$tool/node_modules" ]; then
      echo "Fetching $tool into $tools/$tool"
      if ! { rm -rf "${tools:?}/$tool" && mkdir "$tools/$tool" &&
        cp "$ci_dir/node/$tool/package.json" "$ci_dir/node/$tool/package-lock.json" "$tools/$tool/" &&
        (cd "$tools/$tool" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) >"$tools/$tool.log" 2>&1; }; then
        cat "$tools/$tool.log"
        rm -rf "${tools:?}/$tool"
        return 1
      fi
    fi
  done
}
# The folder of the pinned Zig fetched into $1.
zig_of() {
  local package
  package=$(cmake -P "$ci_dir/../cmake/toolchains/zig-pinned.cmake" 2>&1 | awk '{ print $1 }')
  echo "$1/zig/node_modules/$package"
}
# Zig's cache beside the tools fetched into $1.
use_zig_cache_of() {
  export ZIG_GLOBAL_CACHE_DIR="$1/zig-cache" ZIG_LOCAL_CACHE_DIR="$1/zig-cache"
}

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

# A wine prefix of its own in $1 for the tests, made away from any pipe: a
# wineserver that a test started holds its stderr open for seconds after
# it ends, which stalls every test. Its crash debugger off, or a crash
# could pass for success. `wineserver -k` stops it. wine_env sets the
# environment that runs wine with it.
wine_env() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}
wine_prefix() {
  wine_env "$1"
  mkdir "$WINEPREFIX" && wineserver -p </dev/null >/dev/null && wineboot -i </dev/null >/dev/null 2>&1 &&
    /usr/lib/wine/wine64 reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /t REG_SZ /d false /f </dev/null >/dev/null 2>&1
}
