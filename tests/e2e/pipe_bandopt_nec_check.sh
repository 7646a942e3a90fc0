#!/usr/bin/env bash
# bandopt's key N through a pipe with the suite's solver: a small two-band
# problem, a refused termination resistance and then 450 ohms; the check's
# table, the decks (FR card across each band, the loads), the reports, and
# the files read back as users would: SV_OPTd.S1P by scikit-rf (Debian's
# python3-scikit-rf), its impedances within 1e-6 ohm of the reports', and
# SV_OPT.CSV by Python's csv module (the terminations' power adding up with
# the efficiency), and per band SV_OPTdb.S1P, each one band of SV_OPTd.S1P;
# then a chart at its key, and the build sheet SV_BUILD.TXT at K (1000 W):
# its masts the best design's footprint in SV_BEST.CSV, its resistors' watts
# the CSV's hottest termination of each band.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- transcript:" >&2; tail -n 40 transcript.txt >&2 || true; cat errors.txt >&2 || true; exit 1; }

[ -x "$bin/bandopt" ] || { echo "pipe_bandopt_nec_check: skipped, bandopt not built"; exit 77; }
if [ ! -x "$bin/../libexec/slopingvee/nec2c" ]; then
  echo "pipe_bandopt_nec_check: skipped, the suite's solver was not built (see README, \"The NEC-2 solver\")"
  exit 77
fi
python=/usr/bin/python3
"$python" -c 'import skrf' >/dev/null 2>&1 || { echo "pipe_bandopt_nec_check: skipped, no python3-scikit-rf"; exit 77; }
printf '9,640,350\r\n' > HDWRE.CFG

# The dialogue (two bands, a small grid), N, two refused resistances (one
# below zero, one so small that the decks would read it as 0), 450,
# then W (the first design's gain chart on band 1), a key for the chart,
# Q back to the table and Q to end.
status=0
printf '24.89,24.99\n28.0,28.5\n\n5,15,0\n13,.005,.2\n8,10,8,10\n30,30,20\n30,60,10,2,2\n600\nN-5\n1e-400\n450\nWkK\n    qq' \
  | SLOPINGVEE_GRAPHICS=none "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qF 'termination resistance -5: must be at least 1 and at most 100000' transcript.txt \
  || fail "the refused resistance was not explained"
grep -qF 'termination resistance 1E-400: must be at least 1 and at most 100000' transcript.txt \
  || fail "a resistance that reads as 0 in the decks was not refused"
grep -qF 'NEC-2 check of the 3 best (450 ohm loads to ground, 600 ohm line)' transcript.txt || fail "no check title"
grep -qF ' D   B     Model   NEC-2   Diff Model NEC-2        R       jX   Model   NEC-2' transcript.txt \
  || fail "no table heading"
# The screen is shown again after the chart: its rows counted once.
rows=$(grep -E '^ [1-3]   [12] +-?[0-9]+\.[0-9]{2} +-?[0-9]+\.[0-9]{2} +-?[0-9]+\.[0-9]{2} ' transcript.txt | sort -u | wc -l)
[ "$rows" -eq 6 ] || fail "$rows design and band rows with numbers, not 6"
grep -qF '[chart: ' transcript.txt || fail "no chart at W"
# The key lines of two bands whole, never cut.
grep -qx 'G: grafix7 and back  K: build sheet  F: power  D: design  B: band  Esc, Q: back' transcript.txt \
  || fail "the N screen's second key line"

for d in 1 2 3; do
  for b in 1 2; do
    deck=SV_OPT$d$b
    grep -q $'^FR 0 11 0 0 ' "$deck.NEC" || fail "$deck.NEC has no 11-frequency FR card"
    [ "$(grep -c $'^LD 4 [45] [0-9]* [0-9]* 450 0\r$' "$deck.NEC")" -eq 2 ] || fail "$deck.NEC lacks the 450 ohm loads"
    grep -q $'^GN 2 0 0 0 13 .005\r$' "$deck.NEC" || fail "$deck.NEC lacks the run's ground"
    [ "$(grep -c 'RADIATION PATTERNS' "$deck.OUT")" -eq 11 ] || fail "$deck.OUT is not the report of 11 frequencies"
    grep -q $'^FR 0 1 0 0 ' "${deck}C.NEC" && grep -q '1/20 wavelength' "${deck}C.NEC" || fail "${deck}C.NEC is no coarse deck"
    [ -f "${deck}W.DAT" ] && [ -f "${deck}S.DAT" ] || fail "charts of $deck missing"
  done
done

cat > check_files.py <<'PY'
import csv, re, sys
import skrf

def report_impedances(name):
    """(MHz, R, X) of every frequency block of a nec2c report."""
    text = open(name).read()
    found = []
    for block in text.split('FREQUENCY :')[1:]:
        mhz = float(block.split()[0])
        section = block.split('ANTENNA INPUT PARAMETERS')[1]
        inputs = re.search(r'^ +1 +1 +.*$', section, re.M).group(0).split()
        found.append((mhz, float(inputs[6]), float(inputs[7])))
    return found

rows = list(csv.DictReader(open('SV_OPT.CSV', newline=''), strict=True))
assert list(rows[0].keys()) == ['rank', 'band', 'frequency_mhz', 'status', 'feed_r_ohm', 'feed_x_ohm', 'swr',
                                'wanted_gain_dbi', 'takeoff_deg', 'model_wanted_gain_dbi', 'front_to_back_db',
                                'termination_w_per_kw', 'termination_loss_percent', 'efficiency_percent',
                                'leg_current_ratio'], rows[0].keys()
for row in rows:
    # Two terminations alike (the V is symmetric): each takes half the loss;
    # what they do not take is radiated.
    loss, efficiency = float(row['termination_loss_percent']), float(row['efficiency_percent'])
    assert abs(float(row['termination_w_per_kw']) / 10 * 2 - loss) <= 0.05, row
    assert abs(loss + efficiency - 100) <= 0.1, row
    assert float(row['leg_current_ratio']) >= 1 and float(row['front_to_back_db']) > -30, row
assert len(rows) == 3 * 2 * 11, len(rows)
for d in (1, 2, 3):
    network = skrf.Network('SV_OPT%d.S1P' % d)
    assert all(z0 == 600 for z0 in network.z0[:, 0]), network.z0
    points = list(zip(network.f / 1e6, network.s[:, 0, 0]))
    assert len(points) == 22, len(points)
    expected = report_impedances('SV_OPT%d1.OUT' % d) + report_impedances('SV_OPT%d2.OUT' % d)
    mine = [r for r in rows if r['rank'] == str(d)]
    for b in (1, 2):
        band = skrf.Network('SV_OPT%d%d.S1P' % (d, b))
        whole = [mhz for mhz in network.f if (mhz < 26e6) == (b == 1)]
        assert list(band.f) == whole, (d, b, band.f, whole)
    for (mhz, s), (report_mhz, r, x), row in zip(points, expected, mine):
        z = 600 * (1 + s) / (1 - s)
        assert abs(mhz - report_mhz) <= 5e-5 * mhz, (mhz, report_mhz)
        assert abs(z.real - r) <= 1e-6 and abs(z.imag - x) <= 1e-6, (mhz, z, r, x)
        assert row['status'] == 'ok' and float(row['frequency_mhz']) == mhz, row
        assert float(row['feed_r_ohm']) == r and float(row['feed_x_ohm']) == x, row
        gamma = abs((complex(r, x) - 600) / (complex(r, x) + 600))
        assert abs(float(row['swr']) - (1 + gamma) / (1 - gamma)) <= 1e-12, row
        assert 0 <= int(row['takeoff_deg']) <= 90 and float(row['model_wanted_gain_dbi']) > -50, row
sheet = open('SV_BUILD.TXT', newline='').read()
assert sheet.endswith('\r\n') and '\n' not in sheet.replace('\r\n', ''), 'not CR LF'
lines = sheet.split('\r\n')[:-1]
assert all(len(line) <= 80 for line in lines), [line for line in lines if len(line) > 80]
best = [r for r in csv.DictReader(open('SV_BEST.CSV', newline=''), strict=True) if r['rank'] == '1'][0]
masts = {line.split()[0]: line.split()[-3:] for line in lines if line[:4] in ('   1', '   2', '   3') and 'the ' in line}
length, width = float(best['footprint_length_m']), float(best['footprint_width_m'])
assert masts['2'] == ['%.2f' % length, '%.2f' % (width / 2), '%.2f' % float(best['term_height_m'])], (masts, best)
assert masts['3'][:2] == ['%.2f' % length, '%.2f' % (-width / 2)], masts
assert masts['1'] == ['0.00', '0.00', '%.2f' % float(best['feed_height_m'])], masts
at = lines.index('  Band        MHz   Term. 1 (W)   Term. 2 (W)   Rating to buy (2 x, rounded up)')
for b in (1, 2):
    fields = lines[at + b].split()
    hottest = max((r for r in rows if r['rank'] == '1' and r['band'] == str(b)),
                  key=lambda r: float(r['termination_w_per_kw']))
    assert abs(float(fields[1]) - float(hottest['frequency_mhz'])) <= 5e-4, (fields, hottest)
    assert abs(float(fields[2]) - float(hottest['termination_w_per_kw'])) <= 0.05, (fields, hottest)
    assert float(fields[4]) >= 2 * float(fields[2]), fields
print('ok')
PY
[ "$("$python" check_files.py 2>&1 | tail -n 1)" = ok ] || { "$python" check_files.py >&2 || true; fail "the files do not read back"; }
echo "pipe_bandopt_nec_check: ok"
