#!/usr/bin/env bash
# Checks every shell script the repository tracks with shellcheck: the
# files ending in .sh and those whose first line runs sh or bash (./test,
# ./play, .ci/run, ...). Exits non-zero and shows what it found otherwise.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"
plonkaro_install shellcheck || exit 1
cd "$root" || exit 1
files=()
while IFS= read -r file; do
  [ -f "$file" ] || continue
  case "$file" in
  *.sh) files+=("$file") ;;
  *) head -n 1 "$file" | grep -Eq '^#!.*[/ ](ba)?sh( |$)' && files+=("$file") ;;
  esac
done < <(git ls-files)
if ! shellcheck "${files[@]}"; then
  echo "shellcheck found problems in the scripts above." >&2
  exit 1
fi
echo "shellcheck: ${#files[@]} scripts pass"
