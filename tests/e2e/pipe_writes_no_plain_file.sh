#!/usr/bin/env bash
# Every file the programs write, with something that is no plain file under
# its name: a FIFO, a device node (made here with mknod; as root only), or a
# link to one of them. Each program ends with Error 75 naming the file, and
# the thing is still there as it was: a FIFO, or a device with its numbers;
# no temporary file is left. A link to nothing still gets its file.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() { echo "FAIL ($case_name): $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 5 "$f" >&2; }; done; exit 1; }

export SLOPINGVEE_GRAPHICS=none
veemodel_keys='x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n'
printf '9,640,350\r\n' > HDWRE.CFG
printf "$veemodel_keys" | "$bin/veemodel" > /dev/null
cp SV_ELPAT.DAT pattern.keep
mkdir kept

# Device nodes need root (and a container that allows them).
devices=yes
if ! mknod kept/probe c 1 3 2>/dev/null; then
  devices=no
  echo "pipe_writes_no_plain_file: device nodes not tried (mknod needs root with CAP_MKNOD); FIFOs and links only"
fi
rm -f kept/probe

# identity PATH: what stands there, with a device's major and minor numbers.
identity() { stat -c '%F %t:%T %i' "$1"; }

# check PROGRAM NAME KIND [link] [environment...]: KIND is fifo, char or
# block; with "link" NAME is a link to the thing in kept/. The program's keys
# are in $keys.
check() {
  local program=$1 name=$2 kind=$3 via=${4:-}
  shift 4 || shift $#
  case_name="$program, $name: $kind${via:+ through a link}"
  [ "$kind" = fifo ] || [ "$devices" = yes ] || return 0
  local thing=$name
  [ "$via" = link ] && thing=kept/thing
  rm -f "$name" "$thing"
  case $kind in
    fifo) mkfifo "$thing" ;;
    char) mknod "$thing" c 1 3 ;;
    block) mknod "$thing" b 240 7 ;;
  esac
  [ "$via" = link ] && ln -s "$work/kept/thing" "$name"
  local before
  before=$(identity "$thing")
  status=0
  printf "$keys" | env "$@" timeout 60 "$bin/$program" > out.txt 2> err.txt || status=$?
  [ "$status" -eq 75 ] || fail "exit status $status, not 75"
  local why="not a plain file"
  [ "$via" = link ] && why="$work/kept/thing is not a plain file"
  grep -qF "cannot write $(basename "$name"): $why)" err.txt || fail "the report does not name the file: $(cat err.txt)"
  [ "$(identity "$thing")" = "$before" ] || fail "$thing changed: $(identity "$thing"), was $before"
  [ "$via" != link ] || [ -L "$name" ] || fail "the link is no longer a link"
  [ -z "$(find . kept -maxdepth 1 -name '.*' -type f)" ] || fail "temporary files left: $(ls -A . kept)"
  rm -f "$name" "$thing"
}

for kind in fifo char block; do
  for via in "" link; do
    keys=$veemodel_keys
    for name in SV_ELPAT.DAT POL_PLOT.CFG SV_AZPAT.DAT; do check veemodel "$name" "$kind" "$via"; done
    mkdir -p shots
    check veemodel shots/veemodel-01.png "$kind" "$via" SLOPINGVEE_SNAPSHOTS="$work/shots"
    keys='0.2\n30,60,90\n3,30\nq'
    check rinfreq GRAFIX7.DAT "$kind" "$via"
    keys='1\r\n0,998.9\r\n7,14,31\r\nq'
    check apexopt GRAFIX7.DAT "$kind" "$via"
    keys='xq'
    cp pattern.keep SV_ELPAT.DAT
    for name in SV_NEC1.NEC SV_NEC3.NEC; do check veecheck "$name" "$kind" "$via"; done
    if command -v nec2c > /dev/null; then
      for name in SV_NEC2.OUT GRAFIX7.DAT; do check veecheck "$name" "$kind" "$via"; done
    elif [ "$kind$via" = fifo ]; then
      echo "pipe_writes_no_plain_file: no nec2c: veecheck's reports and chart not tried"
    fi
  done
done

# A link to nothing: its file is made, the link stays.
case_name="veemodel, SV_AZPAT.DAT: a link to nothing"
ln -s "$work/kept/new.dat" SV_AZPAT.DAT
printf "$veemodel_keys" | "$bin/veemodel" > out.txt 2> err.txt || fail "status $?"
[ -L SV_AZPAT.DAT ] && grep -q '^Eta\|^AZ' kept/new.dat || fail "no file at the end of the link"
echo "pipe_writes_no_plain_file: ok"
