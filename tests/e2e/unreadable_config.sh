#!/usr/bin/env bash
# An HDWRE.CFG that cannot be read, at the start of grafix7 and of veemodel:
# a folder of that name, a FIFO nobody writes to, a link to /dev/zero (which
# would never end) and a file without read permission (run as an
# unprivileged user, since root reads it anyway). Each is a clear report and
# its error number at once, never a hang or a crash, with the line on what
# the file holds and where an example stands; veemodel writes no file.
set -euo pipefail
bin=$(cd "$1" && pwd)
for program in grafix7 veemodel; do
  [ -x "$bin/$program" ] || { echo "unreadable_config: skipped, $bin/$program is not built"; exit 77; }
done
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() { echo "FAIL ($case_name): $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 3 "$f" >&2; }; done; exit 1; }

printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nqq13\nqqn\n' > veemodel-keys.txt
printf 'q' > grafix7-keys.txt
# A chart file for grafix7: the one of the worked example's elevation pattern.
printf '12,640,480\r\n' > HDWRE.CFG
"$bin/veemodel" < veemodel-keys.txt > /dev/null
cp SV_ELPAT.DAT GRAFIX7.DAT
export SLOPINGVEE_GRAPHICS=none

# check <program> <expected status> <expected report> [runner...]
check() {
  local program=$1 expected_status=$2 expected_report=$3
  shift 3
  rm -f SV_ELPAT.DAT SV_AZPAT.DAT POL_PLOT.CFG out.txt err.txt
  status=0
  timeout 20 "$@" "$bin/$program" < "$program-keys.txt" > out.txt 2> err.txt || status=$?
  [ "$status" -ne 124 ] || fail "$program hung"
  [ "$status" -eq "$expected_status" ] || fail "$program: exit status $status, not $expected_status"
  # Both name what the file holds and where an example stands.
  expected_report+=$'\n'"$advice"
  if [ "$program" = veemodel ]; then
    [ ! -e SV_ELPAT.DAT ] && [ ! -e POL_PLOT.CFG ] || fail "veemodel wrote a file"
    [ "$(tr -d ' \n' < out.txt)" = "$(printf '%s' "$expected_report" | tr -d ' \n')" ] \
      || fail "veemodel: the transcript is more than the report"
  fi
  [ "$(cat err.txt)" = "$expected_report" ] || fail "$program: report '$(cat err.txt)'"
  # The transcript ends with it, over the rows of the screen's 80 columns.
  expected_tail=$(printf '%s' "$expected_report" | tr -d ' \n')
  [ "$(tr -d ' \n' < out.txt | tail -c "${#expected_tail}")" = "$expected_tail" ] \
    || fail "$program: the transcript does not end with the report"
}
advice="HDWRE.CFG holds the charts' screen mode, width, height, for example 12,640,480 \
(make run keeps one in work/, make install puts one in PREFIX/share/doc/slopingvee/examples/)"

not_plain='Error 75 (cannot read HDWRE.CFG: not a plain file)'
for kind in folder fifo zero; do
  rm -rf HDWRE.CFG
  case $kind in
    folder) mkdir HDWRE.CFG ;;
    fifo) mkfifo HDWRE.CFG ;;
    zero) ln -s /dev/zero HDWRE.CFG ;;
  esac
  for program in grafix7 veemodel; do
    case_name="HDWRE.CFG as a $kind"
    check "$program" 75 "$not_plain"
  done
done

rm -rf HDWRE.CFG
printf '12,640,480\r\n' > HDWRE.CFG
chmod 000 HDWRE.CFG
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    chown nobody . GRAFIX7.DAT
    unprivileged=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  else
    echo "unreadable_config: permission case skipped, no unprivileged user to run as"
    unprivileged=()
  fi
else
  unprivileged=(env)
fi
if [ ${#unprivileged[@]} -gt 0 ]; then
  for program in grafix7 veemodel; do
    case_name="HDWRE.CFG without read permission"
    check "$program" 70 'Error 70 (cannot read HDWRE.CFG: Permission denied)' "${unprivileged[@]}"
  done
fi
echo "unreadable_config: ok"
