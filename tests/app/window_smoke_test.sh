#!/usr/bin/env bash
# Opens the game's real window under a virtual X server, photographs a frame and checks
# that the picture shows a scene and that the run printed no warning or error. The
# player's own data folder is left alone.
#   window_smoke_test.sh SKYLORN IMAGE_CHECK WORK_DIR
set -uo pipefail

game=$1
image_check=$2
work=$3
mkdir -p "$work"
shot="$work/window_smoke.png"
log="$work/window_smoke.log"
rm -f "$shot"

# No sound card on CI machines: the dummy driver keeps the run quiet instead of warning.
# The GL driver and D-Bus keep allocations to the end of the process, which a sanitizer
# build would report as leaks of ours; the headless runs still check our own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The shader caches (the driver's and the game's) go beside the test's files, not the user's.
export XDG_CACHE_HOME="$work/cache"
SDL_AUDIODRIVER=dummy "$(dirname "$0")/with_virtual_x.sh" \
  "$game" --screenshot "$shot" --frames 30 --seed 1 --data-dir "$work/data" >"$log" 2>&1
status=$?
cat "$log"
if [ $status -ne 0 ]; then
  echo "FAIL: the game exited with $status"
  exit 1
fi
if grep -qiE 'warning|error' "$log"; then
  echo "FAIL: the run printed a warning or an error"
  exit 1
fi
"$image_check" "$shot" || { echo "FAIL: the screenshot looks blank"; exit 1; }

# A store the game cannot use is left alone and reported once, though a window run has
# more than one service that could open it; the window still comes up.
unusable="$work/unusable"
rm -rf "$unusable"
mkdir -p "$unusable/skylorn.db"
SDL_AUDIODRIVER=dummy "$(dirname "$0")/with_virtual_x.sh" \
  "$game" --screenshot "$work/unusable.png" --frames 5 --seed 1 --data-dir "$unusable" >"$log" 2>&1
status=$?
cat "$log"
[ $status -eq 0 ] || { echo "FAIL: a run with an unusable store exited with $status"; exit 1; }
said=$(grep -c 'skylorn.db' "$log")
[ "$said" -eq 1 ] || { echo "FAIL: the unusable store was reported $said times, not once"; exit 1; }
[ -d "$unusable/skylorn.db" ] && [ -z "$(ls -A "$unusable/skylorn.db")" ] ||
  { echo "FAIL: the unusable store was touched"; exit 1; }

# A screenshot that cannot be written fails the run.
SDL_AUDIODRIVER=dummy "$(dirname "$0")/with_virtual_x.sh" \
  "$game" --screenshot /dev/full --frames 2 --data-dir "$work/data" >"$log" 2>&1
status=$?
[ $status -ne 0 ] || { echo "FAIL: a screenshot written to a full disk exited with 0"; exit 1; }
grep -q 'cannot write the screenshot /dev/full' "$log" ||
  { echo "FAIL: the failed screenshot was not reported: $(cat "$log")"; exit 1; }
# The pilot plays in a window too, and goes straight into a round to do it.
SDL_AUDIODRIVER=dummy "$(dirname "$0")/with_virtual_x.sh" \
  "$game" --autoplay --screenshot "$work/autoplay.png" --frames 30 --seed 1 --stats \
  --data-dir "$work/autoplay-data" >"$log" 2>/dev/null
status=$?
[ $status -eq 0 ] || { echo "FAIL: a window autoplay run exited with $status"; exit 1; }
grep -q '"scene":"scene_stageBase"' "$log" ||
  { echo "FAIL: a window autoplay run did not open a round: $(cat "$log")"; exit 1; }
echo "window smoke: ok"
