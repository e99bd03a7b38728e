#!/usr/bin/env bash
# The path every player walks, through the real app loop and the keys a player presses:
# main menu, Play, Normal, Start, a round paused and left for the main menu, the options,
# another round to its game over, play again, and from that game over back to the menu;
# after the last round, back to the menu and out through its Quit.
# Headless the whole lap and into the next; in a window (where each frame is drawn) the
# scene switches up to the second round. A stuck screen, a crash, a sanitizer report or a
# warning fails it.
#   player_path_test.sh SKYLORN WORK_DIR
set -uo pipefail

game=$1
work=$2
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
log="$work/path.log"
err="$work/path.err"

"$game" --headless --autoplay --menus --rounds 3 --seed 7 --data-dir "$work/headless" \
  >"$log" 2>"$err" || fail "the headless walk exited with $?: $(cat "$err")"
grep -qiE 'warning|error|sanitizer' "$err" && fail "the headless walk printed: $(cat "$err")"
[ "$(jq -c 'select(has("round"))' "$log" | wc -l)" -eq 3 ] || fail "not three rounds: $(cat "$log")"
jq -e 'select(has("walk")) | .walk.laps >= 1 and .walk.steps > 16 and .scene == "scene_Main"' \
  "$log" >/dev/null ||
  fail "the headless walk did not go around the menus: $(tail -1 "$log")"
echo "headless: $(tail -1 "$log")"

# The window takes real frames' worth of drawing, so it walks a shorter stretch; fixed steps
# (a screenshot run) keep it the same walk every time.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" # the GL driver's own
export XDG_CACHE_HOME="$work/cache"
SDL_AUDIODRIVER=dummy "$(dirname "$0")/with_virtual_x.sh" \
  "$game" --autoplay --menus --seed 7 --frames 2400 --stats --screenshot "$work/path.png" \
  --data-dir "$work/window" >"$log" 2>"$err" || fail "the window walk exited with $?: $(cat "$err")"
grep -qiE 'warning|error|sanitizer' "$err" && fail "the window walk printed: $(cat "$err")"
jq -e 'select(has("walk")) | .scene == "scene_stageBase" and .walk.steps >= 13' "$log" \
  >/dev/null || fail "the window walk did not reach its second round: $(tail -1 "$log")"
echo "window: $(tail -1 "$log" | jq -c '{scene, frames, walk}')"
echo "player path: ok"
