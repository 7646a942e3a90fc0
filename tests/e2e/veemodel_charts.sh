#!/usr/bin/env bash
# A scripted veemodel run through a pipe shows each pattern as charts, each
# waiting for its key: the snapshots veemodel-01.png ... in the order
# elevation polar, elevation XY, azimuth polar, azimuth XY (the polar plots
# only where this build has them). Skipped while the machines write no
# snapshots.
set -euo pipefail
bin=$(cd "$1" && pwd)
if ! grep -qa SLOPINGVEE_SNAPSHOTS "$bin/veemodel"; then
  echo "veemodel_charts: skipped, this build writes no snapshots"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- transcript:" >&2; cat transcript.txt >&2 || true; ls snapshots >&2; exit 1; }

printf '9,640,350\r\n' > HDWRE.CFG
# One key per chart: two charts of each pattern with the polar plot.
charts_per_pattern=1
if grep -qa POL_PLOT.CFG "$bin/veemodel"; then charts_per_pattern=2; fi
keys=$(printf 'k%.0s' $(seq "$charts_per_pattern"))
mkdir snapshots
status=0
printf "x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\n${keys}13\n${keys}n\n" \
  | SLOPINGVEE_SNAPSHOTS="$work/snapshots" SLOPINGVEE_GRAPHICS=none timeout 60 "$bin/veemodel" \
  > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat errors.txt)"
count=$((2 * charts_per_pattern))
for ((i = 1; i <= count; i++)); do
  [ -s "snapshots/veemodel-$(printf %02d "$i").png" ] || fail "snapshot $i of $count missing"
done
[ ! -e "snapshots/veemodel-$(printf %02d $((count + 1))).png" ] || fail "more than $count chart waits"
# The XY chart of each pattern differs from the other (elevation, azimuth).
cmp -s "snapshots/veemodel-$(printf %02d "$charts_per_pattern").png" "snapshots/veemodel-$(printf %02d "$count").png" \
  && fail "the elevation and azimuth XY charts are the same picture"
echo "veemodel_charts: ok ($count charts)"
