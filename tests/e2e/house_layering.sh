#!/usr/bin/env bash
# The house: each library folder may include only its own headers and those
# of the folders it is built on (the sv_library lines of CMakeLists.txt,
# followed through). A header included across that line, console/ reaching
# into terminal/ or pipe/ for one, fails here with the file and the include.
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
cd "$source_tree"

declare -A deps
while read -r name rest; do
  deps[$name]="$rest"
done < <(sed -n 's/^sv_library(\([a-z0-9_]*\)\(.*\))$/\1\2/p' CMakeLists.txt)
[ "${#deps[@]}" -ge 5 ] || { echo "FAIL: found only ${#deps[@]} libraries in CMakeLists.txt" >&2; exit 1; }

# Every folder a library stands on, directly or through another.
closure() {
  local -A seen=()
  local todo=("$1") folder dep
  while [ ${#todo[@]} -gt 0 ]; do
    folder=${todo[0]}; todo=("${todo[@]:1}")
    for dep in ${deps[$folder]}; do
      [ -n "${seen[$dep]:-}" ] && continue
      seen[$dep]=1; todo+=("$dep")
    done
  done
  echo "${!seen[@]}"
}

failed=0
for folder in "${!deps[@]}"; do
  allowed=" $folder $(closure "$folder") "
  while IFS=: read -r file line include; do
    target=$(sed -n 's/^#include "\([a-z0-9_]*\)\/.*/\1/p' <<< "$include")
    [ -n "$target" ] || continue
    # Only the suite's own folders count; system headers are not in quotes.
    [ -n "${deps[$target]+set}" ] || continue
    case "$allowed" in
      *" $target "*) ;;
      *) echo "FAIL: $file:$line includes $target/ but $folder/ is not built on it: $include" >&2; failed=1 ;;
    esac
  done < <(grep -n '^#include "' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done
[ "$failed" = 0 ] || exit 1
echo "ok: ${#deps[@]} folders include only what they are built on"
