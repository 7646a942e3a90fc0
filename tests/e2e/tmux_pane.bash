# Helpers for the end-to-end scripts that run a program in a real terminal:
# a detached tmux server of its own with one pane (80x25 unless
# $pane_columns and $pane_rows say otherwise; resize_pane changes it), a capture of what
# the pane shows, and bounded polling instead of fixed sleeps.
# Source it after `set -euo pipefail`; it needs $work (the test folder).

tmux_socket="sv-e2e-$$-$RANDOM"

tmux_cmd() { tmux -f /dev/null -L "$tmux_socket" "$@"; }

# A server stopped here is never reused: the next pane gets a socket of its
# own, since a new session on the socket of a server still shutting down
# can meet it exiting ("server exited unexpectedly").
stop_tmux() {
  tmux_cmd kill-server >/dev/null 2>&1 || true
  tmux_socket="sv-e2e-$$-$RANDOM"
}

# Start `command` (a shell command line, run by sh in $work) in the pane and
# log every byte the pane receives to $work/raw.log. The command waits for
# the log to be in place, so nothing the program writes is missed.
start_pane() {
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
  tmux_cmd new-session -d -s main -x "${pane_columns:-80}" -y "${pane_rows:-25}" -c "$work" \
    "while [ ! -e '$work/.logging' ]; do sleep 0.05; done; $1"
  # The window keeps the size it is given, attached client or not.
  tmux_cmd set-option -g window-size manual
  tmux_cmd pipe-pane -t main -o "cat >> '$work/raw.log'"
  : > "$work/.logging"
}

# The pane's 25 rows as text, one line each (trailing blanks trimmed).
capture() { tmux_cmd capture-pane -p -t main; }

# Row `r` of the capture in $work/screen.txt.
row() { sed -n "${1}p" "$work/screen.txt"; }

# Whether row $1 holds $3 starting at column $2.
text_at() {
  local line
  line=$(row "$1")
  [ "${line:$(($2 - 1)):${#3}}" = "$3" ]
}

# Poll (about 30 s at most, for slow machines) until the shell condition $2 holds, with a fresh
# capture in $work/screen.txt before each try; fail with description $1.
wait_until() {
  local description=$1 condition=$2 try
  for try in $(seq 300); do
    capture > "$work/screen.txt" 2>/dev/null || true
    if eval "$condition"; then return 0; fi
    sleep 0.1
  done
  echo "FAIL: timed out waiting for: $description" >&2
  echo "--- the pane shows:" >&2
  cat -A "$work/screen.txt" >&2 || true
  exit 1
}

# The bytes the pane's program has written so far (the size of raw.log).
output_size() { stat -c %s "$work/raw.log" 2>/dev/null || echo 0; }

# As wait_until, but only what the program wrote after it had written $2
# bytes counts: a screen that still shows what it showed before a key or a
# resize is not taken for the answer to it.
wait_after_output() {
  wait_until "$1" "[ \"\$(output_size)\" -gt $2 ] && { $3; }"
}

# Poll until file $2 exists and is complete (its writer ends it with a line end).
wait_for_file() {
  wait_until "$1" "[ -s '$2' ] && [ \"\$(tail -c 1 '$2' | od -An -c | tr -d ' ')\" = '\n' ]"
}

# Number of screen rows holding anything.
non_empty_rows() { grep -c . "$work/screen.txt" || true; }

# Resize the pane (and its window) to $1 columns by $2 rows.
resize_pane() { tmux_cmd resize-window -t main -x "$1" -y "$2"; }

# The pane with its colours (SGR sequences), as capture but with -e.
capture_colours() { tmux_cmd capture-pane -p -e -t main; }

# The terminal settings of the pane's terminal, read from outside.
pane_stty() { stty -a < "$(tmux_cmd display-message -p -t main '#{pane_tty}')"; }

# Start an interactive bash with job control in the pane (prompt "$ ").
start_shell_pane() { start_pane "PS1='$ ' exec bash --norc --noprofile -i"; }

# The end of a grafix7 chart in the pane, started with its snapshots in
# $work/tty-snapshots, stty -g in before.txt/after.txt, its status in
# status.txt and standard error in errors.txt: the chart drawn (when
# snapshots are on, $1 = yes) and still waiting, then `q` ends the run with
# status 0, the terminal settings as before and nothing on standard error.
# Needs the caller's fail().
end_plotter_in_pane() {
  if [ "$1" = yes ]; then
    wait_until "the drawn chart (its snapshot)" '[ -s tty-snapshots/grafix7-01.png ]'
    [ ! -e status.txt ] || fail "the program ended before the key"
  fi
  tmux_cmd send-keys -t main q
  wait_for_file "the end of the run" status.txt
  wait_for_file "the terminal settings after the run" after.txt
  [ "$(cat status.txt)" = 0 ] || fail "terminal run exit status $(cat status.txt)"
  cmp -s before.txt after.txt || fail "terminal settings differ after the run"
  [ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
}
