#!/usr/bin/env bash
# A disk that fills up while a program writes one of its files: on a small
# tmpfs holding the previous version of every file, the free space is set to
# exactly what the writes before the chosen one need, so that this write is
# the first to find the disk full. Then: the fatal report naming the file
# (Error 61), the previous file byte-identical, the files written before it
# complete and new, and no temporary file left behind. For every file each
# program writes, in the order it writes them.
# Needs root to mount the tmpfs (as in CI); skipped (status 77) otherwise.
set -euo pipefail
bin=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "full_disk: skipped, mounting a small tmpfs needs root"
  exit 77
fi
work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
if ! mount -t tmpfs -o size=4m,mode=0755 sv-full-disk "$disk" 2>"$work/mount.txt"; then
  echo "full_disk: skipped, cannot mount a tmpfs here: $(cat "$work/mount.txt")"
  rm -rf "$work"
  exit 77
fi
trap 'umount "$disk" 2>/dev/null || umount -l "$disk"; rm -rf "$work"' EXIT

case_name=""
fail() {
  echo "FAIL ($case_name): $*" >&2
  for f in "$work/out.txt" "$work/err.txt"; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 5 "$f" >&2; }; done
  exit 1
}

page_bytes=$(stat -f -c %S "$disk")
pages_of() { echo $(( ($(stat -c %s "$1") + page_bytes - 1) / page_bytes )); }

# Run `program` in folder $2 with the keys $3 (a printf format); status in $status.
run_in() {
  status=0
  (cd "$2" && printf "$3" | timeout 60 "$bin/$1" > "$work/out.txt" 2> "$work/err.txt") || status=$?
}

# The files of a reference run in a folder of its own on the ordinary disk:
# reference <folder> <program> <keys> <input files to copy in>...
reference() {
  local folder=$1 program=$2 keys=$3
  case_name="reference run of $program"
  shift 3
  rm -rf "$folder"
  mkdir -p "$folder"
  for input in "$@"; do cp "$input" "$folder/"; done
  run_in "$program" "$folder" "$keys"
  [ "$status" -eq 0 ] || fail "the reference run of $program in $folder failed with status $status"
}

# Whether two files hold the same; nec2c's reports differ in their timings only.
same_content() {
  if [[ $1 == *.OUT ]]; then
    cmp -s <(grep -v ' msec' "$1") <(grep -v ' msec' "$2")
  else
    cmp -s "$1" "$2"
  fi
}

# expect_full_disk <program> <keys> <old folder> <new folder> <k> <written files in order>...
# The k-th write (from 1) is the one that finds the disk full.
expect_full_disk() {
  local program=$1 keys=$2 old=$3 new=$4 k=$5
  shift 5
  local writes=("$@") target=${writes[$((k - 1))]}
  case_name="$program writing $target (write $k)"
  find "$disk" -mindepth 1 -delete
  mkdir "$disk/keep"
  # The previous version of every file, also linked from keep/ so that
  # replacing it gives no space back.
  for file in "$old"/*; do
    cp "$file" "$disk/"
    ln "$disk/$(basename "$file")" "$disk/keep/"
  done
  for input in "${inputs[@]}"; do cp "$input" "$disk/"; done
  local needed=0 i
  for ((i = 0; i < k - 1; i++)); do needed=$((needed + $(pages_of "$new/${writes[$i]}"))); done
  local available
  available=$(stat -f -c %a "$disk")
  head -c $(( (available - needed) * page_bytes )) /dev/zero > "$disk/keep/filler"
  [ "$(stat -f -c %a "$disk")" -eq "$needed" ] || fail "could not leave $needed pages free"

  run_in "$program" "$disk" "$keys"
  [ "$status" -eq 61 ] || fail "exit status $status, not 61 (disk full)"
  [ "$(cat "$work/err.txt")" = "Error 61 (cannot write $target: No space left on device)" ] \
    || fail "the report is not the disk-full report naming $target: $(cat "$work/err.txt")"
  [ "$(tail -n 1 "$work/out.txt")" = "$(cat "$work/err.txt")" ] || { cat -A "$work/out.txt" | tail -n 4; fail "the transcript does not end with the report"; }
  cmp -s "$disk/$target" "$old/$target" || fail "$target is not the previous file any more"
  for ((i = 0; i < k - 1; i++)); do
    same_content "$disk/${writes[$i]}" "$new/${writes[$i]}" || fail "${writes[$i]}, written before, is not the new file"
  done
  local leftovers
  leftovers=$(find "$disk" -maxdepth 1 -name '.*' -printf '%f\n')
  [ -z "$leftovers" ] || fail "temporary files left behind: $leftovers"
}

printf '12,640,480\r\n' > "$work/HDWRE.CFG"
inputs=("$work/HDWRE.CFG")
export SLOPINGVEE_GRAPHICS=none
unset SLOPINGVEE_SNAPSHOTS

# veemodel: the worked example over the files of a 14 MHz run.
veemodel_keys='x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\nqq13\nqqn\n'
# Each pattern file, then its polar plot rewrites POL_PLOT.CFG.
veemodel_writes=(SV_ELPAT.DAT POL_PLOT.CFG SV_AZPAT.DAT POL_PLOT.CFG)
reference "$work/veemodel-old" veemodel 'x14,60,.2\n13,.005\n0\n12\n8\n30,45,60\nqq20\nqqn\n' "${inputs[@]}"
reference "$work/veemodel-new" veemodel "$veemodel_keys" "${inputs[@]}"
rm "$work"/veemodel-*/HDWRE.CFG
for k in $(seq ${#veemodel_writes[@]}); do
  expect_full_disk veemodel "$veemodel_keys" "$work/veemodel-old" "$work/veemodel-new" "$k" "${veemodel_writes[@]}"
done

# apexopt and rinfreq: GRAFIX7.DAT over the chart of the other program.
reference "$work/rinfreq-old" rinfreq '0.2\n30,60,90\n3,30\nq' "${inputs[@]}"
reference "$work/apexopt-old" apexopt '1\n0,998.9\n7,14,31\nq' "${inputs[@]}"
reference "$work/apexopt-new" apexopt '1\n0,998.9\n7,14,31\nq' "${inputs[@]}"
reference "$work/rinfreq-new" rinfreq '0.2\n30,60,90\n3,30\nq' "${inputs[@]}"
rm "$work"/apexopt-*/HDWRE.CFG "$work"/rinfreq-*/HDWRE.CFG
expect_full_disk apexopt '1\n0,998.9\n7,14,31\nq' "$work/rinfreq-old" "$work/apexopt-new" 1 GRAFIX7.DAT
expect_full_disk rinfreq '0.2\n30,60,90\n3,30\nq' "$work/apexopt-old" "$work/rinfreq-new" 1 GRAFIX7.DAT

# veecheck on the worked example over the decks, reports and charts of the
# 14 MHz design: the decks (fine, then coarse, of each length), then one
# report per solve in the same order, then the charts of the lengths and the
# overview.
if [ -x "$bin/../libexec/slopingvee/nec2c" ]; then
  reference "$work/veecheck-old" veecheck 'xq' "$work/HDWRE.CFG" "$work/veemodel-old/SV_ELPAT.DAT"
  reference "$work/veecheck-new" veecheck 'xq' "$work/HDWRE.CFG" "$work/veemodel-new/SV_ELPAT.DAT"
  rm "$work"/veecheck-*/HDWRE.CFG "$work"/veecheck-old/SV_ELPAT.DAT
  veecheck_writes=(SV_NEC1.NEC SV_NEC1C.NEC SV_NEC2.NEC SV_NEC2C.NEC SV_NEC3.NEC SV_NEC3C.NEC
    SV_NEC1.OUT SV_NEC1C.OUT SV_NEC2.OUT SV_NEC2C.OUT SV_NEC3.OUT SV_NEC3C.OUT
    SV_CMP1.DAT SV_CMP2.DAT SV_CMP3.DAT GRAFIX7.DAT)
  inputs=("$work/HDWRE.CFG" "$work/veemodel-new/SV_ELPAT.DAT")
  for k in $(seq ${#veecheck_writes[@]}); do
    expect_full_disk veecheck 'xq' "$work/veecheck-old" "$work/veecheck-new" "$k" "${veecheck_writes[@]}"
  done
else
  echo "full_disk: veecheck not checked, the suite's solver was not built (see README, \"The NEC-2 solver\")"
fi
echo "full_disk: ok"
