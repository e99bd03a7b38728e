#!/usr/bin/env bash
# Kills headless autoplay runs with SIGKILL at random moments, KILLS times, on one store;
# after every kill the store must pass SQLite's
# integrity check and hold every value committed before the kill. Run by hand (it takes a
# while; `make soak` runs it 1,000 times); prints one line per run and the totals.
#   tools/store_soak.sh [SKYLORN] [KILLS] [SEED]
#
# What "committed before the kill" means here, from outside the game:
#  - a reader polling the file meanwhile saw it: nothing it saw may be gone or lower after;
#  - every round the run reported had its game over first, which writes the statistics and
#    the best score: rounds lost grow by that many rounds (or one more, when the kill came
#    between a game over's write and its report), cores collected by at least their scores,
#    each stage's normal best reaches each such round's score;
#  - statistics, best scores and the score-achievement threshold never go down, and once the
#    first start has written the settings they stay.
set -uo pipefail

game=${1:-build/skylorn}
target=${2:-200}
seed=${3:-$RANDOM}
RANDOM=$seed

command -v sqlite3 >/dev/null || { echo "store_soak: sqlite3 is missing (scripts/setup)"; exit 2; }
command -v jq >/dev/null || { echo "store_soak: jq is missing (scripts/setup)"; exit 2; }
[ -x "$game" ] || { echo "store_soak: no game at $game (make build)"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
store="$data/skylorn.db"
monotone_keys=(opStatistics{0..10} NS1 NS2 NS3 DS1 DS2 DS3 scoreAchievement)
settings_keys=(opSettings{0..6} opOptions{0..2} FirstAccess)

failures=0
fail() {
  echo "FAIL (run $run): $*"
  failures=$((failures + 1))
}

# key=value lines of the store, read as any other program would.
snapshot() {
  [ -f "$store" ] || return 0
  sqlite3 -readonly -cmd '.timeout 2000' "$store" \
    "SELECT key || '=' || value FROM entries WHERE typeof(value) = 'integer'" 2>/dev/null
}

value() { # value KEY SNAPSHOT-FILE
  sed -n "s/^$1=//p" "$2" | head -1
}

lost() { # rounds lost in a snapshot
  local sum=0 v
  for i in 1 3 5 7 9; do
    v=$(value "opStatistics$i" "$1")
    sum=$((sum + ${v:-0}))
  done
  echo $sum
}

# The highest value each monotone key had in any snapshot taken while the run went on.
watch() {
  while :; do
    snapshot >>"$work/seen.raw"
    sleep 0.05
  done
}

run=0
rounds=0
committed=0
killed_elsewhere=0
killed_before_report=0
: >"$work/before"
start=$(date +%s)

while [ $run -lt "$target" ]; do
  run=$((run + 1))
  stage=$((RANDOM % 3 + 1))
  run_seed=$((RANDOM * 32768 + RANDOM))
  : >"$work/seen.raw"
  "$game" --headless --autoplay --stage "$stage" --seed "$run_seed" --data-dir "$data" \
    --seconds 100000 >"$work/out" 2>"$work/err" &
  pid=$!
  watch &
  watcher=$!
  # Anywhere from the store's first writes to a few rounds in (a headless round takes a
  # fraction of a second).
  ms=$((RANDOM % 1500))
  delay=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  kill "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
  snapshot >"$work/after"

  check=$(sqlite3 "$store" 'PRAGMA integrity_check' 2>&1)
  [ "$check" = ok ] || fail "integrity check of the store: $check"
  if [ -f "$data/services.db" ]; then
    check=$(sqlite3 "$data/services.db" 'PRAGMA integrity_check' 2>&1)
    [ "$check" = ok ] || fail "integrity check of the services file: $check"
  fi

  for key in "${monotone_keys[@]}"; do
    before=$(value "$key" "$work/before")
    after=$(value "$key" "$work/after")
    if [ -n "$before" ] && { [ -z "$after" ] || [ "$after" -lt "$before" ]; }; then
      fail "$key went from $before to '${after}'"
    fi
    seen=$(sed -n "s/^$key=//p" "$work/seen.raw" | sort -n | tail -1)
    if [ -n "$seen" ] && { [ -z "$after" ] || [ "$after" -lt "$seen" ]; }; then
      fail "$key was $seen during the run, '${after}' after the kill"
    fi
  done
  if [ "$(value FirstAccess "$work/before")" = 1 ]; then
    for key in "${settings_keys[@]}"; do
      [ -n "$(value "$key" "$work/after")" ] || fail "$key is gone"
    done
  fi

  jq -c 'select(has("round"))' "$work/out" >"$work/rounds" 2>/dev/null
  n=$(wc -l <"$work/rounds")
  c=$(($(lost "$work/after") - $(lost "$work/before")))
  if [ $c -lt "$n" ] || [ $c -gt $((n + 1)) ]; then
    fail "$n rounds reported but the store booked $c game overs"
  else
    cores_before=$(value opStatistics0 "$work/before")
    cores_after=$(value opStatistics0 "$work/after")
    scored=$(head -n "$c" "$work/rounds" | jq -s 'map(.score) | add // 0')
    [ $((${cores_after:-0} - ${cores_before:-0})) -ge "$scored" ] ||
      fail "cores collected grew by $((${cores_after:-0} - ${cores_before:-0})), the booked rounds scored $scored"
    while read -r best_stage best_score; do
      best=$(value "NS$best_stage" "$work/after")
      [ "${best:-0}" -ge "$best_score" ] ||
        fail "stage $best_stage's best is ${best:-0} after a booked round of $best_score"
    done < <(head -n "$c" "$work/rounds" | jq -r '"\(.stage) \(.score)"')
  fi
  if [ -s "$work/err" ] && grep -qv 'warning: no sound\|ALSA' "$work/err"; then
    grep -v 'warning: no sound\|ALSA' "$work/err" | head -3 | sed 's/^/  stderr: /'
  fi

  rounds=$((rounds + n))
  committed=$((committed + c))
  if [ $c -eq "$n" ]; then
    killed_elsewhere=$((killed_elsewhere + 1))
  else
    killed_before_report=$((killed_before_report + 1))
  fi
  echo "run $run: stage $stage, killed after ${delay} s, $n rounds reported, $c game overs stored"
  cp "$work/after" "$work/before"
done

echo "store soak (seed $seed): $run runs killed, $rounds rounds reported, $committed game overs" \
  "stored; killed between a game over's write and its report $killed_before_report times," \
  "elsewhere $killed_elsewhere;" \
  "$failures failures; $(($(date +%s) - start)) s"
[ $failures -eq 0 ]
