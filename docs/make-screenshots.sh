#!/usr/bin/env bash
# Makes the README's screenshots with the headless runner:
#   docs/make-screenshots.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
runner="${1:-$here/../build}/plonkaro-script"
cd "$here"
"$runner" --seed 7 <<'SCRIPT'
# The menu with some progress.
set animals ["hund", "katze", "maus", "pferd", "esel", "fuchs", "wolf"]
set sport ["tennis", "golf", "judo"]
set allePunkte 8650
open MarvoltHomeView
wait 500
shot menu.png
# A puzzle whose tiles have come to rest, one of them held up by the finger.
tap-on _nahrungBox
wait 9000
press 74 488
frames 2
move 74 420
frames 3
move 120 330
frames 3
move 200 260
frames 3
move 260 230
frames 12
shot puzzle.png
release
# Solved: the result with its stars.
solve
wait 1000
shot result.png
SCRIPT
echo "wrote $here/menu.png, puzzle.png, result.png"
