#!/usr/bin/env bash
# veecheck's whole run as a process: the worked example's SV_ELPAT.DAT, six
# decks (three lengths, two segmentations each), every solve, the table and
# the chart files, ended by Esc; the median wall time of several runs.
#   bench/veecheck_process.sh <folder of the executables> [runs]
# Target: at most 2 s. A missed target is printed as MISSED and makes the
# exit status 1.
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${2:-11}
# The suite's own solver, where the build puts it, comes before any other.
[ -x "$bin/../libexec/slopingvee/nec2c" ] && export PATH="$(cd "$bin/../libexec/slopingvee" && pwd):$PATH"
command -v nec2c >/dev/null || { echo "no nec2c for veecheck (make builds the suite's own)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none
printf 'x28,40,.2\r\n13,.005\r\n0\r\n10\r\n10\r\n20,30,40\r\nqq13\r\nqqn\r\n' | "$bin/veemodel" > /dev/null
[ -s SV_ELPAT.DAT ] || { echo "the scripted veemodel run wrote no SV_ELPAT.DAT" >&2; exit 1; }

times=()
for ((i = 0; i < runs; i++)); do
  rm -f SV_NEC* SV_CMP* GRAFIX7.DAT
  start=$EPOCHREALTIME
  printf '\033' | "$bin/veecheck" > transcript.txt 2> errors.txt || { echo "veecheck failed: $(cat errors.txt)" >&2; exit 1; }
  end=$EPOCHREALTIME
  times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
done
[ -s SV_NEC3C.OUT ] && [ -s GRAFIX7.DAT ] || { echo "veecheck did not solve every deck" >&2; exit 1; }
median=$(printf '%s\n' "${times[@]}" | sort -g |
  awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
verdict=met
awk -v v="$median" 'BEGIN { exit !(v <= 2000) }' || verdict=MISSED
echo "| veecheck, worked example, 6 solves, table and charts (median of $runs, ms; target <= 2000) | $median, $verdict |"
[ "$verdict" = met ]
