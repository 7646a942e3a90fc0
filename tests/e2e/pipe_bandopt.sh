#!/usr/bin/env bash
# bandopt through a pipe: the dialogue with a refused entry, the table in
# the transcript, SV_BEST.CSV read back by Python's csv module (one header,
# a row per design and frequency, the merit the worst W of its rows),
# SV_BEST.KEY run through veemodel, and the charts saved as PNG snapshots.
set -euo pipefail
bin=$(cd "$1" && pwd)
[ -x "$bin/bandopt" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; for f in transcript.txt errors.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat "$f" >&2; }; done; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
mkdir snapshots
# Band 2 first typed with a decimal comma; the chart keys: band 1, band 2,
# the patterns (two bands: two plots), the yard plan.
status=0
printf '7.0,7.3\n14,0,14.35\n14.0,14.35\n\n5,20,0\n13,.005,.2\n4,12,4,12\n100,100,60\n20,80,10,5,4\n\n1k2kpkkykq' |
  SLOPINGVEE_SNAPSHOTS="$work/snapshots" "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^2 values asked, 3 typed (a decimal comma? use a point)$' transcript.txt || fail "the reason of the refused band"
grep -q 'the 10 best of .* designs evaluated, 1260 in the grid' transcript.txt || fail "the table's title"
[ "$(grep -c '^ *[0-9]*  *[0-9.]*  *[0-9.]*  *[0-9.]*  *[0-9.]*  *[0-9.]*  *[0-9.]*  *[0-9.-]*  *[0-9.-]* *[0-9]* *[0-9]* *[0-9.]*$' transcript.txt)" -ge 10 ] \
  || fail "ten rows of the table"
[ "$(ls snapshots)" = "$(printf 'bandopt-01.png\nbandopt-02.png\nbandopt-03.png\nbandopt-04.png\nbandopt-05.png')" ] \
  || fail "snapshots: $(ls snapshots)"
for png in snapshots/*.png; do
  [ "$(od -An -tx1 -N24 "$png" | tr -d ' \n')" = 89504e470d0a1a0a0000000d49484452000002800000'01e0' ] || fail "$png"
done
[ "$(md5sum snapshots/*.png | cut -d' ' -f1 | sort -u | wc -l)" -eq 5 ] || fail "two snapshots are the same"

python3 - <<'PY' || fail "SV_BEST.CSV"
import csv
with open("SV_BEST.CSV", newline="") as f:
    raw = f.read()
assert raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "CR LF rows"
rows = list(csv.reader(raw.splitlines()))
header = rows[0]
assert header == ["rank", "apex_deg", "leg_m", "feed_height_m", "term_height_m", "footprint_length_m",
                  "footprint_width_m", "merit_dbi", "frequency_mhz", "wanted_gain_dbi", "takeoff_deg",
                  "input_resistance_ohm", "swr"], header
data = [dict(zip(header, r)) for r in rows[1:]]
assert len(data) == 10 * 6, len(data)
freqs = [float(r["frequency_mhz"]) for r in data[:6]]
assert freqs == [7.0, 7.15, 7.3, 14.0, 14.175, 14.35], freqs
merits = []
for rank in range(1, 11):
    mine = [r for r in data if int(r["rank"]) == rank]
    assert len(mine) == 6
    merit = float(mine[0]["merit_dbi"])
    assert abs(merit - min(float(r["wanted_gain_dbi"]) for r in mine)) < 1e-6
    for r in mine:
        resistance = float(r["input_resistance_ohm"])
        assert resistance > 0 and abs(float(r["swr"]) - max(resistance / 600, 600 / resistance)) < 1e-6
        assert float(r["footprint_length_m"]) <= 100 and float(r["footprint_width_m"]) <= 60
        assert 0 <= int(r["takeoff_deg"]) <= 90
    merits.append(merit)
assert merits == sorted(merits, reverse=True), merits
PY

# The keys model the best design in veemodel.
status=0
"$bin/veemodel" < SV_BEST.KEY > veemodel.txt 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat veemodel.txt >&2; fail "veemodel < SV_BEST.KEY: status $status"; }
leg=$(python3 -c 'import csv; r = list(csv.DictReader(open("SV_BEST.CSV"))); print("%.1f" % float(r[0]["leg_m"]))')
grep -q "L=.*/ *$leg/" SV_ELPAT.DAT || fail "SV_ELPAT.DAT holds not the best leg $leg: $(sed -n 3p SV_ELPAT.DAT)"
echo "pipe_bandopt: ok"
