#!/usr/bin/env bash
# Thirty autoplay rounds over the three stages and both modes, each played back from the
# replay the run left in its data folder: every replay prints the very summary its round
# printed. A damaged replay is refused with one line and exit code 1; --stats adds the
# recorded frame times.
#   replay_run_test.sh SKYLORN
set -uo pipefail

game=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

played=0
for stage in 1 2 3; do
  for mode in normal daily; do
    data="$work/stage$stage-$mode"
    if [ "$mode" = daily ]; then
      args=(--daily --rounds 1)
    else
      args=(--rounds 9)
    fi
    "$game" --headless --autoplay --stage "$stage" "${args[@]}" --seed "$((60 + stage))" \
      --seconds 8000 --data-dir "$data" >"$data.out" 2>"$data.err" ||
      fail "stage $stage $mode: the run exited with $?: $(cat "$data.err")"
    jq -c 'select(has("round"))' "$data.out" | sort >"$data.played"
    for replay in "$data"/replays/*.skyreplay; do
      "$game" --headless --replay "$replay" 2>>"$data.err" ||
        fail "stage $stage $mode: $replay did not play back: $(cat "$data.err")"
    done | jq -c . | sort >"$data.replayed"
    rounds=$(wc -l <"$data.played")
    [ "$rounds" -gt 0 ] || fail "stage $stage $mode: no round was played"
    diff "$data.played" "$data.replayed" >"$data.diff" ||
      fail "stage $stage $mode: a replay told another round: $(cat "$data.diff")"
    played=$((played + rounds))
  done
done
[ "$played" -eq 30 ] || fail "$played rounds, not 30"

one=$(ls "$work"/stage1-normal/replays/*.skyreplay | head -1)
stats=$("$game" --headless --stats --replay "$one") || fail "--replay --stats exited with $?"
printf '%s\n' "$stats" | jq -e '.stats.recorded_frame_ms | has("p50") and has("max") and
    .fixed_step == true and .frames > 0' >/dev/null || fail "--stats lacks the frame times: $stats"

damaged="$work/damaged.skyreplay"
head -c 40 "$one" >"$damaged"
err=$("$game" --headless --replay "$damaged" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "a damaged replay exited with $status"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "a damaged replay said more than one line: $err"
printf '%s' "$err" | grep -q "damaged" || fail "a damaged replay was not called so: $err"
echo "replays of $played rounds: ok"
