#!/usr/bin/env bash
# What a run leaves in its store, read back as the next start finds it: a round the summary
# reports is a round whose best score and statistics are stored, whether the run waited for
# its game over (--rounds) or ended during the abduction (--seconds); and a window stopped
# from outside in the main menu closes its store as a closed window does.
#   progress_run_test.sh SKYLORN WORK_DIR
set -uo pipefail

game=$1
work=$2
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"

stored() { sqlite3 "$1/skylorn.db" "SELECT value FROM entries WHERE key = '$2'"; }

# The summary's round against the store of a run that started from an empty one.
agrees() {
  local name=$1 data=$2 round=$3 key type
  [ "$(printf '%s' "$round" | jq '.score')" -gt 0 ] || fail "$name: the round scored nothing: $round"
  key="NS$(printf '%s' "$round" | jq '.stage')"
  [ "$(stored "$data" "$key")" = "$(printf '%s' "$round" | jq '.score')" ] ||
    fail "$name: $key holds '$(stored "$data" "$key")', the summary says $round"
  [ "$(stored "$data" opStatistics0)" = "$(printf '%s' "$round" | jq '.score')" ] ||
    fail "$name: the cores collected are not the round's score: $(stored "$data" opStatistics0)"
  for type in 1 2 3 4 5; do
    [ "$(stored "$data" "opStatistics$((2 * type))")" = "$(printf '%s' "$round" | jq ".destroyed.bot0$type")" ] ||
      fail "$name: robots of type $type destroyed differ from the summary: $round"
  done
}

whole="$work/whole"
out=$("$game" --headless --autoplay --rounds 1 --seed 1 --data-dir "$whole" --seconds 4000 2>&1) ||
  fail "the one-round run exited with $?: $out"
round=$(printf '%s\n' "$out" | jq -c 'select(has("round"))')
agrees "--rounds 1" "$whole" "$round"

# The same round again, stopped two seconds into the abduction that the first run waited out.
ended=$(printf '%s\n' "$out" | jq 'select(has("scene")) | .seconds - 2')
cut="$work/cut"
out=$("$game" --headless --autoplay --seconds "$ended" --seed 1 --data-dir "$cut" 2>&1) ||
  fail "the run stopped in the abduction exited with $?: $out"
[ "$(printf '%s\n' "$out" | jq -c 'select(has("round"))')" = "$round" ] ||
  fail "the run stopped in the abduction reports another round: $out"
agrees "stopped in the abduction" "$cut" "$round"

# A window in the main menu, stopped with SIGTERM, ends its loop and closes its files, also
# where SDL is told to leave the signals alone.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" # the GL driver's, not ours
export XDG_CACHE_HOME="$work/cache"
for sdl_signals in 0 1; do
  data="$work/window-$sdl_signals"
  SDL_NO_SIGNAL_HANDLERS=$sdl_signals SDL_AUDIODRIVER=dummy "$(dirname "$0")/with_virtual_x.sh" \
    "$game" --data-dir "$data" >"$work/window.log" 2>&1 &
  runner=$!
  # The main menu's first start stores its defaults; then it is up. The file is read only
  # once the game has it in WAL mode, so that no reader stands in the way of the switch.
  for _ in $(seq 1 600); do
    [ -e "$data/skylorn.db-wal" ] && [ "$(stored "$data" FirstAccess 2>/dev/null)" = 1 ] && break
    sleep 0.1
  done
  [ "$(stored "$data" FirstAccess)" = 1 ] || fail "the main menu never came up: $(cat "$work/window.log")"
  pid=$(pgrep -n -f -- "^$game --data-dir $data") || fail "no game process for $data"
  kill -TERM "$pid"
  wait "$runner"
  status=$?
  [ $status -eq 0 ] || fail "SDL_NO_SIGNAL_HANDLERS=$sdl_signals: the stopped window exited with $status"
  [ ! -e "$data/skylorn.db-wal" ] && [ ! -e "$data/services.db-wal" ] ||
    fail "SDL_NO_SIGNAL_HANDLERS=$sdl_signals: the stopped window left its files open: $(ls "$data")"
  [ "$(sqlite3 "$data/skylorn.db" 'PRAGMA integrity_check')" = ok ] ||
    fail "SDL_NO_SIGNAL_HANDLERS=$sdl_signals: the store is damaged"
done
echo "progress runs: ok"
