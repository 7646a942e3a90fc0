#!/usr/bin/env bash
# veemodel through a pipe with SLOPINGVEE_SNAPSHOTS: the run leaves a PNG of
# each chart at its key wait, elevation polar, elevation XY, azimuth polar,
# azimuth XY; the two polar plots are the same pictures, byte for byte, as
# the plots of the same files drawn on the test machine.
set -euo pipefail
bin=$(cd "$1" && pwd)
# The tests' own programs (probes, stand-ins) are built apart from the suite's.
test_bin=$(cd "${2:-$1/../test-bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- transcript:" >&2; cat transcript.txt >&2 || true; cat errors.txt >&2 || true; exit 1; }

if ! grep -qa SLOPINGVEE_SNAPSHOTS "$bin/veemodel"; then
  echo "skipped: this veemodel does not save snapshots yet (no SLOPINGVEE_SNAPSHOTS in the machines)"
  exit 77
fi

printf '9,640,350\r\n' > HDWRE.CFG
mkdir snapshots
# One key for each chart: a polar plot, then an XY chart, of each pattern.
status=0
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' \
  | SLOPINGVEE_SNAPSHOTS="$work/snapshots" timeout 60 "$bin/veemodel" >transcript.txt 2>errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

[ -f snapshots/veemodel-01.png ] || fail "no snapshots/veemodel-01.png: $(ls snapshots)"
[ "$(head -c 8 snapshots/veemodel-01.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
  || fail "veemodel-01.png is not a PNG"

mkdir expected
cp HDWRE.CFG SV_ELPAT.DAT SV_AZPAT.DAT expected/
"$test_bin/polar_plot_png" expected SV_ELPAT.DAT elevation.png || fail "polar_plot_png SV_ELPAT.DAT"
"$test_bin/polar_plot_png" expected SV_AZPAT.DAT azimuth.png || fail "polar_plot_png SV_AZPAT.DAT"
cmp -s snapshots/veemodel-01.png elevation.png || fail "the first snapshot is not the elevation polar plot"
cmp -s snapshots/veemodel-03.png azimuth.png || fail "the third snapshot is not the azimuth polar plot: $(ls snapshots)"
echo "pipe_polar_snapshots: ok"
