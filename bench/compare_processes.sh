#!/usr/bin/env bash
# Whole processes side by side: the scripted worked-example veemodel run
# (two sweeps, four charts drawn and each saved as a PNG) against nec2c
# solving the same antenna's 40 m leg alone (the deck veecheck writes,
# SV_NEC3.NEC), the median wall time of several runs of each, and the peak
# resident memory of every program of the suite.
#   bench/compare_processes.sh <folder of the executables> [runs]
# Targets: the veemodel run at most 0.3 of the nec2c solve; every program at
# most 16 MiB resident. A missed target is printed as MISSED and makes the
# exit status 1.
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${2:-11}
# The solver veecheck runs: the suite's own, beside the programs.
nec2c=$bin/../libexec/slopingvee/nec2c
[ -x "$nec2c" ] || { echo "the suite's solver $nec2c was not built (see README, \"The NEC-2 solver\")" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is not installed (sudo apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none

# The worked example; after the lengths and after the take-off angle, one
# key ends the polar plot and one the XY chart.
veemodel_keys='x28,40,.2\r\n13,.005\r\n0\r\n10\r\n10\r\n20,30,40\r\nqq13\r\nqqn\r\n'

printf "$veemodel_keys" > keys.txt
# One veemodel run in ./run, started from this shell (no subshell between),
# after a fresh folder is made for it outside the timing.
veemodel_prepare() { rm -rf run && mkdir -p run/snapshots && cp HDWRE.CFG run/; }
veemodel_run() {
  cd run
  SLOPINGVEE_SNAPSHOTS="$work/run/snapshots" "$@" "$bin/veemodel" < ../keys.txt > transcript.txt
  cd ..
}
nec2c_prepare() { rm -f nec.out; }
nec2c_run() { "$@" "$nec2c" -i SV_NEC3.NEC -o nec.out; }

veemodel_prepare
veemodel_run 2> veemodel-errors.txt || { echo "the scripted veemodel run failed: $(cat veemodel-errors.txt)" >&2; exit 1; }
[ "$(ls run/snapshots/*.png 2>/dev/null | wc -l)" -eq 4 ] \
  || { echo "the veemodel run did not save four charts: $(ls run/snapshots)" >&2; exit 1; }
cp run/SV_ELPAT.DAT .
printf 'xq' | "$bin/veecheck" > veecheck.txt 2>&1 || true
[ -s SV_NEC3.NEC ] || { echo "veecheck wrote no SV_NEC3.NEC: $(tail -n 3 veecheck.txt)" >&2; exit 1; }

# Median wall time in ms of `runs` calls of <name>_run, each timed alone
# after <name>_prepare.
median_ms() {
  local times=() start end i
  for ((i = 0; i < runs; i++)); do
    "$1_prepare"
    start=$EPOCHREALTIME
    "$1_run"
    end=$EPOCHREALTIME
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

veemodel_ms=$(median_ms veemodel)
nec2c_ms=$(median_ms nec2c)
ratio=$(awk -v a="$veemodel_ms" -v b="$nec2c_ms" 'BEGIN { printf "%.2f", a / b }')
missed=0
# Sets $verdict to met or MISSED for value $1 against the limit $2.
verdict() {
  if awk -v v="$1" -v limit="$2" 'BEGIN { exit !(v <= limit) }'; then verdict=met; else verdict=MISSED; missed=1; fi
}

echo "Median wall time of $runs runs (ms):"
echo
echo "| process | median (ms) |"
echo "|---|---|"
echo "| veemodel, worked example, 2 sweeps, 4 charts saved as PNG | $veemodel_ms |"
echo "| nec2c, SV_NEC3.NEC (40 m leg) | $nec2c_ms |"
verdict "$ratio" 0.3
echo "| ratio veemodel / nec2c (target <= 0.3) | $ratio, $verdict |"
echo

# Peak resident memory (KiB, GNU time's %M) of one run of each program;
# "not built" for a program that is not there.
peak_kib() {
  [ -x "$1" ] || { echo "not built"; return; }
  /usr/bin/time -f %M -o "$work/rss.txt" "$@" > /dev/null 2>&1 || true
  tail -n 1 "$work/rss.txt"
}
mkdir -p alone
cp "$bin/apexopt" "$bin/rinfreq" alone/
declare -A peak
veemodel_prepare
veemodel_run /usr/bin/time -f %M -o "$work/rss.txt"
peak[veemodel]=$(tail -n 1 "$work/rss.txt")
peak[grafix7]=$(printf 'q' | peak_kib "$bin/grafix7")
# apexopt and rinfreq without a plotter beside them: the program alone
# (status 53 after GRAFIX7.DAT is written)...
peak[apexopt]=$(printf '1\r\n0,998.9\r\n7,14,31\r\n' | peak_kib alone/apexopt)
peak[rinfreq]=$(printf '0.2\r\n30,60,90\r\n3,30\r\n' | peak_kib alone/rinfreq)
# ...and with the hand-over: one process, first the program, then grafix7.
peak["apexopt then grafix7"]=$(printf '1\r\n0,998.9\r\n7,14,31\r\nq' | peak_kib "$bin/apexopt")
peak[infoscrn]=$(printf '' | peak_kib "$bin/infoscrn")
# veecheck's figure is the largest of itself and its nec2c children.
peak["veecheck (and its nec2c runs)"]=$(printf 'xq' | peak_kib "$bin/veecheck")
peak["nec2c, SV_NEC3.NEC"]=$(peak_kib "$nec2c" -i SV_NEC3.NEC -o nec.out)

echo "Peak resident memory (target <= 16 MiB for the suite's programs):"
echo
echo "| program | peak RSS (MiB) | target |"
echo "|---|---|---|"
for name in veemodel grafix7 apexopt rinfreq "apexopt then grafix7" infoscrn "veecheck (and its nec2c runs)" \
            "nec2c, SV_NEC3.NEC"; do
  if [ "${peak[$name]}" = "not built" ]; then
    mib="not built"
    verdict=MISSED
    missed=1
  else
    mib=$(awk -v k="${peak[$name]}" 'BEGIN { printf "%.1f", k / 1024 }')
    if [[ $name == nec2c* ]]; then verdict="(not ours)"; else verdict "$mib" 16; fi
  fi
  echo "| $name | $mib | $verdict |"
done
exit "$missed"
