#!/usr/bin/env bash
# infoscrn in a real terminal (tmux): the page from row 4 with rows 1-3
# empty and the cursor hidden, about 15 s of wall time with next to no
# processor time, keys pressed meanwhile (`abc` Enter among them) do not end
# it and are dropped before it ends, so none reaches the shell; the cursor
# is shown again at the end. Through a pipe: the transcript holds the page,
# the input's bytes (no typed keys) stay unread for what reads it next,
# exit status 0.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; for f in out.txt screen.txt time.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat -A "$f" >&2; }; done; exit 1; }

first_line='     This suite designs a terminated sloping-V wire antenna over real ground:'
last_line='     Thank you for using the suite, and good listening!'

# Pipe: the transcript holds the page; the input's bytes are not read.
status=0
printf 'abc\n' | { timeout 60 "$bin/infoscrn" > out.txt 2> err.txt; cat > rest.txt; } || status=$?
[ "$status" -eq 0 ] || fail "pipe run exit status $status"
grep -qxF "$first_line" out.txt || fail "the first page line is not in the transcript"
[ "$(tail -n 1 out.txt)" = "$last_line" ] || fail "the transcript does not end with the closing line"
[ "$(grep -c . out.txt)" -eq 17 ] || fail "the transcript does not hold the 17 text lines"
[ "$(cat rest.txt)" = abc ] || fail "the input was read: '$(cat rest.txt)' is left"

rm -f rest.txt
# Terminal: GNU time gives the wall and processor seconds of the run.
start_pane "/usr/bin/time -f '%e %U %S' -o time.txt '$bin/infoscrn'; read -r -t 30 rest; \
echo \"\$rest\" > rest.txt; exec sleep 600"
wait_until "the page at row 4" '[ "$(row 4)" = "$first_line" ] && [ "$(row 24)" = "$last_line" ]'
for r in 1 2 3; do [ -z "$(row $r)" ] || fail "row $r is not empty"; done
grep -q $'\e\\[?25l' raw.log || fail "the cursor was not hidden"
for key in abc Enter q Space typed; do
  tmux_cmd send-keys -t main "$key"
  sleep 1
  [ ! -s time.txt ] || fail "a key ($key) ended the wait"
done
wait_for_file "the end of infoscrn" time.txt
tmux_cmd send-keys -t main 'after' Enter
read -r wall_s user_s system_s < time.txt
awk -v wall="$wall_s" 'BEGIN { exit !(wall >= 14.8 && wall < 20) }' || fail "wall time $wall_s s, not about 15 s"
awk -v user_time="$user_s" -v system_time="$system_s" 'BEGIN { exit !(user_time + system_time < 0.5) }' \
  || fail "processor time $user_s + $system_s s: a busy wait?"
wait_for_file "the keys left for the shell" rest.txt
[ "$(cat rest.txt)" = after ] || fail "keys typed during the page reached the shell: '$(cat rest.txt)'"
# The cursor is shown again after it was hidden.
python3 - "$work/raw.log" <<'PY' || fail "the cursor is not shown again at the end"
import sys
log = open(sys.argv[1], "rb").read()
sys.exit(0 if log.rfind(b"\x1b[?25h") > log.rfind(b"\x1b[?25l") >= 0 else 1)
PY
echo "infoscrn_page: ok"
