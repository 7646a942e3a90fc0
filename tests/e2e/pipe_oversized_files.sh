#!/usr/bin/env bash
# A data or configuration file of more than 16 MiB under a name a program
# reads: Error 75 naming it, without the file being read whole first (the
# peak memory of a 200 MiB file is that of a 16 MiB one). The files are
# sparse: no disk is used.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() { echo "FAIL ($case_name): $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 5 "$f" >&2; }; done; exit 1; }
export SLOPINGVEE_GRAPHICS=none
limit=$((16 * 1024 * 1024))
[ -x /usr/bin/time ] || echo "pipe_oversized_files: no /usr/bin/time (package time): peak memory not compared"

# run PROGRAM KEYS: status in $status, peak resident KiB in $peak_kib
# (0 without /usr/bin/time).
run() {
  status=0
  peak_kib=0
  if [ -x /usr/bin/time ]; then
    printf "$2" | /usr/bin/time -o rss.txt -f '%M' timeout 60 "$bin/$1" > out.txt 2> err.txt || status=$?
    peak_kib=$(tail -n 1 rss.txt)
  else
    printf "$2" | timeout 60 "$bin/$1" > out.txt 2> err.txt || status=$?
  fi
}

# oversized PROGRAM KEYS NAME: NAME of one byte over the limit and of 200
# MiB are refused; the larger takes no more memory to refuse.
oversized() {
  local program=$1 keys=$2 name=$3
  case_name="$program, $name"
  local sizes=($((limit + 1)) $((200 * 1024 * 1024))) peaks=()
  for size in "${sizes[@]}"; do
    rm -f "$name"
    truncate -s "$size" "$name"
    run "$program" "$keys"
    [ "$status" -eq 75 ] || fail "$size bytes: exit status $status, not 75"
    grep -qxF "Error 75 (cannot read $name: larger than 16 MiB)" err.txt || fail "$size bytes: $(cat err.txt)"
    peaks+=("$peak_kib")
  done
  [ $((peaks[1] - peaks[0])) -lt $((32 * 1024)) ] \
    || fail "peak memory ${peaks[1]} KiB for 200 MiB against ${peaks[0]} KiB for 16 MiB + 1"
}

printf '9,640,350\r\n' > HDWRE.CFG
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' | "$bin/veemodel" > /dev/null
cp HDWRE.CFG hardware.keep
cp SV_ELPAT.DAT pattern.keep

# A file of exactly the limit is read (and then found to be no chart).
case_name="grafix7, GRAFIX7.DAT of exactly 16 MiB"
rm -f GRAFIX7.DAT
truncate -s "$limit" GRAFIX7.DAT
run grafix7 'q'
[ "$status" -ne 75 ] || fail "refused at the limit: $(cat err.txt)"

oversized grafix7 'q' GRAFIX7.DAT
rm -f GRAFIX7.DAT
oversized grafix7 'q' HDWRE.CFG
oversized veemodel 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' HDWRE.CFG
cp hardware.keep HDWRE.CFG
oversized veecheck 'xq' SV_ELPAT.DAT
echo "pipe_oversized_files: ok"
