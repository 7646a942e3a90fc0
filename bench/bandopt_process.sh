#!/usr/bin/env bash
# bandopt's whole run as a process through a pipe, on the benchmark problem
# (bands 7.0-7.3 and 14.0-14.35 MHz, take-off 5-20 degrees at azimuth 0,
# ground 13 / 0.005, wire 0.2 cm, heights 4-20 m, legs up to 200 m, yard
# 150 x 100 m, the default steps: 6415800 designs) and with both heights
# fixed at 12 m: the dialogue, the search, the table and every file, ended
# by Q; the median wall time of several runs. The time from the last key to
# the table is this less the start and the dialogue (a few ms).
#   bench/bandopt_process.sh <folder of the executables> [runs]
# Targets: at most 2000 ms, and 50 ms with fixed heights. A missed target
# is printed as MISSED and makes the exit status 1.
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${2:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none
status=0
for case in "4,20,4,20 2000 6415800 designs" "12,12,12,12 50 fixed heights 12 m"; do
  read -r heights target label <<< "$case"
  times=()
  for ((i = 0; i < runs; i++)); do
    rm -f SV_BEST.CSV
    start=$EPOCHREALTIME
    printf '7.0,7.3\n14.0,14.35\n\n5,20,0\n13,.005,.2\n%s\n200,150,100\n\n\nq' "$heights" | "$bin/bandopt" > transcript.txt 2> errors.txt \
      || { echo "bandopt failed: $(cat errors.txt)" >&2; exit 1; }
    end=$EPOCHREALTIME
    [ -s SV_BEST.CSV ] || { echo "bandopt wrote no SV_BEST.CSV" >&2; exit 1; }
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  verdict=met
  awk -v v="$median" -v t="$target" 'BEGIN { exit !(v <= t) }' || { verdict=MISSED; status=1; }
  echo "| bandopt, $label, whole process from start to end: dialogue, search, table, files, Q (median of $runs, ms; target <= $target) | $median, $verdict |"
done
exit $status
