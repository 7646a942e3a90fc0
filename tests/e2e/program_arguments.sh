#!/usr/bin/env bash
# The command line of all six programs, as a table: each case gives the
# arguments, the exit status, the stream written to and what it holds. Every
# case runs in a folder holding every file of the suite, with input that
# would drive a whole run and settings that would stop a program at its start
# (a snapshot folder that does not exist, a graphics value no terminal
# takes): the folder must be exactly as before (every file's bytes and
# times, the folder's own time), and nothing must be written but the answer.
# Under strace (when it can trace here) an answer opens nothing in the
# folder or for writing, no terminal, makes no ioctl and starts nothing.
set -euo pipefail
bin=$(cd "$1" && pwd)
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
programs=(veemodel grafix7 apexopt rinfreq infoscrn veecheck bandopt)
for program in "${programs[@]}"; do
  [ -x "$bin/$program" ] || { echo "program_arguments: skipped, $program is not built"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
cd "$work/folder"

case_name=""
fail() { echo "FAIL ($case_name): $*" >&2; for f in ../out.txt ../err.txt; do [ -s "$f" ] && { echo "--- $f:" >&2; head -c 2000 "$f" | cat -A >&2; }; done; exit 1; }

# Every file a program of the suite reads or writes, from real runs.
printf '12,640,480\r\n' > HDWRE.CFG
printf 'x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' > ../veemodel-keys.txt
"$bin/veemodel" < ../veemodel-keys.txt > /dev/null
cp SV_ELPAT.DAT GRAFIX7.DAT
for n in 1 2 3; do printf 'CM deck %s\r\nEN\r\n' $n > SV_NEC$n.NEC; printf 'report %s\r\n' $n > SV_NEC$n.OUT; done
# Old times, so that a file rewritten with the same bytes shows.
touch -d '2001-02-03 04:05:06' ./* .
state() { (cd "$work/folder" && find . -printf '%p %s %m %T@ %C@\n' | sort && sha256sum ./* | sort); }
state > ../before.txt

# The keys each program would take, so that a run that wrongly goes on
# finds its whole dialogue (from a file: a pipe's writer could see the
# answer's end as SIGPIPE).
keys_for() {
  case $1 in
    veemodel) cat ../veemodel-keys.txt ;;
    grafix7) printf 'q' ;;
    apexopt) printf '1\r\n0,998.9\r\n7,14,31\r\nq' ;;
    rinfreq) printf '0.2\n30,60,90\n3,30\nq' ;;
    *) printf 'xq\n' ;;
  esac
}

version=$(sed -n 's/^project(slopingvee VERSION \([0-9.]*\) .*/\1/p' "$source_tree/CMakeLists.txt")
[ -n "$version" ] || { case_name=version; fail "no version in CMakeLists.txt"; }

# arguments (| between them) | status | stream | what that stream holds
# (@help: the usage, @version: the version line, otherwise the bad argument,
# printed in the line as shown); the other stream must be empty.
cases=(
  "-h|0|out|@help"
  "--help|0|out|@help"
  "--version|0|out|@version"
  "--help|--version|0|out|@help"
  "--version|-h|0|out|@version"
  "-x|2|err|-x"
  "--HELP|2|err|--HELP"
  "-help|2|err|-help"
  "--version=1|2|err|--version=1"
  "-|2|err|-"
  "--|2|err|--"
  "|2|err|"
  "--help|extra|2|err|extra"
  "HDWRE.CFG|2|err|HDWRE.CFG"
  $'a\tb\x1b[2J|2|err|a\\x09b\\x1b[2J'
)

# grafix7 and bandopt take a FILE: a name is no bad argument there (the
# operand cases are their own tests, grafix7_plotter and pipe_bandopt_file),
# and an option beside it is answered.
file_cases=("--help|extra|0|out|@help" "extra|--version|0|out|@version" "a.dat|b.dat|2|err|b.dat")
takes_file() { [ "$1" = grafix7 ] || [ "$1" = bandopt ]; }
for program in "${programs[@]}"; do
  program_cases=()
  for entry in "${cases[@]}"; do
    if takes_file "$program" && { [ "$entry" = "--help|extra|2|err|extra" ] || [ "$entry" = "HDWRE.CFG|2|err|HDWRE.CFG" ]; }; then
      continue
    fi
    program_cases+=("$entry")
  done
  ! takes_file "$program" || program_cases+=("${file_cases[@]}")
  for entry in "${program_cases[@]}"; do
    IFS="|" read -r -a fields <<< "$entry|."
    # The last three fields are status, stream and content; the rest are the
    # arguments (an empty field is an empty argument).
    count=$((${#fields[@]} - 1))
    content=${fields[count - 1]}
    stream=${fields[count - 2]}
    expected_status=${fields[count - 3]}
    arguments=("${fields[@]:0:count - 3}")
    case_name="$program ${arguments[*]@Q}"
    status=0
    keys_for "$program" > ../keys.txt
    SLOPINGVEE_SNAPSHOTS="$work/no-such-folder" SLOPINGVEE_GRAPHICS=bogus \
      timeout 20 "$bin/$program" "${arguments[@]}" < ../keys.txt > ../out.txt 2> ../err.txt || status=$?
    [ "$status" -eq "$expected_status" ] || fail "exit status $status, not $expected_status"
    if [ "$stream" = out ]; then
      [ ! -s ../err.txt ] || fail "standard error is not empty"
      case $content in
        @help)
          usage_line="Usage: $program [-h | --help | --version]"
          case $program in grafix7 | bandopt) usage_line+=" [FILE]" ;; esac
          [ "$(head -n 1 ../out.txt)" = "$usage_line" ] || fail "the usage line"
          for part in "Files" "Environment:" "Exit status: 0" "2 for an argument" "man $program" "man -l man/$program.1"; do
            grep -qF "$part" ../out.txt || fail "the usage lacks '$part'"
          done
          [ "$(awk 'length > 79' ../out.txt)" = "" ] || fail "a usage line is wider than 79 columns"
          ;;
        @version) [ "$(cat ../out.txt)" = "$program (sloping-V antenna suite) $version" ] || fail "the version line" ;;
      esac
    else
      [ ! -s ../out.txt ] || fail "standard output is not empty"
      [ "$(wc -l < ../err.txt)" -eq 1 ] || fail "not one line on standard error"
      [ "$(cat ../err.txt)" = "$program: unknown argument '$content' (try '$program --help')" ] \
        || fail "the line: $(cat ../err.txt)"
    fi
    state > ../after.txt
    cmp -s ../before.txt ../after.txt || fail "the folder changed: $(diff ../before.txt ../after.txt | head -5)"
  done
done

# An answer that cannot be written is a report and its status, not silence.
case_name="--help to a full device"
status=0
"$bin/veemodel" --help > /dev/full 2> ../err.txt || status=$?
[ "$status" -eq 57 ] || fail "exit status $status, not 57"
[ "$(cat ../err.txt)" = "Error 57 (cannot write standard output: No space left on device)" ] || fail "the report"

# What an answer does, system call by system call.
case_name=strace
if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then
  calls=open,openat,openat2,creat,ioctl,execve,execveat,fork,vfork,clone,clone3,kill,tgkill,unlink,unlinkat,rename,renameat,renameat2,mkdir,mkdirat,rmdir,write,writev,pwrite64,truncate,ftruncate,chmod,fchmod,fchmodat,chown,fchown,fchownat,symlink,symlinkat,link,linkat,utimensat,socket,connect,setsid,setpgid
  for program in "${programs[@]}"; do
    for argument in --help --version --bogus; do
      case_name="strace $program $argument"
      keys_for "$program" > ../keys.txt
      strace -f -qq -e trace=$calls -o ../trace.txt "$bin/$program" "$argument" < ../keys.txt > /dev/null 2>&1 || true
      # The program's own start, the loader's (and a sanitizer's) read-only
      # opens of system files, the answer on standard output or error, and
      # the leak checker's thread of a sanitizer build at the exit (a thread
      # sharing the memory, never a process).
      unexpected=$(sed -E 's/^[0-9]+ +//' ../trace.txt | grep -vE \
        -e '^execve\("'"$bin/$program"'", ' \
        -e '^open(at)?\((AT_FDCWD, )?"/(etc|lib|lib64|usr|proc|sys)/[^"]*", O_RDONLY(\|O_CLOEXEC)?(\|O_DIRECTORY)?\) = ' \
        -e '^write\([12], ' \
        -e '^clone\(child_stack=[^,]*, flags=CLONE_VM\|CLONE_FS\|CLONE_FILES\|CLONE_UNTRACED\) = ' \
        -e '^\+\+\+ exited' || true)
      [ -z "$unexpected" ] || fail "unexpected system calls: $unexpected"
    done
  done
else
  echo "program_arguments: strace cannot trace here, the system call check is skipped"
fi
cmp -s ../before.txt <(state) || { case_name=strace; fail "the folder changed under strace"; }
echo "program_arguments: ok"
