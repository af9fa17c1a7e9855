#!/bin/sh
# .ci/zig-matches' cases:  zig_matches_test.sh ZIG-MATCHES
# A tree, as the npm package holds Zig, against a tarball of Zig's own, one
# top folder: the same files pass, the package's own package.json and
# README.md aside; a file changed, missing or more fails, naming it. Each
# failing case says what it expected and found.
matches=$1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failed=0
tree="$scratch/tree"
mkdir -p "$tree/lib/libcxx" "$scratch/top"
echo zig >"$tree/zig"
echo config >"$tree/lib/libcxx/__config"
echo '{}' >"$tree/package.json"
echo npm >"$tree/README.md"
# A case: its name, the exit status and a line of what it says, expected,
# then what is done to the tarball's copy of the tree.
expect() {
  name=$1 status=$2 line=$3
  shift 3
  rm -rf "$scratch/top/zig-linux"
  mkdir "$scratch/top/zig-linux"
  (cd "$tree" && tar -cf - --exclude=./package.json --exclude=./README.md .) | tar -xf - -C "$scratch/top/zig-linux"
  (cd "$scratch/top/zig-linux" && eval "$*")
  tar -cf "$scratch/zig.tar" -C "$scratch/top" zig-linux
  bash "$matches" "$tree" "$scratch/zig.tar" >"$scratch/said" 2>&1
  found=$?
  if [ "$found" -ne "$status" ] || ! grep -qF -- "$line" "$scratch/said"; then
    echo "case $name: expected status $status and a line with '$line'; found status $found, saying:"
    cat "$scratch/said"
    failed=1
  fi
}
expect same 0 "its 2 files are those of" true
expect changed 1 "./lib/libcxx/__config: FAILED" "echo changed >>lib/libcxx/__config"
expect missing 1 "< ./lib/libcxx/__config" "rm lib/libcxx/__config"
expect more 1 "> ./lib/libcxx/__config.more" "echo more >lib/libcxx/__config.more"
exit "$failed"
