#!/usr/bin/env bash
# The charts of bandopt's key N through a pipe with the suite's solver, on a
# one-band problem: W (the best design's gain chart), S (its SWR chart), Z
# (R and X), I (the currents along the wires), R (the Smith chart) and A
# (NEC-2's azimuth pattern) each saved as a snapshot with
# SLOPINGVEE_SNAPSHOTS, PNGs of the chart mode's size that decode whole and
# differ from each other; the XY files drawn (SV_OPT11W.DAT, SV_OPT11S.DAT,
# SV_OPT11Z.DAT, SV_OPT11I.DAT) read back, their NEC-2 columns the numbers
# of SV_OPT.CSV at the same frequencies, the leg's current ratio in the
# current chart that of the CSV.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; for f in transcript.txt errors.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 40 "$f" >&2; }; done; exit 1; }

[ -x "$bin/bandopt" ] || { echo "pipe_bandopt_nec_charts: skipped, bandopt not built"; exit 77; }
if [ ! -x "$bin/../libexec/slopingvee/nec2c" ]; then
  echo "pipe_bandopt_nec_charts: skipped, the suite's solver was not built (see README, \"The NEC-2 solver\")"
  exit 77
fi
printf '9,640,350\r\n' > HDWRE.CFG
mkdir snapshots

# One band, a small grid; N, 450 ohms, then W, S, Z, I, R and A, a key after each chart,
# Q back to the table and Q to end.
status=0
printf '7.0,7.2\n\n5,15,0\n13,.005,.2\n8,10,8,10\n30,30,20\n30,60,10,2,2\n600\nN450\nWkSkZkIkRkAkqq' \
  | SLOPINGVEE_SNAPSHOTS="$work/snapshots" SLOPINGVEE_GRAPHICS=none timeout 60 "$bin/bandopt" \
    > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expected=$(for n in 01 02 03 04 05 06; do echo "[chart: mode 9, 640 x 350, saved bandopt-$n.png]"; done)
[ "$(grep '^\[chart' transcript.txt)" = "$expected" ] || fail "chart lines: $(grep '^\[chart' transcript.txt)"
[ "$(ls snapshots)" = "$(printf 'bandopt-%s.png\n' 01 02 03 04 05 06 | head -c -1)" ] || fail "snapshots: $(ls snapshots)"
[ "$(md5sum snapshots/*.png | cut -d' ' -f1 | sort -u | wc -l)" -eq 6 ] || fail "two charts' snapshots are the same"

cat > check_charts.py <<'PY'
import csv, struct, sys, zlib

def png_pixels(name):
    """Width, height and the rows of pixel bytes of an 8-bit PNG, every chunk's CRC checked."""
    data = open(name, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', name
    at, idat, size = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack('>I', data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, (name, kind)
        if kind == b'IHDR':
            size = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
        if kind == b'IEND':
            break
    assert at == len(data), (name, 'bytes after IEND')
    width, height, depth, colour = size
    assert depth == 8, (name, depth)
    step = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * step
    assert len(raw) == height * (1 + stride), (name, len(raw))
    rows, above = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (1 + stride)], bytearray(raw[y * (1 + stride) + 1:(y + 1) * (1 + stride)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b, c = above[x], above[x - step] if x >= step else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            else: assert kind == 0, (name, 'filter', kind)
        rows.append(bytes(line))
        above = line
    return width, height, rows

pictures = []
for name in ['snapshots/bandopt-%02d.png' % n for n in range(1, 7)]:
    width, height, rows = png_pixels(name)
    assert (width, height) == (640, 350), (name, width, height)
    assert len(set(b''.join(rows))) >= 2, (name, 'one colour: no chart drawn')
    pictures.append(rows)
differing = sum(a != b for first, second in zip(*pictures[:2]) for a, b in zip(first, second))
assert differing > 100, ('the gain and SWR charts differ in', differing, 'pixels only')

def xy_rows(name, columns=3):
    """The title lines and the number rows of an XY chart file."""
    lines = open(name, newline='').read().split('\r\n')
    assert lines[-1] == '', (name, 'no CR LF at the end')
    head, rows = lines[:6], [[float(f) for f in line.split()] for line in lines[6:-1]]
    assert all(len(row) == columns for row in rows), name
    return head, rows

best = [r for r in csv.DictReader(open('SV_OPT.CSV', newline=''), strict=True) if r['rank'] == '1']
assert len(best) == 11 and all(r['status'] == 'ok' for r in best), best
gain_head, gain = xy_rows('SV_OPT11W.DAT')
swr_head, swr = xy_rows('SV_OPT11S.DAT')
assert gain_head[5].split() == ['Freq', '(MHz)', 'Model', '(dBi)', 'NEC-2', '(dBi)'], gain_head
assert swr_head[5].split() == ['Freq', '(MHz)', 'Model', 'SWR', 'NEC-2', 'SWR'], swr_head
assert len(gain) == len(swr) == 11, (len(gain), len(swr))
for g, s, r in zip(gain, swr, best):
    mhz = float(r['frequency_mhz'])
    assert g[0] == s[0] and abs(g[0] - mhz) <= 5e-7, (g, s, mhz)
    assert abs(g[1] - float(r['model_wanted_gain_dbi'])) <= 5e-5, (g, r)
    assert abs(g[2] - float(r['wanted_gain_dbi'])) <= 5e-5, (g, r)
    assert abs(s[2] - float(r['swr'])) <= 5e-5, (s, r)
    assert s[1] >= 1, s
impedance_head, impedance = xy_rows('SV_OPT11Z.DAT')
assert impedance_head[5] == 'Freq (MHz) | R (ohms) | X (ohms)', impedance_head
for z, r in zip(impedance, best):
    assert abs(z[0] - float(r['frequency_mhz'])) <= 5e-7, (z, r)
    assert abs(z[1] - float(r['feed_r_ohm'])) <= 5e-4 and abs(z[2] - float(r['feed_x_ohm'])) <= 5e-4, (z, r)
# The current chart: the band's edges and centre; along the leg (before the
# down-lead starts at the leg's length) the largest over the smallest is
# the CSV's leg current ratio of that frequency.
current_head, current = xy_rows('SV_OPT11I.DAT', 4)
assert current_head[5] == 'Distance (m) | 7 | 7.1 | 7.2', current_head
leg_m = float(current_head[2].split('from ')[1].split(' m')[0])
assert all(b[0] > a[0] for a, b in zip(current, current[1:])), 'distances not rising'
leg = [row for row in current if row[0] < leg_m]
assert 10 < len(leg) < len(current), (len(leg), len(current))
for column, r in ((1, best[0]), (2, best[5]), (3, best[10])):
    values = [row[column] for row in leg]
    ratio = max(values) / min(values)
    assert abs(ratio - float(r['leg_current_ratio'])) <= 2e-3 * ratio, (column, ratio, r['leg_current_ratio'])
print('ok')
PY
[ "$(python3 check_charts.py 2>&1 | tail -n 1)" = ok ] || { python3 check_charts.py >&2 || true; fail "the charts' files do not read back"; }
echo "pipe_bandopt_nec_charts: ok"
