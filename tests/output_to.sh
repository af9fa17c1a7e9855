#!/bin/sh
# Starts a program as a shell would, with its standard output where a case
# of cases.cmake sends it:
#   output_to.sh closed PROGRAM [ARGS...]             not open
#   output_to.sh full-device DEVICE PROGRAM...        a device on which every write fails
#   output_to.sh full-file FILE BYTES PROGRAM...      a new file, full once it holds BYTES
#   output_to.sh reader-gone DIR PROGRAM...           a pipe whose reader has left
# What it cannot give here it says on standard error, "output_to.sh:
# cannot: WHY", and exits 125. The file FILE holds padding first; FILE.pad
# says how many bytes of it, and the program's output follows.
cannot() {
  echo "output_to.sh: cannot: $*" >&2
  exit 125
}
how=$1
shift
case $how in
closed)
  exec "$@" >&-
  ;;
full-device)
  device=$1
  shift
  exec "$@" >"$device"
  ;;
full-file)
  file=$1 bytes=$2
  shift 2
  # A write past the limit fails (EFBIG), as on a full disk, rather than
  # kill the writer with SIGXFSZ. The limit is counted in blocks of a size
  # each shell chooses: the bytes written a byte a write tell it.
  trap '' XFSZ
  ulimit -f 1 || cannot "set a file size limit (ulimit -f)"
  dd if=/dev/zero of="$file" bs=1 count=65536 2>/dev/null
  limit=$(wc -c <"$file")
  [ "$limit" -ge "$bytes" ] || cannot "limit a file to $bytes bytes: the smallest limit is $limit"
  # Where a write that crosses the limit fails whole, the bytes that fit
  # depend on how the program splits its writes.
  dd if=/dev/zero of="$file" bs=1 count=$((limit - 1)) 2>/dev/null
  printf xx >>"$file" 2>/dev/null
  [ "$(wc -c <"$file")" -eq "$limit" ] ||
    cannot "cut a file at a given byte: a write that crosses the file size limit fails whole here"
  pad=$((limit - bytes))
  dd if=/dev/zero of="$file" bs=1 count="$pad" 2>/dev/null
  echo "$pad" >"$file.pad"
  exec "$@" >>"$file"
  ;;
reader-gone)
  dir=$1
  shift
  # The reader opens its end, and is gone before the program starts.
  mkfifo "$dir/pipe" || cannot "make a named pipe in $dir"
  { exec <"$dir/pipe"; } &
  exec 3>"$dir/pipe"
  wait
  exec "$@" >&3 3>&-
  ;;
esac
cannot "send output to '$how'"
