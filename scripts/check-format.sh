#!/usr/bin/env bash
# Checks that every C++ file the repository tracks is in the house style
# (.clang-format); exits non-zero and lists what differs otherwise.
# `scripts/check-format.sh --fix` formats them instead.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"
plonkaro_install clang-format || exit 1
cd "$root" || exit 1
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.h.in')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Some files are not in the house style: scripts/check-format.sh --fix formats them." >&2
  exit 1
fi
echo "format: ${#files[@]} files in the house style"
