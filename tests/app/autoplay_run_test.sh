#!/usr/bin/env bash
# The autoplay pilot on a stage: ten rounds with a fixed seed finish without an error,
# every round's summary parses with all its fields, the same seed plays the same rounds,
# and the pilot outlives a character left standing still (both are printed).
#   autoplay_run_test.sh SKYLORN STAGE
set -uo pipefail

game=$1
stage=$2
fail() { echo "FAIL: $*"; exit 1; }
limit=(--seconds 4000) # a pilot that never loses still ends

{
  seed=$((40 + stage))
  out=$("$game" --headless --autoplay --stage "$stage" --rounds 10 --seed "$seed" "${limit[@]}" 2>&1) ||
    fail "stage $stage: the autoplay run exited with $?: $out"
  rounds=$(printf '%s\n' "$out" | jq -c 'select(has("round"))') || fail "stage $stage: not JSON: $out"
  [ "$(printf '%s\n' "$rounds" | wc -l)" -eq 10 ] || fail "stage $stage: not ten rounds: $out"
  printf '%s\n' "$rounds" | jq -e --argjson stage "$stage" --argjson seed "$seed" '
      .stage == $stage and .seed == $seed and .mode == "normal" and
      (.character | type == "number" and . >= 1 and . <= 8) and
      (.score | type == "number") and (.cores | type == "number") and
      (.destroyed | keys == ["bot01", "bot02", "bot03", "bot04", "bot05"]) and
      (.fatal | type == "string" and test("^bot0[1-5]$")) and
      .seconds > 0 and .frames > 0' >/dev/null ||
    fail "stage $stage: a round summary lacks a field: $rounds"
  first=$(printf '%s\n' "$rounds" | head -3)
  again=$("$game" --headless --autoplay --stage "$stage" --rounds 3 --seed "$seed" "${limit[@]}" 2>&1 |
    jq -c 'select(has("round"))')
  [ "$again" = "$first" ] || fail "stage $stage: the same seed played other rounds"

  pilot=$(printf '%s\n' "$rounds" | jq -s 'map(.seconds) | add / length')
  standing=$(for s in $(seq 1 10); do
    "$game" --headless --stage "$stage" --rounds 1 --seed "$s" "${limit[@]}" 2>&1 | jq -c 'select(has("round"))'
  done | jq -s 'map(.seconds) | add / length')
  echo "stage $stage: the pilot lasts $pilot s a round, a character standing still $standing s"
  jq -en --argjson p "$pilot" --argjson s "$standing" '$p > $s' >/dev/null ||
    fail "stage $stage: the pilot ($pilot s) does not outlive standing still ($standing s)"
}
echo "autoplay runs on stage $stage: ok"
