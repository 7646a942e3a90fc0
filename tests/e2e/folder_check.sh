#!/usr/bin/env bash
# A folder the programs may not write into, run as a user who may not write
# there (root may write anywhere, so the programs run as "nobody"): each
# program that writes files stops at once, before its title screen or first
# prompt, with Error 70 naming the file and an advice line naming the
# folder; no key is read and nothing is written. The report wraps between
# words: at the 80 columns of the screen (pipe transcript and terminal) and
# at the width of a 60-column terminal on standard error.
set -euo pipefail
bin=$(cd "$1" && pwd)
command -v setpriv >/dev/null || { echo "SKIP: no setpriv"; exit 77; }
id nobody >/dev/null 2>&1 || { echo "SKIP: no user nobody to run as"; exit 77; }
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
# The programs must be reachable for that user.
as_nobody test -x "$bin/veemodel" || { echo "SKIP: nobody cannot run $bin/veemodel"; exit 77; }

fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt screen.txt; do [ -f "$work/$f" ] && { echo "--- $f:" >&2; cat -A "$work/$f" >&2; }; done; exit 1; }

folder="$work/read-only"
mkdir "$folder"
printf '12,640,480\r\n' > "$folder/HDWRE.CFG"
chmod 555 "$folder"
as_nobody test -w "$folder" && fail "nobody may write into the read-only folder"

advice="The files are written in the current folder, $folder: run it in a folder you may write to."
# program, keys, the file named in the report
for entry in "veemodel|x28,40,.2\n|SV_ELPAT.DAT" "apexopt|1\n|GRAFIX7.DAT" "rinfreq|.2\n|GRAFIX7.DAT" \
             "veecheck|q|SV_NEC1.NEC" "bandopt|7,7.3\n|SV_BEST.CSV"; do
  IFS='|' read -r program keys file <<< "$entry"
  status=0
  (cd "$folder" && printf "$keys" | as_nobody timeout 30 "$bin/$program" > "$work/out.txt" 2> "$work/err.txt") || status=$?
  [ "$status" -eq 70 ] || fail "$program: exit status $status, not 70"
  report="Error 70 (cannot write $file: no temporary file in the folder .: Permission denied)"
  [ "$(sed -n 1p "$work/err.txt")" = "$report" ] || fail "$program: the report on standard error"
  [ "$(sed -n 2p "$work/err.txt")" = "$advice" ] || fail "$program: the advice on standard error"
  # The transcript is the report alone, wrapped at 80 between words (its
  # lines joined by blanks give the report and the advice again): no
  # title, menu or prompt came before it.
  [ "$(paste -sd ' ' < "$work/out.txt")" = "$report $advice" ] || fail "$program: the transcript is not the report alone"
  [ "$(awk 'length > 80' "$work/out.txt" | wc -l)" -eq 0 ] || fail "$program: a transcript line wider than 80"
  [ "$(ls -A "$folder")" = "HDWRE.CFG" ] || fail "$program: files in the folder: $(ls -A "$folder")"
done

# The same folder writable for the user: the check passes and the dialogue
# starts (rinfreq's first prompt, then the end of the input).
writable="$work/writable"
mkdir "$writable"
chown nobody "$writable"
status=0
(cd "$writable" && printf '' | as_nobody timeout 30 "$bin/rinfreq" > "$work/out.txt" 2> "$work/err.txt") || status=$?
[ "$status" -eq 62 ] || fail "writable folder: status $status, not 62 (input past end at the first prompt)"
grep -q '^Enter element diameter' "$work/out.txt" || fail "writable folder: no first prompt"
[ -z "$(ls -A "$writable")" ] || fail "the check left a file: $(ls -A "$writable")"

# A 60-column terminal on standard error: the report wraps at 60 there.
pane_columns=60 pane_rows=20 start_pane "cd '$folder' && printf x | setpriv --reuid=nobody --regid=nogroup --clear-groups \
'$bin/veemodel' > '$work/out.txt'; echo \$? > '$work/status.txt'; exec sleep 600"
wait_for_file "the end of veemodel" status.txt
capture | sed '/^$/d' > "$work/screen.txt"
[ "$(cat "$work/status.txt")" = 70 ] || fail "60 columns: status $(cat "$work/status.txt")"
[ "$(paste -sd ' ' < "$work/screen.txt")" = "Error 70 (cannot write SV_ELPAT.DAT: no temporary file in the folder .: Permission denied) $advice" ] \
  || fail "60 columns: the report is not wrapped between words"
[ "$(awk 'length > 60' "$work/screen.txt" | wc -l)" -eq 0 ] || fail "60 columns: a line wider than 60"
[ "$(wc -l < "$work/screen.txt")" -ge 4 ] || fail "60 columns: the report was not wrapped"
stop_tmux

# An 80 x 24 terminal with the terminal machine: the report on the screen,
# wrapped at 80, at the start.
rm -f "$work/status.txt"
pane_columns=80 pane_rows=24 start_pane "cd '$folder' && setpriv --reuid=nobody --regid=nogroup --clear-groups \
'$bin/veemodel' 2> '$work/err.txt'; echo \$? > '$work/status.txt'; exec sleep 600"
wait_for_file "the end of veemodel on the terminal" status.txt
capture | sed '/^$/d' > "$work/screen.txt"
[ "$(cat "$work/status.txt")" = 70 ] || fail "terminal: status $(cat "$work/status.txt")"
grep -q "SLOPING VEE" "$work/screen.txt" && fail "terminal: the title screen came before the report"
[ "$(paste -sd ' ' < "$work/screen.txt")" = "Error 70 (cannot write SV_ELPAT.DAT: no temporary file in the folder .: Permission denied) $advice" ] \
  || fail "terminal: the report is not wrapped between words"
[ "$(awk 'length > 80' "$work/screen.txt" | wc -l)" -eq 0 ] || fail "terminal: a line wider than 80"
[ ! -s "$work/err.txt" ] || fail "terminal: the report went to standard error too"
echo "folder_check: ok"
