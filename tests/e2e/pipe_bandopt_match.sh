#!/usr/bin/env bash
# bandopt's key M through a pipe with the suite's solver: a small two-band
# problem, the margin and designs, a refused layout and then G; the answer
# table, the decks with the loads at the ground, and the files read back as
# users would: SV_MATCH.CSV by Python's csv module (its columns in order,
# one recommended design, on the front), SV_MATCH1.S1P by scikit-rf, its
# impedances those of the recommended design's report.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- transcript:" >&2; tail -n 40 transcript.txt >&2 || true; cat errors.txt >&2 || true; exit 1; }

[ -x "$bin/bandopt" ] || { echo "pipe_bandopt_match: skipped, bandopt not built"; exit 77; }
if [ ! -x "$bin/../libexec/slopingvee/nec2c" ]; then
  echo "pipe_bandopt_match: skipped, the suite's solver was not built (see README, \"The NEC-2 solver\")"
  exit 77
fi
python=/usr/bin/python3
"$python" -c 'import skrf' >/dev/null 2>&1 || { echo "pipe_bandopt_match: skipped, no python3-scikit-rf"; exit 77; }
printf '9,640,350\r\n' > HDWRE.CFG

# The dialogue (two bands, a small grid), M: within 1 dB, at most 6 solved,
# 600 ohms, a refused layout X, then G; Q back to the table, Q to end.
status=0
printf '24.89,24.99\n28.0,28.5\n\n5,15,0\n13,.005,.2\n8,10,8,10\n30,30,20\n30,60,10,2,2\n600\nM1,6\n600\nX\nG\n    qq' \
  | SLOPINGVEE_GRAPHICS=none "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qF '"X": E (the legs'"'"' ends) or G (the ground)' transcript.txt || fail "the refused layout was not explained"
grep -qF 'loads at the ground (G)' transcript.txt || fail "no answer title"
grep -qF "NEC-2's numbers are the ones to build by" transcript.txt || fail "no line on the numbers to build by"
grep -qE '^>' transcript.txt || fail "no recommended row"

[ -s SV_MATCH.CSV ] || fail "no SV_MATCH.CSV"
for b in 1 2; do
  for f in SV_MATCH$b.NEC SV_MATCH$b.OUT SV_MATCH$b.S1P; do [ -s "$f" ] || fail "no $f"; done
  grep -qE '^LD 4 4 1 1 600 0' SV_MATCH$b.NEC || fail "SV_MATCH$b.NEC: the load is not on the down-lead's lowest segment"
done

"$python" - <<'PY' || fail "SV_MATCH.CSV as Python's csv reads it"
import csv
rows = list(csv.reader(open("SV_MATCH.CSV", newline=""), strict=True))
header = ["apex_deg", "leg_m", "feed_height_m", "term_height_m", "termination_ohm", "layout", "model_merit_dbi",
          "nec_merit_dbi", "worst_swr", "worst_swr_50", "balun_ratio", "worst_front_to_back_db",
          "termination_loss_percent", "status", "on_front", "recommended"]
assert rows[0] == header, rows[0]
body = [dict(zip(header, r)) for r in rows[1:]]
assert 1 <= len(body) <= 6, len(body)
assert all(r["layout"] == "G" and r["termination_ohm"] == "600" for r in body)
recommended = [r for r in body if r["recommended"] == "1"]
assert len(recommended) == 1, recommended
assert recommended[0]["on_front"] == "1" and recommended[0]["status"] == "ok"
assert recommended[0]["balun_ratio"] in ("1", "4", "9", "12", "16")
ok = [r for r in body if r["status"] == "ok"]
best = max(float(r["nec_merit_dbi"]) for r in ok)
within = [r for r in ok if float(r["nec_merit_dbi"]) >= best - 1 - 1e-9]
assert float(recommended[0]["worst_swr"]) == min(float(r["worst_swr"]) for r in within)
for r in ok:
    assert 0 <= float(r["termination_loss_percent"]) <= 100
PY

"$python" - <<'PY' 2>/dev/null || fail "SV_MATCH1.S1P as scikit-rf reads it"
import re, skrf
n = skrf.Network("SV_MATCH1.S1P")
assert len(n.f) == 11, len(n.f)
z0 = n.z0[0, 0].real
z = [z0 * (1 + s) / (1 - s) for s in n.s[:, 0, 0]]
report = open("SV_MATCH1.OUT").read()
# The source line under each frequency's input parameters: R and X.
found = []
for part in report.split("ANTENNA INPUT PARAMETERS")[1:]:
    m = re.search(r"^\s+1\s+1\s+\S+\s+\S+\s+\S+\s+\S+\s+(\S+)\s+(\S+)", part, re.M)
    found.append(m.groups())
assert len(found) == 11, len(found)
for zk, (r, x) in zip(z, found):
    assert abs(zk.real - float(r)) < 1e-6 * max(1.0, abs(float(r))) + 1e-3, (zk, r)
    assert abs(zk.imag - float(x)) < 1e-6 * max(1.0, abs(float(x))) + 1e-3, (zk, x)
PY
echo "pipe_bandopt_match: ok"
