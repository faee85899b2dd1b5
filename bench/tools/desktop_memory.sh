#!/usr/bin/env bash
# Peak resident memory (VmHWM) of the desktop game after a number of
# puzzles, and of the bare SDL2 program (plain, and drawing one texture) on
# the same display, one after the other. Run it on an X display of 1280 x 720 with no window manager
# (xvfb-run -s "-screen 0 1280x720x24"), where the game's window lies at
# the top left and window pixels are stage pixels.
#
#   desktop_memory.sh BUILD_DIR [PUZZLES]
#
# The finger is xdotool: a tap on a category box opens a puzzle, its tiles
# fall for a few seconds, and Escape leads back to the menu; the four
# categories take turns. The desktop game cannot be made to solve a
# puzzle from outside, so its puzzles are opened and left. A pixel of the
# screen tells each time whether the puzzle (its dark playfield) and then
# the menu (its sky) were shown. The renderer is SDL's choice, or what
# SDL_RENDER_DRIVER says, for all three programs alike. Prints (peak_mb the
# peak resident memory so far, rss_mb the resident memory now):
#   RESULT bare peak_mb <value>
#   RESULT bare_texture peak_mb <value>
#   RESULT bare_texture rss_mb <value>
#   RESULT desktop peak_mb_start <value>     1.5 s after start
#   RESULT desktop rss_mb_start <value>
#   RESULT desktop peak_mb <value>           after the puzzles
#   RESULT desktop rss_mb <value>
#   RESULT desktop puzzles_seen <count>      puzzles that were shown
#   RESULT desktop menus_seen <count>        returns to the menu that were shown
set -u
build=$1
puzzles=${2:-20}

# The game keeps its store in SDL's data folder: a scratch one, so that the
# player's own progress is never touched.
data=$(mktemp -d)
export XDG_DATA_HOME=$data
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$data"
}
trap cleanup EXIT

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
# The colour of one screen pixel, as #RRGGBB.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1; }
wait_for_window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" >/dev/null; }

# The bare program as it is, and drawing one texture (see bare_sdl.cpp).
for variant in bare bare_texture; do
  args=()
  [ "$variant" = bare_texture ] && args=(--texture)
  "$build/bare_sdl" "${args[@]}" 2>/dev/null &
  bare=$!
  pids+=("$bare")
  wait_for_window '^bare_sdl$' || { echo "the bare program showed no window" >&2; exit 1; }
  sleep 1.5
  echo "RESULT $variant peak_mb $(mb "$(peak_kb "$bare")")"
  echo "RESULT $variant rss_mb $(mb "$(rss_kb "$bare")")"
  kill "$bare"
  wait "$bare" 2>/dev/null
done

"$build/plonkaro" 2>/dev/null &
game=$!
pids+=("$game")
wait_for_window '^Plonkaro$' || { echo "the game showed no window" >&2; exit 1; }
sleep 1.5
echo "RESULT desktop peak_mb_start $(mb "$(peak_kb "$game")")"
echo "RESULT desktop rss_mb_start $(mb "$(rss_kb "$game")")"

# The centres of the four category boxes on the 1280 x 720 stage.
box_x=(171 513 855 1197)
box_y=368
# Right of where the tiles fall and below the badge: the playfield's dark
# background in a puzzle, the sky in the menu.
probe_x=1100
probe_y=200
seen=0
menus=0
for ((i = 0; i < puzzles; i++)); do
  xdotool mousemove "${box_x[i % 4]}" "$box_y" click 1
  sleep 3  # one second of loading, the slide, and the tiles' fall
  [ "$(pixel "$probe_x" "$probe_y")" = "#1A1A1A" ] && seen=$((seen + 1))
  xdotool key Escape
  sleep 1
  [ "$(pixel "$probe_x" "$probe_y")" != "#1A1A1A" ] && menus=$((menus + 1))
done
echo "RESULT desktop peak_mb $(mb "$(peak_kb "$game")")"
echo "RESULT desktop rss_mb $(mb "$(rss_kb "$game")")"
echo "RESULT desktop puzzles_seen $seen"
echo "RESULT desktop menus_seen $menus"
